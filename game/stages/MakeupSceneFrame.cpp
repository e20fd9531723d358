/*
 * Reads a category from a button's tag, a seed from the time, and builds paint-in layers that give
 * up their picture on exit. addScratchLayer wraps the layer's existing enter and exit functions,
 * and a shared flag tells the enter wrapper whether the picture must be loaded again.
 */
#include "game/stages/MakeupSceneFrame.h"

#include <algorithm>
#include <memory>

#include "engine/render/Sprite.h"
#include "game/base/Globals.h"

namespace game::makeup_frame {

// Tag 3002 gives (3002 + 999) / 1000 - 1 = page 3, index 2.
Category categoryOfButtonTag(int tag) {
    // ceil(tag / 1000) - 1 for positive tags.
    return {.page = (tag + 999) / 1000 - 1, .index = tag % 1000};
}

unsigned praiseSeed(std::time_t now) {
    std::string digits = std::to_string(static_cast<long long>(now));
    std::reverse(digits.begin(), digits.end());
    digits.resize(std::min<std::size_t>(digits.size(), 6));
    return static_cast<unsigned>(std::stoul(digits));
}

ScratchLayer* addScratchLayer(const std::string& image, bool scratchOut, const Ptr<engine::Node>& brush,
                              engine::Node* parent, float x, float y, int z, int tag) {
    auto layer = ScratchLayer::create();
    layer->scratchOut = scratchOut;
    layer->scratchSprite = engine::Sprite::create(image);
    layer->brushSprite = brush;
    // The picture, brush and direction are set before this, so the set-up has them to work with.
    layer->setupScratch();
    layer->reset();
    const engine::Size size = layer->scratchSprite->getContentSize();
    // x and y name the lower-left corner: a 100 by 60 picture at (10, 20) is positioned at (60,
    // 50).
    layer->setPosition(x + size.width / 2, y + size.height / 2);
    // The layer stores these handlers itself, so they hold a plain pointer; an owning one would
    // keep the layer alive.
    ScratchLayer* raw = layer.get();
    auto released = std::make_shared<bool>(false);
    auto baseExit = layer->onExit;
    layer->onExit = [raw, baseExit, released] {
        applog("cleanup the scratch layer (tag %d) on exit", raw->getTag());
        raw->scratchSprite.reset();
        *released = true;
        if (baseExit) baseExit();
    };
    auto baseEnter = layer->onEnter;
    layer->onEnter = [raw, baseEnter, released, image] {
        // The first enter finds the flag false and keeps the picture made above.
        if (*released) {
            raw->scratchSprite = engine::Sprite::create(image);
            *released = false;
        }
        if (baseEnter) baseEnter();
    };
    if (parent) parent->addChild(layer, z, tag);
    return raw;
}

}  // namespace game::makeup_frame
