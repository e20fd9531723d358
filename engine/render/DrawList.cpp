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

// A command made ready to composite: its source and its constant coverage, made once and
// used for every box it crosses. Images are not shared across threads.
struct Prepared {
    pixman_image_t* src = nullptr;
    pixman_image_t* mask = nullptr;  // the extra alpha, or null
    pixman_image_t* tint = nullptr;  // the tint as a component-alpha colour, or null

    void release() {
        for (pixman_image_t* i : {src, mask, tint})
            if (i) pixman_image_unref(i);
        src = mask = tint = nullptr;
    }
};

Prepared prepare(const DrawCommand& cmd) {
    Prepared p;
    if (cmd.texture) {
        auto* texels = const_cast<std::uint32_t*>(cmd.texture->pixels()) + std::size_t(cmd.ry) * cmd.texture->stride() + cmd.rx;
        p.src = pixman_image_create_bits(PIXMAN_a8r8g8b8, cmd.rw, cmd.rh, texels, cmd.texture->stride() * 4);
        if (cmd.transformed) {
            pixman_image_set_transform(p.src, &cmd.transform);
            pixman_image_set_filter(p.src, cmd.filter, nullptr, 0);
            pixman_image_set_repeat(p.src, cmd.repeat);
        }
        if (cmd.tinted) {
            // Tint multiplies each channel, which no single blend does: each part is tinted
            // into a scratch image first (premultiplied stays premultiplied), then blended.
            pixman_color_t t{unit16(cmd.tint.r / 255.0f * cmd.alpha), unit16(cmd.tint.g / 255.0f * cmd.alpha),
                             unit16(cmd.tint.b / 255.0f * cmd.alpha), unit16(cmd.alpha)};
            p.tint = pixman_image_create_solid_fill(&t);
            pixman_image_set_component_alpha(p.tint, 1);
        } else if (cmd.alpha < 1) {
            p.mask = solidAlpha(cmd.alpha);
        }
    } else {
        pixman_color_t c = color16(cmd.solid);
        p.src = pixman_image_create_solid_fill(&c);
    }
    return p;
}

// Plays the part of the command inside `clip` (canvas pixels); `dst` holds the canvas rows
// from `bandTop` on.
void composite(const DrawCommand& cmd, const Prepared& p, pixman_image_t* dst, int bandTop, const PixelBox& clip) {
    int bx0 = std::max(cmd.x0, clip.x0), bx1 = std::min(cmd.x1, clip.x1);
    int by0 = std::max(cmd.y0, clip.y0), by1 = std::min(cmd.y1, clip.y1);
    if (bx0 >= bx1 || by0 >= by1) return;
    int w = bx1 - bx0, h = by1 - by0;

    pixman_image_t* src = p.src;
    pixman_image_t* scratch = nullptr;
    int sx = 0, sy = 0;
    if (cmd.texture) {
        if (cmd.transformed) {
            sx = bx0 - cmd.x0; sy = by0 - cmd.y0;
        } else {
            sx = bx0 - cmd.offsetX; sy = by0 - cmd.offsetY;
        }
        if (p.tint) {
            scratch = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
            pixman_image_composite32(PIXMAN_OP_SRC, src, p.tint, scratch, sx, sy, 0, 0, 0, 0, w, h);
            src = scratch;
            sx = sy = 0;
        }
    }

    pixman_image_t* mask = p.mask;
    pixman_image_t* cover = nullptr;
    if (!cmd.triangles.empty()) {
        cover = pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, 0);
        pixman_add_triangles(cover, -bx0, -by0, int(cmd.triangles.size()), cmd.triangles.data());
        if (mask) pixman_image_composite32(PIXMAN_OP_IN, mask, nullptr, cover, 0, 0, 0, 0, 0, 0, w, h);
        mask = cover;
    }

    if (cmd.spans && cmd.triangles.empty()) {
        compositeSpans(cmd, src, mask, dst, sx, sy, bx0, by0, bx1, by1, bandTop);
    } else {
        pixman_image_composite32(cmd.op, src, mask, dst, sx, sy, 0, 0, bx0, by0 - bandTop, w, h);
    }
    if (cover) pixman_image_unref(cover);
    if (scratch) pixman_image_unref(scratch);
}

