#pragma once
// Folder 114's makeup configuration: the model's layer tags and z orders, its pose per device
// class, its picture rows and the hair-dye paint-in row. The rows that depend on the
// character are rebuilt by reloadConfig at the start of every visit.
#include <map>
#include <string>
#include <vector>

#include "game/framework/LayoutRecord.h"
#include "game/tools/config_common.h"
#include "game/tools/config_model.h"

namespace game::config_makeup114 {

struct Sounds {
    std::string music;
    std::string enterEffect;
};
inline const Sounds sounds{.music = "", .enterEffect = "sfx/114/makeup/1 - Wow, find me cute decorations.mp3"};

// Children of the model layer, numbered from 100; only their distinctness matters.
const TagTable& tag();
// The z order of each of tag()'s names.
const std::map<std::string, int>& z();

// Offset of the model's centre from the canvas centre, and its scale, for the present device.
struct ModelPose {
    float offsetX1 = 0;
    float offsetY1 = 0;
    float scale1 = 1;
};
ModelPose model();

// The skin-tone word of the present character ("white", "gray" or "black").
std::string toneWord();

// Rebuilds the model rows and the paint-in row for G::characterId; the argument is ignored.
void reloadConfig(int characterId = 0);
const std::vector<LayoutRecord>& modelData();
// The dye layer over the hair.
const std::vector<ScratchRow>& scratchData();

}  // namespace game::config_makeup114
