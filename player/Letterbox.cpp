/*
 * Works out where the frame's picture sits in the window and then uses that one rectangle for
 * three jobs: mapping window points back, mapping changed frame boxes forward, and painting. fit()
 * fills it in and the other methods only read it, so a new frame or window size needs a new fit().
 * Equal picture and frame sizes take a plain copying path; other sizes go through a bilinear
 * scale, and windowBoxOf() widens its boxes to match that filter.
 */
#include "player/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace player {

// Sizes below 0 count as 0, and any 0 leaves the picture empty. A 640x960 frame in a 480x480
// window: the smaller of 0.75 and 0.5 wins, giving 320x480 at x 80, y 0.
Letterbox Letterbox::fit(int frameW, int frameH, int windowW, int windowH) {
    Letterbox l{std::max(frameW, 0), std::max(frameH, 0), std::max(windowW, 0), std::max(windowH, 0), {}};
    if (l.frameW == 0 || l.frameH == 0 || l.windowW == 0 || l.windowH == 0) return l;
    double scale = std::min(double(l.windowW) / l.frameW, double(l.windowH) / l.frameH);
    int w = std::clamp(int(std::lround(l.frameW * scale)), 1, l.windowW);
    int h = std::clamp(int(std::lround(l.frameH * scale)), 1, l.windowH);
    int x = (l.windowW - w) / 2, y = (l.windowH - h) / 2;
    l.picture = {x, y, x + w, y + h};
    return l;
}

engine::Vec2 Letterbox::toFrame(engine::Vec2 window) const {
    float w = float(picture.x1 - picture.x0), h = float(picture.y1 - picture.y0);
    if (w <= 0 || h <= 0) return {-1, -1};
    return {(window.x - float(picture.x0)) * float(frameW) / w, (window.y - float(picture.y0)) * float(frameH) / h};
}

engine::PixelBox Letterbox::windowBoxOf(const engine::PixelBox& box) const {
    if (box.empty() || picture.empty()) return {};
    if (unscaled())
        return engine::PixelBox{box.x0 + picture.x0, box.y0 + picture.y0, box.x1 + picture.x0, box.y1 + picture.y0}
            .intersected(picture);
    // A filtered window pixel reads the frame pixels next to its centre's place: one more
    // frame pixel on each side, rounded outwards, covers every pixel that can see the box.
    double kx = double(picture.x1 - picture.x0) / frameW, ky = double(picture.y1 - picture.y0) / frameH;
    // At half scale with the picture at x 80, a box from x 100 to 110 gives 80 + floor(49.5) = 129
    // and 80 + ceil(55.5) = 136.
    engine::PixelBox r{picture.x0 + int(std::floor((box.x0 - 1) * kx)), picture.y0 + int(std::floor((box.y0 - 1) * ky)),
                       picture.x0 + int(std::ceil((box.x1 + 1) * kx)), picture.y0 + int(std::ceil((box.y1 + 1) * ky))};
    return r.intersected(picture);
}

void Letterbox::draw(const engine::Canvas& frame, const engine::PixelBox& box, pixman_image_t* window) const {
    engine::PixelBox area = box.intersected({0, 0, windowW, windowH});
    if (area.empty()) return;
    engine::PixelBox shown = area.intersected(picture);
    // The bars: the parts of the box outside the picture.
    if (!(shown == area)) {
        const pixman_color_t black{0, 0, 0, 0xffff};
        pixman_box32_t bars[4];
        int n = 0;
        auto bar = [&](int x0, int y0, int x1, int y1) {
            if (x0 < x1 && y0 < y1) bars[n++] = {x0, y0, x1, y1};
        };
        // With no picture in the box, the top bar takes all of it and the bottom one comes out
        // empty. Otherwise the side bars span only the picture's rows, so no two bars overlap and
        // four are enough.
        int top = shown.empty() ? area.y1 : shown.y0, bottom = shown.empty() ? area.y1 : shown.y1;
        bar(area.x0, area.y0, area.x1, top);
        bar(area.x0, bottom, area.x1, area.y1);
        if (!shown.empty()) {
            bar(area.x0, shown.y0, shown.x0, shown.y1);
            bar(shown.x1, shown.y0, area.x1, shown.y1);
        }
        pixman_image_fill_boxes(PIXMAN_OP_SRC, window, &black, n, bars);
    }
    if (shown.empty() || frame.width() != frameW || frame.height() != frameH) return;
    int w = shown.x1 - shown.x0, h = shown.y1 - shown.y0;
    if (unscaled()) {
        pixman_image_composite32(PIXMAN_OP_SRC, frame.image(), nullptr, window, shown.x0 - picture.x0,
                                 shown.y0 - picture.y0, 0, 0, shown.x0, shown.y0, w, h);
        return;
    }
    // Window pixels relative to the picture's corner -> frame pixels.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, frame.width(), frame.height(),
                                                   const_cast<std::uint32_t*>(frame.pixels()), frame.stride() * 4);
    pixman_transform_t t;
    // The transform goes from window to frame, hence the inverse ratio: at half scale it is 2.
    pixman_transform_init_scale(&t, pixman_double_to_fixed(double(frameW) / (picture.x1 - picture.x0)),
                                pixman_double_to_fixed(double(frameH) / (picture.y1 - picture.y0)));
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // Near the edge the filter samples beyond the frame; padding repeats the edge pixels there
    // instead of blending in transparent ones.
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, window, shown.x0 - picture.x0, shown.y0 - picture.y0, 0, 0,
                             shown.x0, shown.y0, w, h);
    pixman_image_unref(src);
}

}  // namespace player
