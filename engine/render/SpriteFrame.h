#pragma once
// One picture of a frame sheet: a region of a texture, possibly stored turned and trimmed.
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // `rect` in texels with its upright size; `offset` moves the trimmed rect's centre from
    // the original picture's centre (points, y up); an empty `originalSize` means rect's.
    static Ptr<SpriteFrame> create(const Ptr<Texture>& texture, const Rect& rect, bool rotated = false,
                                   Vec2 offset = {}, Size originalSize = {});

    Texture* getTexture() const { return texture_.get(); }
    const Ptr<Texture>& texture() const { return texture_; }
    Rect getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame(const Ptr<Texture>& t, const Rect& r, bool rot, Vec2 off, Size orig)
        : texture_(t), rect_(r), rotated_(rot), offset_(off), originalSize_(orig) {}
    Ptr<Texture> texture_;
    Rect rect_;
    bool rotated_;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
