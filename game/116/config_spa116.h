#pragma once
// Folder 116's spa configuration: named layer tags and depths, the model's pose, its layers,
// its scratch rows and the drop groups of the face treatments.
#include <string>
#include <vector>

#include "game/framework/LayoutRecord.h"
#include "game/stages/ModelPose.h"
#include "game/tools/config_model.h"

namespace game::config_spa116 {

struct Sounds {
    std::string music;
    std::string enterEffect;
};
const Sounds& sounds();

// Children of the model layer, numbered from 100 in this order; only their distinctness
// matters.
namespace tag {
enum Name : int {
    hair = 100, hair2, eyebrow, eyelash, skin, skin2, eye, eyeBall, eyeBallShadow, cloth, waterAnimate,
    noseBlackhead, noseBlackheadAnimate, finger, dirt, soap, blackEye1, blackEye2, water, speck, emitter,
};
}  // namespace tag

// Depths of the model's children and of the target groups.
namespace z {
inline constexpr int hair = 65, hair2 = 35, eyebrow = 39, eyelash = 38, cloth = 38, skin2 = 37, skin = 36;
inline constexpr int eyeBallShadow = 35, eye = 34, eyeBall = 33, blackEye1 = 49, blackEye2 = 49, dirt = 50;
inline constexpr int speck = 50, soap = 61, water = 61, waterAnimate = 61, noseBlackhead = 58;
inline constexpr int noseBlackheadAnimate = 60, finger = 70, swollen = 42, pustule = 51, hurt2 = 56, hurt3 = 56;
inline constexpr int acne = 56, hurt2cover = 57, hurt3cover = 57, faceHairRoot = 39, faceHair = 62, forceps = 66;
inline constexpr int emitter = 100;
}  // namespace z

ModelPose model();

// Rebuilds the model records and scratch rows for G::characterId.
void reloadConfig(int characterId = 0);
const std::vector<LayoutRecord>& modelData();
const std::vector<ScratchRow>& scratchData();

// The groups, the same for every variant.
const DropGroup& pustuleData();
const DropGroup& hurt2Data();
const DropGroup& hurt2CoverData();
const DropGroup& hurt3Data();
const DropGroup& hurt3CoverData();
const DropGroup& acneData();
const DropGroup& faceHairData();
const DropGroup& faceHairRootData();
const DropGroup& forcepsData();
const DropGroup& swollenData();

}  // namespace game::config_spa116
