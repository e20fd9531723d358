#pragma once
// Folder 113's spa configuration: the tags and depths of her face model and of its two views
// of her hand (palm and back), the model's pose, the scratch rows of the palm and the five
// groups of one-by-one targets. Her makeup and show stages find the handed-over model's
// layers by these tags.
#include <vector>

#include "game/stages/ModelPose.h"
#include "game/tools/config_model.h"

namespace game::config_spa113 {

// Children of the face model, of its palm view and of its back view (and the background's
// hidden strip picture), by name.
namespace tag {
enum Name : int {
    // the face model
    hair = 10, eyebrow = 11, eyelash = 12, skin2 = 1031, skin = 13, eyeShadow = 14, eye = 15, eyeBall = 16,
    palmView = 99998, backView = 99999,
    // the palm view
    hand1 = 17, scratchDirt = 19, scratchSoap = 20, water = 21, scratchWater = 22, scratchHurt1 = 23,
    scratchHurt = 50, hurt2Animate = 31, hurt2Animate2 = 33,
    xRay1 = 26, xRay2 = 28, xRay3 = 29, xRay4 = 30, xRay5 = 41, xRay6 = 42, xRay7 = 43, xRay8 = 44,
    deviceShake1 = 45, deviceShake2 = 46, shark1 = 51, shark2 = 52, shark3 = 53, shark4 = 54,
    // the back view
    hand2 = 18, hurt5 = 25, hurt3Animate = 32, arrow2 = 219,
    // the background
    shavingCreamAnimate = 214,
};
}  // namespace tag

namespace z {
// the face model
inline constexpr int hair = 40, eyebrow = 39, eyelash = 38, skin2 = 37, skin = 36, eyeShadow = 35, eye = 34;
inline constexpr int eyeBall = 33, palmView = 40, backView = 40;
// the palm view
inline constexpr int hand1 = 41, scratchDirt = 42, scratchSoap = 44, water = 45, scratchWater = 45;
inline constexpr int scratchHurt1 = 43, scratchHurt = 43, hurt2Animate = 42, hurt2Animate2 = 42, xRay = 51;
inline constexpr int xRaySplint = 52, deviceShake = 60, shark = 48;
// the back view
inline constexpr int hand2 = 41, hurt5 = 42, hurt3Animate = 42, arrow2 = 200;
// the background
inline constexpr int shavingCreamAnimate = 200;
// the target groups
inline constexpr int hurt = 46, splinters = 43, swellings = 42, wounds = 42, abrasions = 42;
}  // namespace z

// Target i of a group has the tag base + i.
inline constexpr int kHurtBase = 1400, kSharkBase = 1500, kHurt2Base = 1600, kHurt3Base = 1700, kHurt4Base = 1800;

// The face model's pose for the device class fixed now.
ModelPose model();

// Rebuilds the scratch rows.
void reloadConfig();
// The palm's dirt, soap foam, wipeable drops, sunburn and callus, in that order.
const std::vector<ScratchRow>& scratchData();

// The groups, the same for every variant: burn spots, splinters and swellings on the palm,
// wounds and abrasions on the back of the hand.
const DropGroup& hurtData();
const DropGroup& sharkData();
const DropGroup& hurt2Data();
const DropGroup& hurt3Data();
const DropGroup& hurt4Data();

}  // namespace game::config_spa113
