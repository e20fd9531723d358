#pragma once
// Folder 116's makeup configuration: the tags and z orders of the model's layers, its pose
// per device class, the model rows of the present character and the four paint-in rows.
// reloadConfig rebuilds the character-dependent rows at the start of every visit.
#include <string>
#include <vector>

#include "game/framework/LayoutRecord.h"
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
inline constexpr int hair = 100;
inline constexpr int hair2 = 101;
inline constexpr int eyebrow = 102;
inline constexpr int eyelash = 103;
inline constexpr int eyelash2 = 104;
inline constexpr int skin = 105;
inline constexpr int skin2 = 106;
inline constexpr int eye = 107;
inline constexpr int eyeBall = 108;
inline constexpr int eyeBallShadow = 109;
inline constexpr int cloth = 110;
inline constexpr int eyeshadow = 111;
inline constexpr int eyeliner = 112;
inline constexpr int blush = 113;
inline constexpr int lip = 114;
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
struct ModelPose {
    float offsetX1 = 0;
    float offsetY1 = 0;
    float scale1 = 1;
};
ModelPose model();

// The skin-tone word of the character (ids 1 to 6).
std::string skinTone(int characterId);

// Rebuilds the model rows for `characterId` and the paint-in rows.
void reloadConfig(int characterId = 1);
// The 11 model rows, every one a picture that takes no touches.
const std::vector<LayoutRecord>& modelData();
// The eyeshadow, eyeliner, blush and lip paint-in rows.
const std::vector<ScratchRow>& scratchData();

}  // namespace game::config_makeup116
