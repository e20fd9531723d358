/*
 * Draws shapes and text on a canvas through pixman. A shape becomes an outline of points, the
 * outline is cut into triangles, and these are composited together in one solid colour; erasing
 * takes the same way with another operator. Positions come in with y upwards and are flipped just
 * before they reach pixman, whose rows run downwards. Text uses a label's glyphs as the mask
 * instead, under a lock shared by all pens, and the gradient writes its rows straight into the
 * canvas.
 */
#include "tools/standins/Pen.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "engine/render/Label.h"
#include "engine/render/Texture.h"

namespace engine::standin {
namespace {

// pixman takes 16-bit channels already multiplied by alpha. The factor 257 stretches 255 to
// exactly 65535; white at alpha 128 becomes 128 * 257 = 32896 in all four channels.
pixman_color_t premultipliedColour(Color4B c) {
    auto ch = [&](std::uint8_t v) { return std::uint16_t(std::lround(v * c.a / 255.0 * 257)); };
    return {ch(c.r), ch(c.g), ch(c.b), std::uint16_t(c.a * 257)};
}

pixman_fixed_t fixed(float v) { return pixman_double_to_fixed(double(v)); }

// Takes one point for about 3 pixels of the larger radius's circumference, kept between 16 and
// 256. A radius of 10 gives 62.8 / 3, so 20 points.
std::vector<Vec2> ellipsePoints(Vec2 c, float rx, float ry) {
    const float around = 2 * std::numbers::pi_v<float> * std::max(rx, ry);
    const int n = std::clamp(int(around / 3), 16, 256);
    std::vector<Vec2> pts;
    pts.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * float(i) / float(n);
        pts.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return pts;
}

// The radius is cut to half the shorter side, so the arcs of neighbouring corners cannot cross.
// The sides must not be negative, or the limits of the clamp would be the wrong way round.
std::vector<Vec2> roundRectPoints(Rect r, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(r.size.width, r.size.height) / 2);
    if (radius < 0.5f) return {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
    std::vector<Vec2> pts;
    // Bottom right, top right, top left, bottom left. With arcs that start at -90, 0, 90 and 180
    // degrees the points run counter-clockwise in one convex outline, which fill() needs.
    const Vec2 corners[4] = {{r.maxX() - radius, r.minY() + radius},
                             {r.maxX() - radius, r.maxY() - radius},
                             {r.minX() + radius, r.maxY() - radius},
                             {r.minX() + radius, r.minY() + radius}};
    const int steps = std::clamp(int(radius / 2), 3, 24);
    for (int k = 0; k < 4; ++k) {
        const float start = std::numbers::pi_v<float> * (-0.5f + 0.5f * float(k));
        for (int i = 0; i <= steps; ++i) {
            const float a = start + std::numbers::pi_v<float> / 2 * float(i) / float(steps);
            pts.push_back({corners[k].x + radius * std::cos(a), corners[k].y + radius * std::sin(a)});
        }
    }
    return pts;
}

}  // namespace

// `amount` must stay within -1 to 1, or the result leaves the range of a byte. A channel of 100
// becomes 178 at 0.5 and 50 at -0.5.
Color4B shade(Color4B c, float amount) {
    auto mix = [amount](std::uint8_t v) {
        const float target = amount > 0 ? 255.0f : 0.0f;
        return std::uint8_t(std::lround(v + (target - v) * std::fabs(amount)));
    };
    return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

// Green counts most and blue least in the brightness. #f5b041 comes to about 184, above 150, and
// so gets the dark ink.
Color4B inkOn(Color4B c) {
    const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return luma > 150 ? Color4B{40, 40, 50, 255} : Color4B{255, 255, 255, 255};
}

void Pen::fill(const std::vector<Vec2>& points, Color4B colour, pixman_op_t op) {
    if (points.size() < 3 || (colour.a == 0 && op == PIXMAN_OP_OVER)) return;
    const float h = float(canvas_.height());
    std::vector<pixman_triangle_t> tris;
    tris.reserve(points.size() - 2);
    auto at = [&](Vec2 p) { return pixman_point_fixed_t{fixed(p.x), fixed(h - p.y)}; };
    // A fan from the first point: n points give n - 2 triangles. It covers the outline exactly
    // only when that is convex.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) tris.push_back({at(points[0]), at(points[i]), at(points[i + 1])});
    pixman_color_t pc = premultipliedColour(colour);
    pixman_image_t* src = pixman_image_create_solid_fill(&pc);
    pixman_composite_triangles(op, src, canvas_.image(), PIXMAN_a8, 0, 0, 0, 0, int(tris.size()), tris.data());
    pixman_image_unref(src);
}

void Pen::polygon(const std::vector<Vec2>& points, Color4B colour) { fill(points, colour, PIXMAN_OP_OVER); }

void Pen::ellipse(Vec2 centre, float rx, float ry, Color4B colour) {
    if (rx > 0 && ry > 0) fill(ellipsePoints(centre, rx, ry), colour, PIXMAN_OP_OVER);
}

// OUT_REVERSE keeps of the canvas what the source does not cover, so only the source's alpha
// matters: 255 clears a pixel, and an edge pixel covered by half keeps half.
void Pen::eraseEllipse(Vec2 centre, float rx, float ry) {
    if (rx > 0 && ry > 0) fill(ellipsePoints(centre, rx, ry), {0, 0, 0, 255}, PIXMAN_OP_OUT_REVERSE);
}

void Pen::erasePolygon(const std::vector<Vec2>& points) { fill(points, {0, 0, 0, 255}, PIXMAN_OP_OUT_REVERSE); }

void Pen::eraseRect(Rect r, float cornerRadius) { fill(roundRectPoints(r, cornerRadius), {0, 0, 0, 255}, PIXMAN_OP_OUT_REVERSE); }

// Repeating the first point closes the polyline. The thickness lies half inside and half outside
// `r`.
void Pen::ring(Vec2 centre, float r, float thickness, Color4B colour) {
    auto pts = ellipsePoints(centre, r, r);
    pts.push_back(pts.front());
    line(pts, thickness, colour);
}

void Pen::rect(Rect r, float cornerRadius, Color4B colour) { fill(roundRectPoints(r, cornerRadius), colour, PIXMAN_OP_OVER); }

void Pen::line(const std::vector<Vec2>& points, float width, Color4B colour) {
    if (points.size() < 2 || width <= 0 || colour.a == 0) return;
    // Every piece goes into one mask, so overlapping joints are not painted twice.
    const float h = float(canvas_.height()), half = width / 2;
    std::vector<pixman_triangle_t> tris;
    auto at = [&](Vec2 p) { return pixman_point_fixed_t{fixed(p.x), fixed(h - p.y)}; };
    auto addFan = [&](const std::vector<Vec2>& poly) {
        for (std::size_t i = 1; i + 1 < poly.size(); ++i) tris.push_back({at(poly[0]), at(poly[i]), at(poly[i + 1])});
    };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 a = points[i], b = points[i + 1], d = b - a;
        const float len = d.length();
        // Two equal points in a row have no direction, and dividing by their distance would give
        // no usable normal.
        if (len > 0) {
            // The normal is half the width long, so a level line of width 4 gets corners 2 above
            // and 2 below it.
            const Vec2 n{-d.y / len * half, d.x / len * half};
            addFan({a + n, b + n, b - n, a - n});
        }
    }
    // Discs at the points round the ends and fill the gaps at bends; lines thinner than 3 go
    // without them.
    if (half >= 1.5f)
        for (const Vec2& p : points) addFan(ellipsePoints(p, half, half));
    pixman_color_t pc = premultipliedColour(colour);
    pixman_image_t* src = pixman_image_create_solid_fill(&pc);
    pixman_composite_triangles(PIXMAN_OP_OVER, src, canvas_.image(), PIXMAN_a8, 0, 0, 0, 0, int(tris.size()), tris.data());
    pixman_image_unref(src);
}

void Pen::verticalGradient(Color4B top, Color4B bottom) {
    const int w = canvas_.width(), h = canvas_.height();
    for (int y = 0; y < h; ++y) {
        // A canvas one row high takes the top colour, which also avoids dividing by 0.
        const float t = h > 1 ? float(y) / float(h - 1) : 0;
        auto mix = [t](std::uint8_t a, std::uint8_t b) { return std::uint8_t(std::lround(a + (b - a) * t)); };
        const std::uint32_t px = premultiply({mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)});
        // Replaces the pixels instead of blending, so it wipes what was drawn before. Rows are
        // found by the stride, which can be larger than the width.
        std::fill_n(canvas_.pixels() + std::size_t(y) * std::size_t(canvas_.stride()), w, px);
    }
}

