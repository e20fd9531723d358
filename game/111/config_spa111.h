#pragma once
// Folder 111's spa configuration: layer tags and depths, the model's two poses, the scratch
// rows and the one-by-one target groups of the nose close-up.
#include <string>
#include <vector>

#include "game/stages/ModelPose.h"
#include "game/tools/config_model.h"

namespace game::config_spa111 {

struct Sounds {
    std::string music;
    std::string enterEffect;
};
const Sounds& sounds();

// Children of the model layer, except board, board2, winkFinger and winkTapHere (root).
namespace tag {
enum Name : int {
    model1 = 100, model2 = 101, closeEye = 102, hair = 103, board = 104, board2 = 120,
    scratchDirt = 105, scratchSoap = 106, scratchSoap2 = 107, scratchWater = 108,
    scratchNoseWater = 109, scratchGlassHurt1 = 110, scratchSkin = 112, water = 113,
    foil = 114, foilCover = 115, scratchPore = 116,
    winkFinger = 200, glassBox = 201, winkTapHere = 300,
};
}  // namespace tag

namespace z {
inline constexpr int model1 = 50, model2 = 1, closeEye = 51, hair = 52, board = 2, board2 = 100;
inline constexpr int scratchDirt = 20, scratchSoap = 22, scratchSoap2 = 22, scratchWater = 9;
inline constexpr int scratchNoseWater = 9, scratchGlassHurt1 = 9, scratchSkin = 2, water = 4;
inline constexpr int foil = 23, foilCover = 24, scratchPore = 20;
inline constexpr int winkFinger = 2001, glassBox = 80, winkTapHere = 2001, acne = 21;
}  // namespace z

// Pose 1 and the zoom pose of the nose close-up, for the device class fixed now.
ModelPose model();
ModelPose zoomModel();

// Rebuilds the rows and groups for G::characterId.
void reloadConfig();
const std::vector<ScratchRow>& scratchData();
const DropGroup& noseHairData();
const DropGroup& acneData();
const DropGroup& glassHurtData();

}  // namespace game::config_spa111
