#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// Plays the part of the command inside `clip` (canvas pixels); `dst` holds the canvas rows
// from `bandTop` on.
void playCommand(const DrawCommand& cmd, pixman_image_t* dst, int bandTop, const PixelBox& clip) {
    int bx0 = std::max(cmd.x0, clip.x0), bx1 = std::min(cmd.x1, clip.x1);
    int by0 = std::max(cmd.y0, clip.y0), by1 = std::min(cmd.y1, clip.y1);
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

// The canvas's rows [y0, y1) as an image of their own: nothing outside them can be touched.
pixman_image_t* rowsImage(Canvas& canvas, int y0, int y1) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, canvas.width(), y1 - y0,
                                    canvas.pixels() + std::size_t(y0) * canvas.stride(), canvas.stride() * 4);
}

// Parts of a frame smaller than this are drawn on the calling thread: waking the workers
// would cost more than it saves.
constexpr long long kParallelPixels = 256 * 256;

// Runs rows(y0, y1) over [top, bottom) in bands across the pool, or at once without one.
template <class Rows>
void inBands(int threads, int top, int bottom, long long pixels, const Rows& rows) {
    ThreadPool* pool = threads > 1 && pixels >= kParallelPixels ? ThreadPool::shared() : nullptr;
    // More bands than threads, so a band full of pictures does not hold the frame up.
    int bands = pool ? std::min(pool->size() * 4, (bottom - top) / 16) : 1;
    if (bands < 2) {
        rows(top, bottom);
        return;
    }
    int step = (bottom - top + bands - 1) / bands;
    pool->run(bands, [&](int i) { rows(top + i * step, std::min(bottom, top + (i + 1) * step)); });
}

template <class T>
bool sameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct KeyHasher {
    std::uint64_t h = 14695981039346656037ull;
    template <class T>
    void add(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
};

}  // namespace

bool drawsSame(const DrawCommand& a, const DrawCommand& b) {
    return a.textureVersion == b.textureVersion && drawsSameButTexels(a, b);
}

bool drawsSameButTexels(const DrawCommand& a, const DrawCommand& b) {
    if (a.op != b.op || a.x0 != b.x0 || a.y0 != b.y0 || a.x1 != b.x1 || a.y1 != b.y1 || a.texture != b.texture)
        return false;
    if (a.texture) {
        if (a.rx != b.rx || a.ry != b.ry || a.rw != b.rw || a.rh != b.rh ||
            a.transformed != b.transformed || a.alpha != b.alpha || a.tinted != b.tinted)
            return false;
        if (a.tinted && !(a.tint == b.tint)) return false;
        if (a.transformed) {
            if (!sameBytes(a.transform, b.transform) || a.filter != b.filter || a.repeat != b.repeat) return false;
        } else if (a.offsetX != b.offsetX || a.offsetY != b.offsetY) {
            return false;
        }
    } else if (a.solid != b.solid) {
        return false;
    }
    if (a.spans != b.spans || (a.spans && !sameBytes(a.corners, b.corners))) return false;
    return a.triangles.size() == b.triangles.size() &&
           (a.triangles.empty() ||
            std::memcmp(a.triangles.data(), b.triangles.data(), a.triangles.size() * sizeof(pixman_triangle_t)) == 0);
}

