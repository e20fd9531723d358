/*
 * Builds a frame, using the rect's own size when either side of the original size is zero or
 * negative.
 */
#include "engine/render/SpriteFrame.h"

namespace engine {

Ptr<SpriteFrame> SpriteFrame::create(const Ptr<Texture>& texture, const Rect& rect, bool rotated, Vec2 offset,
                                     Size originalSize) {
    if (originalSize.width <= 0 || originalSize.height <= 0) originalSize = rect.size;
    return Ptr<SpriteFrame>(new SpriteFrame(texture, rect, rotated, offset, originalSize));
}

}  // namespace engine
