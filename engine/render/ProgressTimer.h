#pragma once
// A sprite shown in part, as a progress bar: the shown part grows from the midpoint along
// the bar change rate's axes with the percentage (midpoint (0, 0.5) with rate (1, 0) fills
// from the left; (0.5, 0) with (0, 1) from the bottom). Progress actions drive it.
#include "engine/actions/Actions.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

namespace engine {

class ProgressTimer : public Node, public PercentageHolder {
public:
    enum class Type { Bar };

    static Ptr<ProgressTimer> create(const Ptr<Sprite>& sprite);

    Sprite* getSprite() const { return sprite_.get(); }
    // The content size follows the sprite.
    void setSprite(const Ptr<Sprite>& sprite);
    Type getType() const { return type_; }
    void setType(Type t) { type_ = t; }

    // 0..100; values outside are held at the ends.
    float getPercentage() const override { return percentage_; }
    void setPercentage(float percent) override;

    // Both 0..1 on each axis.
    Vec2 getMidpoint() const { return midpoint_; }
    void setMidpoint(Vec2 p);
    Vec2 getBarChangeRate() const { return rate_; }
    void setBarChangeRate(Vec2 r);

    // The part of the content box shown now, in node space (y up).
    Rect shownRect() const;

    void draw(DrawContext& ctx, const Affine& world, float alpha) override;

protected:
    ProgressTimer();

private:
    Ptr<Sprite> sprite_;
    Type type_ = Type::Bar;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
};

}  // namespace engine
