#pragma once
// How the frame shows in the window: scaled to fit with its aspect kept, centred, with
// black bars in the rest. Maps window points back to the frame, tells which window pixels
// a changed frame box reaches, and draws window pixels from the frame.
#include <pixman.h>

#include "engine/core/Geometry.h"
#include "engine/render/Canvas.h"
#include "engine/render/DamageRegion.h"

namespace player {

struct Letterbox {
    int frameW = 0, frameH = 0;
    int windowW = 0, windowH = 0;
    // The frame's picture in the window.
    engine::PixelBox picture;

    static Letterbox fit(int frameW, int frameH, int windowW, int windowH);

    bool unscaled() const { return picture.x1 - picture.x0 == frameW && picture.y1 - picture.y0 == frameH; }
    // A window point (top-left origin) as a frame point; outside the picture it lies
    // outside the frame.
    engine::Vec2 toFrame(engine::Vec2 window) const;
    // The window pixels whose colour may depend on the frame's pixels in `box`.
    engine::PixelBox windowBoxOf(const engine::PixelBox& box) const;
    // Draws the window pixels in `box` into `window` (an image of the window's size):
    // the frame, filtered when scaled, and black outside the picture.
    void draw(const engine::Canvas& frame, const engine::PixelBox& box, pixman_image_t* window) const;

    bool operator==(const Letterbox&) const = default;
};

}  // namespace player
