#pragma once
// Folder 114's spa configuration: layer tags and depths, the model's pose, the model's
// layout, the scratch rows and the three target groups, rebuilt for the current variant.
#include <string>
#include <vector>

#include "game/framework/LayoutRecord.h"
#include "game/stages/ModelPose.h"
#include "game/tools/config_model.h"

namespace game::config_spa114 {

struct Sounds {
    std::string music;
    std::string enterEffect;
};
const Sounds& sounds();

// Children of the model layer, numbered from 100 in this order; only their distinctness
// matters.
namespace tag {
enum Name : int {
    hair = 100, hairAnimate, eyebrow, eyelash, skin, skin2, eyeShadow, eye, eyeBall, eyeboard, eyeBallShadow,
    cloth, liceEgg, bathCap, bald, swollen, shampoo, soap, water, waterAnimate, emitter,
};
inline constexpr Name all[] = {hair,   hairAnimate, eyebrow, eyelash, skin,     skin2, eyeShadow,
                               eye,    eyeBall,     eyeboard, eyeBallShadow, cloth, liceEgg, bathCap,
                               bald,   swollen,     shampoo, soap,    water,    waterAnimate, emitter};
}  // namespace tag

// Depths of the model's children and of the target groups.
namespace z {
inline constexpr int hair = 40, hairAnimate = 40, eyebrow = 39, eyelash = 38, cloth = 38, skin2 = 37, skin = 36;
inline constexpr int eyeShadow = 35, eyeboard = 35, eyeBallShadow = 35, eye = 34, eyeBall = 33;
inline constexpr int misHair = 42, lice = 42, swollen = 42, ointment = 43, liceEgg = 41, bald = 41, bathCap = 45;
inline constexpr int shampoo = 50, soap = 51, water = 51, waterAnimate = 51, emitter = 100;
}  // namespace z

inline constexpr int kMisHairBase = 1000, kLiceBase = 1100, kOintmentBase = 1200;

ModelPose model();

// Rebuilds the rows and groups for G::characterId.
void reloadConfig();
const std::vector<LayoutRecord>& modelData();
const std::vector<ScratchRow>& scratchData();
const DropGroup& misHairData();
const DropGroup& liceData();
const DropGroup& ointmentData();

}  // namespace game::config_spa114
