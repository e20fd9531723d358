#pragma once
// Folder 114's spa configuration: named layer tags and depths, the model's pose, the model's
// layout, the scratch rows and the three target groups, rebuilt for the current variant.
#include <string>
#include <vector>

#include "game/framework/LayoutRecord.h"
#include "game/tools/config_common.h"
#include "game/tools/config_model.h"

namespace game::config_spa114 {

struct Sounds {
    std::string music;
    std::string enterEffect;
};
const Sounds& sounds();

// Tags of the model's children by name; the numbers are handed out once and only their
// distinctness matters.
const TagTable& tag();
// Depth of a model child by name.
int z(const std::string& name);

inline constexpr int kMisHairBase = 1000, kLiceBase = 1100, kOintmentBase = 1200;

struct ModelPose {
    float offsetX1, offsetY1, scale1;
};
ModelPose model();

// The skin-colour folder of the current variant.
std::string skinFolder();

// Rebuilds the rows and groups for G::characterId.
void reloadConfig();
const std::vector<LayoutRecord>& modelData();
const std::vector<ScratchRow>& scratchData();
const DropGroup& misHairData();
const DropGroup& liceData();
const DropGroup& ointmentData();

}  // namespace game::config_spa114