void playCommand(const DrawCommand& cmd, pixman_image_t* dst, int bandTop, const PixelBox& clip) {
    if (cmd.x0 >= clip.x1 || clip.x0 >= cmd.x1 || cmd.y0 >= clip.y1 || clip.y0 >= cmd.y1) return;
    Prepared p = prepare(cmd);
    composite(cmd, p, dst, bandTop, clip);
    p.release();
}

// The canvas's rows [y0, y1) as an image of their own: nothing outside them can be touched.
pixman_image_t* rowsImage(Canvas& canvas, int y0, int y1) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, canvas.width(), y1 - y0,
                                    canvas.pixels() + std::size_t(y0) * canvas.stride(), canvas.stride() * 4);
}

// Each thread drawing a part of a frame gets at least this many pixels. Measured on the
// synthetic spa scene: below about 120k pixels a thread, waking a worker and splitting
// the commands between bands costs 5 to 50 % more CPU than one thread spends; above it
// the extra is a few percent, for a frame drawn in half the time or less.
constexpr long long kPixelsPerThread = 128 * 1024;
// More bands than threads, so a band full of pictures does not hold the frame up; each
// band sets its commands up again, so not many more.
constexpr int kBandsPerThread = 2;

// Runs rows(y0, y1) over [top, bottom) in bands across the pool, or at once without one.
template <class Rows>
void inBands(int threads, int top, int bottom, long long pixels, const Rows& rows) {
    int wanted = int(std::min<long long>(threads, pixels / kPixelsPerThread));
    ThreadPool* pool = wanted > 1 ? ThreadPool::shared() : nullptr;
    int used = pool ? std::min(wanted, pool->size()) : 1;
    int bands = std::min(used * kBandsPerThread, (bottom - top) / 16);
    if (used < 2 || bands < 2) {
        rows(top, bottom);
        return;
    }
    int step = (bottom - top + bands - 1) / bands;
    pool->run(bands, [&](int i) { rows(top + i * step, std::min(bottom, top + (i + 1) * step)); }, used - 1);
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

namespace {

bool crosses(const DrawCommand& cmd, const PixelBox& box) {
    return cmd.x0 < box.x1 && box.x0 < cmd.x1 && cmd.y0 < box.y1 && box.y0 < cmd.y1;
}

// Whether the command replaces every pixel of `box`, whatever was there: then nothing
// drawn before it (the background included) shows there.
bool replaces(const DrawCommand& cmd, const PixelBox& box) {
    if (cmd.op != PIXMAN_OP_SRC || !cmd.triangles.empty() || cmd.spans) return false;
    if (cmd.texture && cmd.transformed && cmd.repeat != PIXMAN_REPEAT_PAD) return false;
    return cmd.x0 <= box.x0 && cmd.y0 <= box.y0 && cmd.x1 >= box.x1 && cmd.y1 >= box.y1;
}

// The first command a box needs: the last one replacing all of it, or 0 (the background
// is filled first then).
std::size_t firstNeeded(const std::vector<DrawCommand>& commands, const PixelBox& box) {
    for (std::size_t i = commands.size(); i-- > 0;)
        if (replaces(commands[i], box)) return i;
    return 0;
}

// A rough price of drawing a box again, in units of one blended pixel: each command
// crossing it costs a setup and its pixels, resampled ones several times a copied one.
constexpr double kCallPrice = 400;
double pixelPrice(const DrawCommand& cmd) {
    double p = cmd.op == PIXMAN_OP_SRC ? 0.4 : 1.0;
    if (cmd.texture && cmd.transformed) p *= 4;
    if (cmd.tinted) p += 1;
    if (!cmd.triangles.empty()) p += 1;
    return p;
}
double price(const std::vector<DrawCommand>& commands, const PixelBox& box) {
    std::size_t first = firstNeeded(commands, box);
    double total = first == 0 ? double(box.area()) * 0.3 : 0;  // the background fill
    for (std::size_t i = first; i < commands.size(); ++i) {
        const DrawCommand& cmd = commands[i];
        if (!crosses(cmd, box)) continue;
        total += kCallPrice + double(box.intersected({cmd.x0, cmd.y0, cmd.x1, cmd.y1}).area()) * pixelPrice(cmd);
    }
    return total;
}

// Joins boxes whose union is cheaper to draw than the two apart: a command crossing both
// is then set up and composited once. Only near neighbours are tried.
void joinWhereCheaper(const std::vector<DrawCommand>& commands, std::vector<PixelBox>& boxes) {
    constexpr long long kMaxWaste = 96 * 96;
    std::vector<double> prices;
    for (const PixelBox& b : boxes) prices.push_back(price(commands, b));
    for (bool joined = true; joined && boxes.size() > 1;) {
        joined = false;
        for (std::size_t i = 0; i < boxes.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < boxes.size() && !joined; ++j) {
                PixelBox u = boxes[i].united(boxes[j]);
                long long waste = u.area() - boxes[i].area() - boxes[j].area() + boxes[i].intersected(boxes[j]).area();
                if (waste > kMaxWaste) continue;
                double pu = price(commands, u);
                if (pu >= prices[i] + prices[j]) continue;
                boxes[i] = u;
                prices[i] = pu;
                boxes.erase(boxes.begin() + std::ptrdiff_t(j));
                prices.erase(prices.begin() + std::ptrdiff_t(j));
                joined = true;
            }
    }
}

}  // namespace

void playRegion(const DrawList& list, Canvas& canvas, int threads, const DamageRegion& region,
                std::uint32_t background, const std::vector<const DrawCommand*>* standIns) {
    if (region.empty() || canvas.width() <= 0 || canvas.height() <= 0) return;
    const auto& commands = list.commands;
    std::vector<PixelBox> boxes;
    const PixelBox frame{0, 0, canvas.width(), canvas.height()};
    for (const PixelBox& b : region.boxes())
        if (PixelBox c = b.intersected(frame); !c.empty()) boxes.push_back(c);
    if (boxes.size() > 1) joinWhereCheaper(commands, boxes);
    int top = canvas.height(), bottom = 0;
    long long area = 0;
    for (const PixelBox& b : boxes) {
        top = std::min(top, b.y0);
        bottom = std::max(bottom, b.y1);
        area += b.area();
    }
    if (top >= bottom) return;
    const pixman_color_t fill = color16(background);
    inBands(threads, top, bottom, area, [&](int y0, int y1) {
        if (y0 >= y1) return;
        pixman_image_t* dst = rowsImage(canvas, y0, y1);
        // Each command is made ready once for the band, the first time a box needs it.
        std::vector<Prepared> prepared(commands.size());
        for (const PixelBox& box : boxes) {
            PixelBox part = box.intersected({0, y0, canvas.width(), y1});
            if (part.empty()) continue;
            std::size_t first = firstNeeded(commands, part);
            if (first == 0 && !(commands.size() > 0 && replaces(commands[0], part))) {
                pixman_box32_t rows{part.x0, part.y0 - y0, part.x1, part.y1 - y0};
                pixman_image_fill_boxes(PIXMAN_OP_SRC, dst, &fill, 1, &rows);
            }
            for (std::size_t i = first; i < commands.size(); ++i) {
                const DrawCommand& cmd = standIns && (*standIns)[i] ? *(*standIns)[i] : commands[i];
                if (!crosses(cmd, part)) continue;
                if (!prepared[i].src) prepared[i] = prepare(cmd);
                composite(cmd, prepared[i], dst, y0, part);
            }
        }
        for (Prepared& p : prepared) p.release();
        pixman_image_unref(dst);
    });
}

}  // namespace engine
