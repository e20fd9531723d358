#pragma once
// A pixel target: premultiplied 8-bit ARGB (PIXMAN_a8r8g8b8), rows top to bottom.
// A canvas either owns its pixels or borrows someone else's (a texture, a window frame).
#include <cstddef>
#include <cstdint>
#include <vector>

#include <pixman.h>

#include "engine/core/Geometry.h"

namespace engine {

class Canvas {
public:
    // Owns width x height transparent pixels.
    Canvas(int width, int height);
    // Borrows `pixels` (stride in pixels); the memory must outlive the canvas.
    Canvas(std::uint32_t* pixels, int width, int height, int stridePixels);
    ~Canvas();
    Canvas(Canvas&& o) noexcept;
    Canvas& operator=(Canvas&& o) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return stride_; }  // in pixels
    std::uint32_t* pixels() { return pixels_; }
    const std::uint32_t* pixels() const { return pixels_; }
    pixman_image_t* image() const { return image_; }

    // The premultiplied pixel 0xAARRGGBB at (x, y) from the top-left; 0 outside.
    std::uint32_t pixel(int x, int y) const;
    // The same pixel as premultiplied components.
    Color4B colorAt(int x, int y) const;
    // Fills the whole canvas with a straight-alpha colour (stored premultiplied).
    void clear(Color4B color);

private:
    void release();
    std::vector<std::uint32_t> owned_;
    std::uint32_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0, stride_ = 0;
    pixman_image_t* image_ = nullptr;
};

// Premultiplies a straight-alpha colour into a pixel 0xAARRGGBB.
std::uint32_t premultiply(Color4B straight);
// Straight-alpha 0xAARRGGBB words to premultiplied ones, where they lie.
void premultiplyInPlace(std::uint32_t* texels, std::size_t count);
// Back to straight alpha (for encoders); fully transparent gives 0.
Color4B unpremultiply(std::uint32_t pixel);

}  // namespace engine
