#pragma once
// Folder 111's makeup configuration: the model's layer tags and z orders, its pose per device
// class, and the blush paint-in row. The scene reads it; the rows that depend on the
// character are rebuilt by reloadConfig at the start of every visit.
#include <string>
#include <vector>

#include "game/stages/ModelPose.h"
#include "game/tools/config_model.h"

namespace game::config_makeup111 {

struct Sounds {
    std::string music;
    std::string enterEffect;
};
// Both empty: the scene plays its enter line itself.
inline const Sounds sounds{};

// Children of the model layer.
namespace tag {
enum Name : int { model1 = 100, closeEye = 102, hair = 103, scratchBlush = 104, accessories = 105 };
}  // namespace tag

namespace z {
inline constexpr int hair = 22;
inline constexpr int scratchBlush = 20;
inline constexpr int accessories = 21;
}  // namespace z

// Offset of the model's centre from the canvas centre, and its scale, for the present device.
ModelPose model();

// Rebuilds the paint-in row; the argument is ignored.
void reloadConfig(int characterId = 0);
// The paint-in layers of the scene (the blush over the cheeks).
const std::vector<ScratchRow>& scratchData();

}  // namespace game::config_makeup111
