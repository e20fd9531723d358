#pragma once
// Folder 112's spa configuration: the tags and depths of her model's layers, the model's pose,
// the scratch rows of her washing and skin treatments and the two one-by-one target groups.
#include <vector>

#include "game/stages/ModelPose.h"
#include "game/tools/config_model.h"

namespace game::config_spa112 {

// Children of the model layer, except shavingCreamAnimate (background) and the progress bar's
// two parts (root).
namespace tag {
enum Name : int {
    model1 = 100, hair = 101, closeEye = 102,
    scratchDirt = 105, scratchSoap = 106, scratchSoap2 = 107, scratchWater = 108, scratchHurt1 = 110,
    water = 113, scratchBodyHair = 120, scratchAllergy = 121,
    xRay1 = 202, scratchUnderwear = 203, hand1 = 204, hand2 = 205,
    stone1 = 206, stone2 = 207, stone3 = 208, stone4 = 209, stone5 = 210,
    xRay2 = 211, xRay1Animate = 212, shavingCreamAnimate = 214,
    circle1 = 215, circle2 = 216, cover = 217, arrow1 = 218, arrow2 = 219,
    progressBackground = 9997, progressBar = 9999,
};
}  // namespace tag

namespace z {
inline constexpr int model1 = 1, closeEye = 2, scratchUnderwear = 2, scratchDirt = 20, scratchBodyHair = 20;
inline constexpr int acne = 21, scratchAllergy = 22, scratchHurt1 = 28, scratchSoap = 30, scratchSoap2 = 30;
inline constexpr int hurt = 30, scratchWater = 31, water = 31, cover = 35, hair = 40, stone = 40, hand = 50;
inline constexpr int xRay = 51, circle = 200, arrow = 200, shavingCreamAnimate = 200;
inline constexpr int progressBackground = 99, progressBar = 100;
}  // namespace z

// The patch of her back the washing works: dirt, foam, back mask and water drops lie there.
inline constexpr engine::Vec2 kWashCorner{210, 215};

// The model's pose for the device class fixed now.
ModelPose model();

// Rebuilds the rows and groups; any argument is ignored.
void reloadConfig(int characterId = 0);
const std::vector<ScratchRow>& scratchData();
// Her pimples, made shown.
const DropGroup& acneData();
// The three sunburn spots, made hidden: the ointment's targets, and each one's mark.
const DropGroup& hurtData();

}  // namespace game::config_spa112
