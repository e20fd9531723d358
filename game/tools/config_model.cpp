/*
 * Creates scratch layers and numbered groups of sprites under a parent, and finds or resets them
 * later by tag. A group's sprites carry the tags baseTag + 1 to baseTag + cout, which is how
 * newOneByOneLayers and getOneByOneLayers agree on them.
 */
#include "game/tools/config_model.h"

#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/tools/Marks.h"

namespace game::config_model {

void addScratchLayers(const std::vector<ScratchRow>& rows, engine::Node* parent, const Ptr<engine::Node>& brush) {
    for (const ScratchRow& row : rows) {
        auto layer = ScratchLayer::create();
        layer->scratchOut = row.scratchOut;
        layer->scratchSprite = engine::Sprite::create(row.image);
        layer->setScale(row.scale.value_or(1.0f));
        layer->brushSprite = brush;
        layer->setupScratch();
        layer->reset();
        layer->isTouchEnabled = true;
        const engine::Size s = layer->scratchSprite->getContentSize();
        // The row gives the lower-left corner, while the position is the centre: corner (100, 50)
        // with a 60 by 40 picture gives (130, 70). The size used is the unscaled one.
        layer->setPosition(row.x + s.width / 2, row.y + s.height / 2);

        // The picture is held only while the layer is on a running scene; the canvas keeps
        // its paint throughout.
        ScratchLayer* raw = layer.get();
        // Handlers already on the layer are kept and called from the new ones.
        auto baseExit = layer->onExit;
        auto baseEnter = layer->onEnter;
        // Shared by both closures: exit writes the image name and enter reads it. It is empty
        // until the first exit, so the first enter creates no sprite.
        auto noted = std::make_shared<std::optional<std::string>>();
        layer->onExit = [raw, baseExit, noted, image = row.image] {
            applog("cleanup the scratch layer (tag %d) on exit", raw->getTag());
            *noted = image;
            raw->scratchSprite.reset();
            if (baseExit) baseExit();
        };
        layer->onEnter = [raw, baseEnter, noted] {
            if (!raw->scratchSprite && *noted) raw->scratchSprite = engine::Sprite::create(**noted);
            if (baseEnter) baseEnter();
        };
        parent->addChild(layer, row.z, row.tag);
    }
}

void newOneByOneLayers(const DropGroup& group, engine::Node* parent, bool hide) {
    for (int i = 1; i <= group.cout; ++i) {
        // An existing child is reused with its picture, so a repeated call puts the group back to
        // its start instead of adding duplicates.
        Ptr<engine::Node> sprite(parent->getChildByTag(group.baseTag + i));
        if (sprite) {
            sprite->setOpacity(255);
        } else {
            sprite = engine::Sprite::create(fillPath(group.image, {i}));
            parent->addChild(sprite, group.z, group.baseTag + i);
        }
        const engine::Size s = sprite->getContentSize();
        // A sprite without an entry in xy gets corner (0, 0).
        const Vec2 corner = static_cast<std::size_t>(i - 1) < group.xy.size() ? group.xy[static_cast<std::size_t>(i - 1)] : Vec2{};
        sprite->setPosition(corner.x + s.width / 2, corner.y + s.height / 2);
        // Clears the mark the one-by-one driver sets, so the sprite can be hit again.
        marks(sprite.get()).isDrop = false;
        sprite->setVisible(!hide);
    }
}

std::vector<Ptr<engine::Node>> getOneByOneLayers(const DropGroup& group, engine::Node* parent) {
    std::vector<Ptr<engine::Node>> out;
    // Absent tags are skipped and the list closes up: if the second child is missing, the third
    // becomes entry 2.
    for (int i = 1; i <= group.cout; ++i)
        if (engine::Node* n = parent->getChildByTag(group.baseTag + i)) out.emplace_back(n);
    return out;
}

void resetMaskLayer(int tag, engine::Node* parent) {
    if (auto* layer = parent->getChildByTag<ScratchLayer>(tag)) layer->reset();
}

}  // namespace game::config_model
