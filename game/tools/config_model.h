#pragma once
// Builds the treatable parts of a model from configuration rows: scratch layers, and sets
// of one-by-one targets (pimples, stray hairs, wounds).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "game/tools/ScratchLayer.h"

namespace game {

// One scratch layer: picture, mode, bottom-left corner of the unscaled picture, z, tag, scale.
struct ScratchRow {
    std::string image;
    bool scratchOut = true;
    float x = 0, y = 0;
    int z = 0;
    int tag = 0;
    std::optional<float> scale;
};

// Sprite i (1..cout) shows `image` with i filled in, has tag baseTag + i and its bottom-left
// corner at xy[i - 1].
struct DropGroup {
    std::string image;
    std::vector<Vec2> xy;
    int z = 0;
    int baseTag = 0;
    int cout = 0;
};

namespace config_model {

void addScratchLayers(const std::vector<ScratchRow>& rows, engine::Node* parent, const Ptr<engine::Node>& brush);
// Makes the group's sprites, or brings existing ones back to their start.
void newOneByOneLayers(const DropGroup& group, engine::Node* parent, bool hide = false);
// The group's sprites that exist under parent, in order 1..cout.
std::vector<Ptr<engine::Node>> getOneByOneLayers(const DropGroup& group, engine::Node* parent);
void resetMaskLayer(int tag, engine::Node* parent);

}  // namespace config_model
}  // namespace game
