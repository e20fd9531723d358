/*
 * Draws part of a sprite's picture, cut by a rectangle that follows the percentage. setSprite()
 * takes the content size from the sprite, shownRect() turns percentage, midpoint and rate into a
 * rectangle in that box, and draw() maps it back to the sprite's own units as a clipping polygon.
 * Texture, flips, colour, opacity and blend mode are read from the sprite at each draw, so changes
 * to them show without another setSprite().
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>

namespace engine {
namespace {

Vec2 clamp01(Vec2 v) { return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)}; }

// Product of two 0..255 channels scaled back to 0..255 and rounded to nearest, so 255 leaves the
// other value unchanged.
unsigned char mul(unsigned char a, unsigned char b) { return static_cast<unsigned char>((a * b + 127) / 255); }

}  // namespace

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

Ptr<ProgressTimer> ProgressTimer::create(const Ptr<Sprite>& sprite) {
    Ptr<ProgressTimer> timer(new ProgressTimer());
    timer->setSprite(sprite);
    return timer;
}

void ProgressTimer::setSprite(const Ptr<Sprite>& sprite) {
    sprite_ = sprite;
    setContentSize(sprite_ ? sprite_->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percent) {
    // NaN counts as empty.
    percentage_ = percent > 0 ? std::min(percent, 100.0f) : 0.0f;
}

void ProgressTimer::setMidpoint(Vec2 p) { midpoint_ = clamp01(p); }
void ProgressTimer::setBarChangeRate(Vec2 r) { rate_ = clamp01(r); }

// With midpoint (0, 0.5), rate (1, 0) and 25 percent, half is (0.125, 0.5). The x span
// -0.125..0.125 is shifted to 0..0.25 and y stays 0..1, so the left quarter shows.
Rect ProgressTimer::shownRect() const {
    float alpha = percentage_ / 100;
    // Axes the rate leaves out stay whole; the others open to `alpha` about the midpoint,
    // pushed back inside the box where the midpoint is near an edge.
    Vec2 half = Vec2((1 - rate_.x) + alpha * rate_.x, (1 - rate_.y) + alpha * rate_.y) * 0.5f;
    Vec2 lo = midpoint_ - half, hi = midpoint_ + half;
    // Shifts the span without changing its length; the last line catches a start pushed below 0 by
    // rounding.
    auto fit = [](float& a, float& b) {
        if (a < 0) { b -= a; a = 0; }
        if (b > 1) { a -= b - 1; b = 1; }
        a = std::max(a, 0.0f);
    };
    fit(lo.x, hi.x);
    fit(lo.y, hi.y);
    Size s = getContentSize();
    return {lo.x * s.width, lo.y * s.height, (hi.x - lo.x) * s.width, (hi.y - lo.y) * s.height};
}

void ProgressTimer::draw(DrawContext& ctx, const Affine& world, float alpha) {
    if (!sprite_ || !sprite_->getTexture() || percentage_ <= 0) return;
    Rect shown = shownRect();
    if (shown.size.width <= 0 || shown.size.height <= 0) return;
    Ptr<SpriteFrame> frame = sprite_->getSpriteFrame();
    if (!frame) return;

    // The sprite's region placed as the sprite itself places it (trim offset, flips).
    Rect rect = frame->getRect();
    // A frame without an original size counts as untrimmed. Otherwise, with original width 100,
    // region width 60 and offset 10, the region starts at 20 + 10 = 30, and at 100 - 90 = 10 when
    // flipped.
    Size original = frame->getOriginalSize();
    if (original.width <= 0 || original.height <= 0) original = rect.size;
    Rect dest{(original.width - rect.size.width) / 2 + frame->getOffset().x,
              (original.height - rect.size.height) / 2 + frame->getOffset().y, rect.size.width, rect.size.height};
    if (sprite_->isFlippedX()) dest.origin.x = original.width - dest.maxX();
    if (sprite_->isFlippedY()) dest.origin.y = original.height - dest.maxY();
    TextureQuad q;
    q.texture = sprite_->getTexture();
    q.source = rect;
    q.rotated = frame->isRotated();
    q.dest = dest;
    q.flipX = sprite_->isFlippedX();
    q.flipY = sprite_->isFlippedY();

    // The content box may differ from the sprite's if the sprite changed since; scale.
    Size box = getContentSize();
    float sx = original.width > 0 ? box.width / original.width : 1;
    float sy = original.height > 0 ? box.height / original.height : 1;
    Affine m = world * Affine::scaling(sx, sy);
    // Divided by the scale that m applies again: a box 200 wide over an original of 100 has sx =
    // 2, so a shown width of 50 becomes 25 here. The early return on an empty rectangle keeps sx
    // and sy from being zero.
    Rect r{shown.origin.x / sx, shown.origin.y / sy, shown.size.width / sx, shown.size.height / sy};
    const Vec2 polygon[] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};

    Color3B own = getColor(), spriteColor = sprite_->getColor();
    Color3B tint{mul(own.r, spriteColor.r), mul(own.g, spriteColor.g), mul(own.b, spriteColor.b)};
    ctx.drawTexturePolygon(q, polygon, m, alpha * sprite_->getOpacity() / 255.0f, tint, sprite_->getBlendMode());
}

}  // namespace engine
