#pragma once
// A layer showing one picture, positioned by its centre, that can follow the finger and
// glide back to where the drag began.
#include <optional>

#include "game/framework/Layer.h"
#include "game/framework/SpriteSource.h"

namespace game {

class SpriteLayer : public Layer {
public:
    static constexpr int kSpriteTag = 10086;

    static Ptr<SpriteLayer> create();
    static Ptr<SpriteLayer> create(const SpriteSource& sprite);
    static Ptr<SpriteLayer> create(float width, float height);

    // Only the first picture sizes the layer; later ones take the old one's place.
    void setSprite(const SpriteSource& sprite);
    engine::Sprite* getSprite() const;

    bool moveOnTouch = false;
    bool restoreOnTouchEnded = false;
    // Where the last drag that began with both flags on started.
    std::optional<Vec2> originalPosition;
    // Finger minus position, in the parent's space, at the start of a drag.
    std::optional<Vec2> touchOffset;

    bool touchBegan(Vec2 worldPoint) override;
    void touchMoved(Vec2 worldPoint) override;
    void touchEnded(Vec2 worldPoint) override;

protected:
    SpriteLayer();
    Vec2 parentPoint(Vec2 worldPoint) const;
};

}  // namespace game
