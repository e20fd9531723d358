#pragma once
// Folder 116's makeup configuration: the tags and z orders of the model's layers, its pose
// per device class, the model rows of the present character and the four paint-in rows.
// reloadConfig rebuilds the character-dependent rows at the start of every visit.
#include <string>
#include <vector>

#include "game/framework/LayoutRecord.h"
#include "game/stages/ModelPose.h"
#include "game/tools/config_model.h"

namespace game::config_makeup116 {

struct Sounds {
    std::string music;
    std::string enterEffect;
};
// Both empty: this stage has no music and no enter line.
inline const Sounds sounds{};

// Children of the model layer, numbered from 100 in this order.
namespace tag {
enum Name : int {
    hair = 100, hair2, eyebrow, eyelash, eyelash2, skin, skin2, eye, eyeBall, eyeBallShadow, cloth, eyeshadow,
    eyeliner, blush, lip,
};
}  // namespace tag

namespace z {
inline constexpr int hair = 60;
inline constexpr int hair2 = 35;
inline constexpr int eyebrow = 39;
inline constexpr int eyelash = 46;
inline constexpr int eyelash2 = 38;
inline constexpr int skin = 36;
inline constexpr int skin2 = 37;
inline constexpr int eye = 34;
inline constexpr int eyeBall = 33;
inline constexpr int eyeBallShadow = 35;
inline constexpr int cloth = 38;
inline constexpr int eyeshadow = 45;
inline constexpr int eyeliner = 47;
inline constexpr int blush = 50;
inline constexpr int lip = 50;
}  // namespace z

// Offset of the model's centre from the canvas centre, and its scale, for the present device.
ModelPose model();

// Rebuilds the model rows for G::characterId and the paint-in rows; the argument is ignored.
void reloadConfig(int characterId = 0);
// The 11 model rows, every one a picture that takes no touches.
const std::vector<LayoutRecord>& modelData();
// The eyeshadow, eyeliner, blush and lip paint-in rows.
const std::vector<ScratchRow>& scratchData();

}  // namespace game::config_makeup116
