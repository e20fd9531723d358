#pragma once
// Folder 114's makeup configuration: the model's layer tags and z orders, its pose per device
// class, its picture rows and the hair-dye paint-in row. The rows that depend on the
// character are rebuilt by reloadConfig at the start of every visit.
#include <string>
#include <vector>

#include "game/framework/LayoutRecord.h"
#include "game/stages/ModelPose.h"
#include "game/tools/config_model.h"

namespace game::config_makeup114 {

struct Sounds {
    std::string music;
    std::string enterEffect;
};
inline const Sounds sounds{.music = "", .enterEffect = "sfx/114/makeup/1 - Wow, find me cute decorations.mp3"};

// Children of the model layer, numbered from 100 in this order; only their distinctness
// matters.
namespace tag {
enum Name : int {
    hair = 100, eyebrow, eyelash, skin, skin2, eyeShadow, eye, eyeBall, eyeboard, eyeBallShadow, cloth, wear,
    scratchHair,
};
}  // namespace tag

namespace z {
inline constexpr int hair = 40, eyebrow = 39, eyelash = 38, skin = 36, skin2 = 37, eyeShadow = 35, eye = 34;
inline constexpr int eyeBall = 33, eyeboard = 35, eyeBallShadow = 35, cloth = 38, wear = 50, scratchHair = 41;
}  // namespace z

// Offset of the model's centre from the canvas centre, and its scale, for the present device.
ModelPose model();

// Rebuilds the model rows and the paint-in row for G::characterId; the argument is ignored.
void reloadConfig(int characterId = 0);
const std::vector<LayoutRecord>& modelData();
// The dye layer over the hair.
const std::vector<ScratchRow>& scratchData();

}  // namespace game::config_makeup114
