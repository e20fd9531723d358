/*
 * Keeps one picture under a fixed tag and moves the layer with the finger while dragging is on.
 * The touch handlers share two saved values: touchBegan stores the finger offset and, if asked,
 * the start position; touchMoved turns each point into a new position; touchEnded glides back to
 * the start. Each handler then passes the touch on to Layer.
 */
#include "game/framework/SpriteLayer.h"

#include "engine/actions/Actions.h"

namespace game {

SpriteLayer::SpriteLayer() {
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
}

Ptr<SpriteLayer> SpriteLayer::create() { return Ptr<SpriteLayer>(new SpriteLayer()); }

Ptr<SpriteLayer> SpriteLayer::create(const SpriteSource& sprite) {
    auto layer = create();
    layer->setSprite(sprite);
    return layer;
}

Ptr<SpriteLayer> SpriteLayer::create(float width, float height) {
    auto layer = create();
    layer->setContentSize({width, height});
    return layer;
}

engine::Sprite* SpriteLayer::getSprite() const { return getChildByTag<engine::Sprite>(kSpriteTag); }

void SpriteLayer::setSprite(const SpriteSource& source) {
    std::optional<Vec2> oldPosition;
    // The position is copied before the removal, which may destroy the old sprite.
    if (engine::Sprite* old = getSprite()) {
        oldPosition = old->getPosition();
        removeChild(old, true);
    }
    Ptr<engine::Sprite> sprite = source.load();
    // The old picture is already gone here, so the next one that loads sizes the layer like a
    // first one.
    if (!sprite) return;
    if (oldPosition) {
        sprite->setPosition(*oldPosition);
    } else {
        engine::Size s = sprite->getContentSize();
        setContentSize(s);
        sprite->setPosition(s.width / 2, s.height / 2);
    }
    addChild(sprite, 0, kSpriteTag);
}

Vec2 SpriteLayer::parentPoint(Vec2 p) const {
    Node* parent = getParent();
    return parent ? parent->convertToNodeSpace(p) : p;
}

bool SpriteLayer::touchBegan(Vec2 p) {
    if (moveOnTouch) {
        if (restoreOnTouchEnded) originalPosition = getPosition();
        // With the finger at 110 and the layer at 100 this is 10; a move to 150 then gives 140.
        touchOffset = parentPoint(p) - getPosition();
    }
    return Layer::touchBegan(p);
}

void SpriteLayer::touchMoved(Vec2 p) {
    // A drag switched on mid-touch has no saved offset yet: it keeps the finger on the centre.
    if (moveOnTouch) setPosition(parentPoint(p) - touchOffset.value_or(Vec2{}));
    Layer::touchMoved(p);
}

void SpriteLayer::touchEnded(Vec2 p) {
    if (moveOnTouch && restoreOnTouchEnded && originalPosition)
        runActionSafe(engine::MoveTo::create(0.2f, *originalPosition));
    Layer::touchEnded(p);
}

}  // namespace game
