/*
 * Wraps premultiplied pixel memory in a pixman image and converts between straight and
 * premultiplied colour. Both constructors give pixels_ to the image, so drawing through image()
 * and reading through pixel() touch the same memory. The destructor and move assignment both drop
 * the image through release().
 */
#include "engine/render/Canvas.h"

#include <algorithm>
#include <utility>

namespace engine {

std::uint32_t premultiply(Color4B c) {
    // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. Even 255 * 255 stays
    // at 255, so no channel spills into its neighbour.
    auto mul = [a = c.a](unsigned v) { return (v * a + 127) / 255; };
    return (std::uint32_t(c.a) << 24) | (mul(c.r) << 16) | (mul(c.g) << 8) | mul(c.b);
}

void premultiplyInPlace(std::uint32_t* texels, std::size_t count) {
    for (std::uint32_t* p = texels; p != texels + count; ++p) {
        unsigned a = *p >> 24;
        if (a == 255) continue;
        *p = a == 0 ? 0
                    : premultiply({static_cast<unsigned char>(*p >> 16), static_cast<unsigned char>(*p >> 8),
                                   static_cast<unsigned char>(*p), static_cast<unsigned char>(a)});
    }
}

Color4B unpremultiply(std::uint32_t p) {
    unsigned a = p >> 24;
    if (a == 0) return {0, 0, 0, 0};
    // Rounds to nearest: 100 at alpha 128 gives 25564 / 128 = 199. The cap catches a component
    // above its alpha, which would otherwise wrap in the byte.
    auto un = [a](unsigned v) { return static_cast<unsigned char>(std::min(255u, (v * 255 + a / 2) / a)); };
    return {un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), static_cast<unsigned char>(a)};
}

Canvas::Canvas(int width, int height)
    : owned_(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)), 0u),
      pixels_(owned_.data()), width_(std::max(width, 0)), height_(std::max(height, 0)), stride_(width_) {
    image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_, stride_ * 4);
}

Canvas::Canvas(std::uint32_t* pixels, int width, int height, int stridePixels)
    : pixels_(pixels), width_(width), height_(height), stride_(stridePixels) {
    image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_, stride_ * 4);
}

Canvas::~Canvas() { release(); }

void Canvas::release() {
    if (image_) pixman_image_unref(image_);
    image_ = nullptr;
}

Canvas::Canvas(Canvas&& o) noexcept { *this = std::move(o); }

Canvas& Canvas::operator=(Canvas&& o) noexcept {
    if (this == &o) return *this;
    release();
    // Must be worked out before the move below empties o.owned_.
    bool ownedByOther = o.pixels_ == o.owned_.data() && !o.owned_.empty();
    owned_ = std::move(o.owned_);  // a moved vector keeps its buffer, so pointers stay valid
    pixels_ = ownedByOther ? owned_.data() : o.pixels_;
    width_ = o.width_;
    height_ = o.height_;
    stride_ = o.stride_;
    // Leaves o without an image, so its destructor cannot unref this one again.
    image_ = std::exchange(o.image_, nullptr);
    o.pixels_ = nullptr;
    o.width_ = o.height_ = o.stride_ = 0;
    return *this;
}

std::uint32_t Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[std::size_t(y) * stride_ + x];
}

Color4B Canvas::colorAt(int x, int y) const {
    std::uint32_t p = pixel(x, y);
    return {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8), static_cast<unsigned char>(p),
            static_cast<unsigned char>(p >> 24)};
}

void Canvas::clear(Color4B color) {
    std::uint32_t v = premultiply(color);
    // Goes row by row because a borrowed stride may exceed the width, and the words between rows
    // must stay untouched.
    for (int y = 0; y < height_; ++y) std::fill_n(pixels_ + std::size_t(y) * stride_, width_, v);
}

}  // namespace engine
