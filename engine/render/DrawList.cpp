#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/ThreadPool.h"

namespace engine {
namespace {

pixman_color_t color16(std::uint32_t premultiplied) {
    auto w = [](std::uint32_t v) { return static_cast<std::uint16_t>((v & 0xff) * 257); };
    return {w(premultiplied >> 16), w(premultiplied >> 8), w(premultiplied), w(premultiplied >> 24)};
}

std::uint16_t unit16(float v) { return static_cast<std::uint16_t>(std::clamp(v, 0.0f, 1.0f) * 65535.0f + 0.5f); }

pixman_image_t* solidAlpha(float alpha) {
    pixman_color_t c{0, 0, 0, unit16(alpha)};
    return pixman_image_create_solid_fill(&c);
}

// The x extent of the quad within rows [r0, r1], or an empty range.
std::pair<float, float> quadSpan(const Vec2 (&q)[4], float r0, float r1) {
    float lo = 1e30f, hi = -1e30f;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = q[i], b = q[(i + 1) % 4];
        if (a.y > b.y) std::swap(a, b);
        if (b.y < r0 || a.y > r1) continue;
        // The part of the edge inside the rows.
        for (float y : {std::max(a.y, r0), std::min(b.y, r1)}) {
            float x = b.y == a.y ? a.x : a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        if (b.y == a.y) { lo = std::min({lo, a.x, b.x}); hi = std::max({hi, a.x, b.x}); }
    }
    return {lo, hi};
}

// Composites a turned region a few rows at a time, each only as wide as the quad there
// (plus a pixel for the filtered edge), which roughly halves the pixels touched.
void compositeSpans(const DrawCommand& cmd, pixman_image_t* src, pixman_image_t* mask, pixman_image_t* dst, int sx,
                    int sy, int bx0, int by0, int bx1, int by1, int bandTop) {
    constexpr int kRows = 8;
    for (int y = by0; y < by1; y += kRows) {
        int y1 = std::min(y + kRows, by1);
        auto [lo, hi] = quadSpan(cmd.corners, float(y) - 1, float(y1) + 1);
        int x0 = std::max(bx0, int(std::floor(lo)) - 1), x1 = std::min(bx1, int(std::ceil(hi)) + 1);
        if (x0 >= x1) continue;
        pixman_image_composite32(cmd.op, src, mask, dst, sx + (x0 - bx0), sy + (y - by0), 0, 0, x0, y - bandTop,
                                 x1 - x0, y1 - y);
    }
}

void playCommand(const DrawCommand& cmd, pixman_image_t* dst, int bandTop, int y0, int y1) {
    int bx0 = cmd.x0, bx1 = cmd.x1, by0 = std::max(cmd.y0, y0), by1 = std::min(cmd.y1, y1);
    if (bx0 >= bx1 || by0 >= by1) return;
    int w = bx1 - bx0, h = by1 - by0;

    pixman_image_t* src;
    int sx = 0, sy = 0;
    if (cmd.texture) {
        // Each band makes its own view of the region: images are not shared across threads.
        auto* texels = const_cast<std::uint32_t*>(cmd.texture->pixels()) + std::size_t(cmd.ry) * cmd.texture->stride() + cmd.rx;
        src = pixman_image_create_bits(PIXMAN_a8r8g8b8, cmd.rw, cmd.rh, texels, cmd.texture->stride() * 4);
        if (cmd.transformed) {
            pixman_image_set_transform(src, &cmd.transform);
            pixman_image_set_filter(src, cmd.filter, nullptr, 0);
            pixman_image_set_repeat(src, cmd.repeat);
            sx = bx0 - cmd.x0; sy = by0 - cmd.y0;
        } else {
            sx = bx0 - cmd.offsetX; sy = by0 - cmd.offsetY;
        }
    } else {
        pixman_color_t c = color16(cmd.solid);
        src = pixman_image_create_solid_fill(&c);
    }

    pixman_image_t* mask = nullptr;
    if (cmd.texture && cmd.tinted) {
        // Tint multiplies each channel, which no single blend does: tint into a scratch
        // image first (premultiplied stays premultiplied), then blend that.
        pixman_color_t t{unit16(cmd.tint.r / 255.0f * cmd.alpha), unit16(cmd.tint.g / 255.0f * cmd.alpha),
                         unit16(cmd.tint.b / 255.0f * cmd.alpha), unit16(cmd.alpha)};
        pixman_image_t* ca = pixman_image_create_solid_fill(&t);
        pixman_image_set_component_alpha(ca, 1);
        pixman_image_t* tmp = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
        pixman_image_composite32(PIXMAN_OP_SRC, src, ca, tmp, sx, sy, 0, 0, 0, 0, w, h);
        pixman_image_unref(ca);
        pixman_image_unref(src);
        src = tmp;
        sx = sy = 0;
    } else if (cmd.texture && cmd.alpha < 1) {
        mask = solidAlpha(cmd.alpha);
    }

    if (!cmd.triangles.empty()) {
        pixman_image_t* cover = pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, 0);
        pixman_add_triangles(cover, -bx0, -by0, int(cmd.triangles.size()), cmd.triangles.data());
        if (mask) {
            pixman_image_composite32(PIXMAN_OP_IN, mask, nullptr, cover, 0, 0, 0, 0, 0, 0, w, h);
            pixman_image_unref(mask);
        }
        mask = cover;
    }

    if (cmd.spans && cmd.triangles.empty()) {
        compositeSpans(cmd, src, mask, dst, sx, sy, bx0, by0, bx1, by1, bandTop);
    } else {
        pixman_image_composite32(cmd.op, src, mask, dst, sx, sy, 0, 0, bx0, by0 - bandTop, w, h);
    }
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(src);
}

}  // namespace

void playBand(const DrawList& list, Canvas& canvas, int y0, int y1) {
    y0 = std::max(y0, 0);
    y1 = std::min(y1, canvas.height());
    if (y0 >= y1 || canvas.width() <= 0) return;
    // The band's own image over the frame's rows: nothing outside them can be touched.
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, canvas.width(), y1 - y0,
                                                   canvas.pixels() + std::size_t(y0) * canvas.stride(),
                                                   canvas.stride() * 4);
    for (const DrawCommand& cmd : list.commands) playCommand(cmd, dst, y0, y0, y1);
    pixman_image_unref(dst);
}

void playList(const DrawList& list, Canvas& canvas, int threads) {
    ThreadPool* pool = threads > 1 ? ThreadPool::shared() : nullptr;
    if (!pool || list.commands.empty() || canvas.height() < 64) {
        playBand(list, canvas, 0, canvas.height());
        return;
    }
    // More bands than threads, so a band full of pictures does not hold the frame up.
    int bands = std::min(pool->size() * 4, canvas.height() / 16);
    int rows = (canvas.height() + bands - 1) / bands;
    pool->run(bands, [&](int i) { playBand(list, canvas, i * rows, (i + 1) * rows); });
}

}  // namespace engine
