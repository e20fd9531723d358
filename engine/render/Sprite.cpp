/*
 * Keeps a texture region with the data needed to place it, and turns that into one textured quad
 * when drawn. Changes of picture go through setTextureRect, which sets the content size and clears
 * the trim offset, so anything with an offset must set it afterwards. The texture must be in place
 * before drawing; without one nothing is drawn.
 */
#include "engine/render/Sprite.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Ptr<Sprite> Sprite::create() { return Ptr<Sprite>(new Sprite()); }

Ptr<Sprite> Sprite::create(const std::string& path) {
    return createWithTexture(TextureCache::instance().addImageOrPlaceholder(path));
}

Ptr<Sprite> Sprite::createWithTexture(const Ptr<Texture>& texture) {
    Ptr<Sprite> s = create();
    s->setTexture(texture);
    return s;
}

Ptr<Sprite> Sprite::createWithTexture(const Ptr<Texture>& texture, const Rect& rect) {
    Ptr<Sprite> s = create();
    // Assigned directly, since setTexture would first select the whole texture only for the next
    // line to replace it.
    s->texture_ = texture;
    s->setTextureRect(rect);
    return s;
}

Ptr<Sprite> Sprite::createWithSpriteFrame(const Ptr<SpriteFrame>& frame) {
    Ptr<Sprite> s = create();
    s->setSpriteFrame(frame);
    return s;
}

Ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    Ptr<Sprite> s = create();
    s->setSpriteFrame(name);
    return s;
}

void Sprite::setTexture(const Ptr<Texture>& texture) {
    texture_ = texture;
    // A null texture leaves an empty rect and a zero content size.
    Size size = texture ? texture->getContentSize() : Size{};
    setTextureRect({0, 0, size.width, size.height});
}

void Sprite::setTexture(const std::string& path) { setTexture(TextureCache::instance().addImageOrPlaceholder(path)); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmed) {
    rect_ = rect;
    rotated_ = rotated;
    // Cleared so that a trim offset from an earlier frame does not shift the new region.
    offset_ = {};
    // Both sides must be positive for `untrimmed` to count; otherwise the region is its own full
    // picture.
    original_ = untrimmed.width > 0 && untrimmed.height > 0 ? untrimmed : rect.size;
    setContentSize(original_);
}

void Sprite::setSpriteFrame(const Ptr<SpriteFrame>& frame) {
    // A null frame keeps the present picture.
    if (!frame) return;
    texture_ = frame->texture();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // Has to follow setTextureRect, which resets the offset to zero.
    offset_ = frame->getOffset();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (Ptr<SpriteFrame> f = SpriteFrameCache::instance().getSpriteFrameByName(frameName)) {
        setSpriteFrame(f);
        return;
    }
    // The missing name is reported and the placeholder takes the frame's place, so the sprite
    // still has something to show.
    TextureCache::instance().reportMissing(frameName, "no such sprite frame");
    setTexture(TextureCache::instance().placeholder(frameName));
}

Ptr<SpriteFrame> Sprite::getSpriteFrame() const {
    // Makes a new frame object on each call.
    return SpriteFrame::create(texture_, rect_, rotated_, offset_, original_);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares texture and values, not frame pointers, so a frame made by getSpriteFrame matches
    // as well as the one that was set.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rotated_ && frame->getOffset() == offset_;
}

void Sprite::draw(DrawContext& ctx, const Affine& world, float alpha) {
    if (!texture_) return;
    // A trimmed region sits inside the original picture's box, moved by the frame offset.
    Rect dest{(original_.width - rect_.size.width) / 2 + offset_.x, (original_.height - rect_.size.height) / 2 + offset_.y,
              rect_.size.width, rect_.size.height};
    // Mirrors the region's place within the original box; the quad's flip flags mirror the pixels.
    // With a box 100 wide, a rect 60 wide and offset 10, x is 20 + 10 = 30 and the right edge 90,
    // so the flipped x is 100 - 90 = 10.
    if (flipX_) dest.origin.x = original_.width - dest.maxX();
    if (flipY_) dest.origin.y = original_.height - dest.maxY();
    TextureQuad q;
    q.texture = texture_.get();
    q.source = rect_;
    q.rotated = rotated_;
    q.dest = dest;
    q.flipX = flipX_;
    q.flipY = flipY_;
    ctx.drawTexture(q, world, alpha, getColor(), blend_);
}

}  // namespace engine