float Pen::text(const std::string& words, Vec2 centre, float size, Color4B colour, float boxWidth, bool bold) {
    if (words.empty() || size < 1) return 0;
    // The project's own label lays the words out; its white glyphs mask the colour. Labels
    // share one font library, so pictures drawn on several threads take turns here.
    static std::mutex fonts;
    std::lock_guard lock(fonts);
    Ptr<Label> label = Label::create(words, bold ? "Marker Felt" : "Arial", size, {boxWidth, 0}, TextHAlignment::Center);
    Texture* glyphs = label->getTexture();
    if (!glyphs) return 0;
    const int x = int(std::lround(centre.x - glyphs->width() / 2.0f));
    // The top edge of the text counted from the top row: on a canvas 200 high, centre y 80 and
    // glyphs 20 high give 200 - 80 - 10 = 110.
    const int y = int(std::lround(float(canvas_.height()) - centre.y - glyphs->height() / 2.0f));
    pixman_color_t pc = premultipliedColour(colour);
    pixman_image_t* src = pixman_image_create_solid_fill(&pc);
    pixman_image_composite32(PIXMAN_OP_OVER, src, glyphs->image(), canvas_.image(), 0, 0, 0, 0, x, y, glyphs->width(),
                             glyphs->height());
    pixman_image_unref(src);
    return float(glyphs->height());
}

}  // namespace engine::standin
