#pragma once
// Folder 112's makeup configuration: the model's part tags and z orders and its pose per
// device class. The stage is a dress-up, so its paint-in list stays empty.
#include <string>
#include <vector>

#include "game/stages/ModelPose.h"
#include "game/tools/config_model.h"

namespace game::config_makeup112 {

struct Sounds {
    std::string music;
    std::string enterEffect;
};
// Both empty: the scene plays its enter line itself.
inline const Sounds sounds{};

// Children of the model layer.
namespace tag {
enum Name : int { model1 = 100, hair = 101, closeEye = 102, underwear = 106, headwear = 107, cloth = 108, shoes = 109 };
}  // namespace tag

namespace z {
inline constexpr int model1 = 1;
inline constexpr int closeEye = 2;
inline constexpr int underwear = 20;
inline constexpr int shoes = 21;
inline constexpr int headwear = 23;
inline constexpr int hair = 30;
inline constexpr int cloth = 31;
}  // namespace z

// Offset of the model's centre from the canvas centre, and its scale, for the present device.
ModelPose model();

// Empties the paint-in list again; the argument is ignored.
void reloadConfig(int characterId = 0);
// Always empty: nothing is painted on in this folder.
const std::vector<ScratchRow>& scratchData();

}  // namespace game::config_makeup112
