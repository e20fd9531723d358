#pragma once
// Folder 116's spa configuration: named layer tags and depths, the model's pose, its layers,
// its scratch rows and the drop groups of the face treatments.
#include <string>
#include <vector>

#include "game/framework/LayoutRecord.h"
#include "game/tools/config_common.h"
#include "game/tools/config_model.h"

namespace game::config_spa116 {

struct Sounds {
    std::string music;
    std::string enterEffect;
};
const Sounds& sounds();

// Layer name -> tag on the model, numbered once.
const TagTable& tag();
// Layer name -> z order.
int z(const std::string& name);

struct ModelPose {
    float offsetX1, offsetY1, scale1;
};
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