PixelBox pixelsOfTexels(const DrawCommand& cmd, PixelBox texels) {
    const PixelBox box{cmd.x0, cmd.y0, cmd.x1, cmd.y1};
    if (!cmd.texture) return box;
    const PixelBox region{cmd.rx, cmd.ry, cmd.rx + cmd.rw, cmd.ry + cmd.rh};
    texels = texels.intersected(region);
    if (texels.empty()) return {};
    if (!cmd.transformed) {
        PixelBox p{texels.x0 - cmd.rx + cmd.offsetX, texels.y0 - cmd.ry + cmd.offsetY, texels.x1 - cmd.rx + cmd.offsetX,
                   texels.y1 - cmd.ry + cmd.offsetY};
        return p.intersected(box);
    }
    // The transform takes box pixels to region texels; its inverse places the texels. The
    // filter reads a texel's neighbours, so the box grows by one texel and one pixel.
    const pixman_transform_t& t = cmd.transform;
    double a = pixman_fixed_to_double(t.matrix[0][0]), c = pixman_fixed_to_double(t.matrix[0][1]);
    double tx = pixman_fixed_to_double(t.matrix[0][2]);
    double b = pixman_fixed_to_double(t.matrix[1][0]), d = pixman_fixed_to_double(t.matrix[1][1]);
    double ty = pixman_fixed_to_double(t.matrix[1][2]);
    double det = a * d - b * c;
    if (!(std::fabs(det) > 1e-12)) return box;
    double u0 = texels.x0 - cmd.rx - 1, v0 = texels.y0 - cmd.ry - 1, u1 = texels.x1 - cmd.rx + 1,
           v1 = texels.y1 - cmd.ry + 1;
    if (cmd.repeat != PIXMAN_REPEAT_NONE) {
        // Edge texels are repeated out to the box: a change on an edge reaches past it.
        constexpr double kBeyond = 1e6;
        if (texels.x0 <= region.x0) u0 = -kBeyond;
        if (texels.y0 <= region.y0) v0 = -kBeyond;
        if (texels.x1 >= region.x1) u1 = kBeyond;
        if (texels.y1 >= region.y1) v1 = kBeyond;
    }
    double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
    for (double u : {u0, u1})
        for (double v : {v0, v1}) {
            double du = u - tx, dv = v - ty;
            double x = (d * du - c * dv) / det, y = (a * dv - b * du) / det;
            lo[0] = std::min(lo[0], x); hi[0] = std::max(hi[0], x);
            lo[1] = std::min(lo[1], y); hi[1] = std::max(hi[1], y);
        }
    auto whole = [](double v) { return int(std::clamp(v, -1e7, 1e7)); };
    PixelBox p{cmd.x0 + whole(std::floor(lo[0])) - 1, cmd.y0 + whole(std::floor(lo[1])) - 1,
               cmd.x0 + whole(std::ceil(hi[0])) + 1, cmd.y0 + whole(std::ceil(hi[1])) + 1};
    return p.intersected(box);
}

std::uint64_t drawingKey(const DrawCommand& cmd) {
    // The box, the source and where it is taken from tell nearly all commands apart.
    KeyHasher k;
    k.add(cmd.op);
    k.add(cmd.x0); k.add(cmd.y0); k.add(cmd.x1); k.add(cmd.y1);
    k.add(cmd.texture);
    if (cmd.texture) {
        k.add(cmd.textureVersion);
        k.add(cmd.rx); k.add(cmd.ry);
        k.add(cmd.alpha);
        if (cmd.transformed) k.add(cmd.transform);
        else { k.add(cmd.offsetX); k.add(cmd.offsetY); }
    } else {
        k.add(cmd.solid);
    }
    k.add(cmd.triangles.size());
    return k.h;
}

void playBand(const DrawList& list, Canvas& canvas, int y0, int y1) {
    y0 = std::max(y0, 0);
    y1 = std::min(y1, canvas.height());
    if (y0 >= y1 || canvas.width() <= 0) return;
    pixman_image_t* dst = rowsImage(canvas, y0, y1);
    PixelBox rows{0, y0, canvas.width(), y1};
    for (const DrawCommand& cmd : list.commands) playCommand(cmd, dst, y0, rows);
    pixman_image_unref(dst);
}

void playList(const DrawList& list, Canvas& canvas, int threads) {
    if (list.commands.empty()) return;
    inBands(threads, 0, canvas.height(), static_cast<long long>(canvas.width()) * canvas.height(),
            [&](int y0, int y1) { playBand(list, canvas, y0, y1); });
}

void playRegion(const DrawList& list, Canvas& canvas, int threads, const DamageRegion& region,
                std::uint32_t background) {
    if (region.empty() || canvas.width() <= 0 || canvas.height() <= 0) return;
    int top = canvas.height(), bottom = 0;
    for (const PixelBox& b : region.boxes()) {
        top = std::min(top, b.y0);
        bottom = std::max(bottom, b.y1);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, canvas.height());
    if (top >= bottom) return;
    const pixman_color_t fill = color16(background);
    inBands(threads, top, bottom, region.area(), [&](int y0, int y1) {
        if (y0 >= y1) return;
        pixman_image_t* dst = rowsImage(canvas, y0, y1);
        for (const PixelBox& box : region.boxes()) {
            PixelBox part = box.intersected({0, y0, canvas.width(), y1});
            if (part.empty()) continue;
            pixman_box32_t rows{part.x0, part.y0 - y0, part.x1, part.y1 - y0};
            pixman_image_fill_boxes(PIXMAN_OP_SRC, dst, &fill, 1, &rows);
            for (const DrawCommand& cmd : list.commands)
                if (cmd.x0 < part.x1 && part.x0 < cmd.x1 && cmd.y0 < part.y1 && part.y0 < cmd.y1)
                    playCommand(cmd, dst, y0, part);
        }
        pixman_image_unref(dst);
    });
}

}  // namespace engine
