/*
 * Turns draws in node space into commands appended to a draw list; nothing is rasterised here.
 * Each draw starts from the top of the clip stack, narrows that box to what it covers and returns
 * without a command when nothing would show. Textured draws go through placeTexture, which picks
 * plain copying, scaled sampling or turned sampling, while fills become a whole-pixel box or a fan
 * of triangles. The clip is baked into a command as it is recorded, so pushClip and popClip must
 * bracket the draws they affect.
 */
#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"

namespace engine {
namespace {

constexpr float kEps = 1e-4f;

bool near(float a, float b) { return std::fabs(a - b) < kEps; }

// Pixel coordinates from floats, bounded so that far-off (or broken) geometry cannot
// overflow an int; NaN lands on 0 and is culled with everything else off the canvas.
constexpr float kFar = 1 << 20;
float bounded(float v) { return std::isnan(v) ? 0 : std::clamp(v, -kFar, kFar); }
// Three roundings for three needs: a span from 3.6 to 5.2 becomes 4 to 5 with pixNear, but 3 to 6
// with pixDown and pixUp, which keep partly covered edge pixels.
int pixNear(float v) { return int(std::lround(bounded(v))); }
int pixDown(float v) { return int(std::floor(bounded(v))); }
int pixUp(float v) { return int(std::ceil(bounded(v))); }

bool finite(const Affine& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

pixman_op_t opFor(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive: return PIXMAN_OP_ADD;
        // Scales what is already there by one minus the source alpha, so the source's colour has
        // no effect.
        case BlendMode::Erase: return PIXMAN_OP_OUT_REVERSE;
        case BlendMode::Copy: return PIXMAN_OP_SRC;
        case BlendMode::Normal: break;
    }
    return PIXMAN_OP_OVER;
}

// Canvas -> texel, in pixman's 16.16 form, computed in double. False when the texels per
// pixel or the offsets would not fit (a region shrunk to nothing).
bool inverseFixed(const Affine& m, pixman_transform_t& t) {
    double a = m.a, b = m.b, c = m.c, d = m.d, tx = m.tx, ty = m.ty;
    double det = a * d - b * c;
    // Written as a negated test so that a NaN determinant is refused as well as a tiny one.
    if (!(std::fabs(det) > 1e-9)) return false;
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // For a scale of 2 with tx = 10, det is 4, ia is 0.5 and itx is -20 / 4 = -5, so canvas x = 10
    // samples texel 0.
    double itx = (c * ty - d * tx) / det, ity = (b * tx - a * ty) / det;
    // A signed 16.16 number ends just below 32768; the lower bound leaves headroom.
    for (double v : {ia, ib, ic, id, itx, ity})
        if (!(std::fabs(v) < 30000)) return false;
    t.matrix[0][0] = pixman_double_to_fixed(ia);
    t.matrix[0][1] = pixman_double_to_fixed(ic);
    t.matrix[0][2] = pixman_double_to_fixed(itx);
    t.matrix[1][0] = pixman_double_to_fixed(ib);
    t.matrix[1][1] = pixman_double_to_fixed(id);
    t.matrix[1][2] = pixman_double_to_fixed(ity);
    t.matrix[2][0] = 0;
    t.matrix[2][1] = 0;
    t.matrix[2][2] = pixman_fixed_1;
    return true;
}

// Within pixman's 16.16 range; a polygon reaching that far is off the canvas anyway.
pixman_point_fixed_t fixedPoint(Vec2 p) {
    auto f = [](float v) { return pixman_double_to_fixed(std::isnan(v) ? 0.0 : std::clamp(double(v), -30000.0, 30000.0)); };
    return {f(p.x), f(p.y)};
}

float unitAlpha(float a) { return std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }

std::vector<pixman_triangle_t> fan(std::span<const Vec2> polygon, const Affine& world) {
    std::vector<pixman_triangle_t> out;
    if (polygon.size() < 3) return out;
    // Every triangle shares the first point, so four points give (0, 1, 2) and (0, 2, 3). This
    // fills a convex outline exactly.
    Vec2 p0 = world.apply(polygon[0]);
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
        out.push_back({fixedPoint(p0), fixedPoint(world.apply(polygon[i])), fixedPoint(world.apply(polygon[i + 1]))});
    return out;
}

Rect polygonBounds(std::span<const Vec2> polygon, const Affine& world) {
    // Reads the first point unchecked, so callers turn away polygons of fewer than three points
    // first.
    Vec2 p = world.apply(polygon[0]);
    float x0 = p.x, x1 = p.x, y0 = p.y, y1 = p.y;
    for (auto v : polygon) {
        Vec2 q = world.apply(v);
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

DrawContext::DrawContext(DrawList& list, int width, int height) : list_(list), width_(width), height_(height) {
    // The canvas itself is the bottom clip. popClip never removes it, so clips_.back() is valid in
    // every draw.
    clips_.push_back({0, 0, width, height});
}

Rect DrawContext::clipBounds() const {
    const Clip& c = clips_.back();
    return {float(c.x0), float(c.y0), float(c.x1 - c.x0), float(c.y1 - c.y0)};
}

void DrawContext::pushClip(const Rect& rect, const Affine& world) {
    Rect r = world.applyRect(rect);
    const Clip& top = clips_.back();
    // Round to whole pixels so that a clip edge between two pixels keeps or drops each one whole.
    Clip c{std::max(top.x0, pixNear(r.minX())), std::max(top.y0, pixNear(r.minY())),
           std::min(top.x1, pixNear(r.maxX())), std::min(top.y1, pixNear(r.maxY()))};
    // A rectangle outside the current clip would give a negative size. With a clip of 0 to 100 and
    // a rectangle of 150 to 200, x0 = 150 and x1 = 100 becomes 150: an empty box, and clips nested
    // in it stay empty.
    c.x1 = std::max(c.x1, c.x0);
    c.y1 = std::max(c.y1, c.y0);
    clips_.push_back(c);
}

void DrawContext::popClip() {
    if (clips_.size() > 1) clips_.pop_back();
}

void DrawContext::drawTexture(const Texture& texture, const Affine& world, float alpha) {
    TextureQuad q;
    q.texture = &texture;
    q.source = {0, 0, float(texture.width()), float(texture.height())};
    q.dest = q.source;
    drawTexture(q, world, alpha);
}

namespace {

// Fills in the texture part of a command; false when nothing would show.
bool placeTexture(DrawCommand& cmd, const TextureQuad& q, const Affine& world) {
    // The caller must already have put its clip into cmd's box, since the box is only ever
    // narrowed here. On false the command may be half filled and has to be dropped.
    const Texture& tex = *q.texture;
    float sw = q.source.size.width, sh = q.source.size.height;
    // A NaN source size fails these tests. A NaN destination size passes them and is stopped by
    // finite() below. Negative destination sizes are let through.
    if (!(sw > 0) || !(sh > 0) || !(q.dest.size.width != 0) || !(q.dest.size.height != 0)) return false;
    int rx = pixNear(q.source.origin.x), ry = pixNear(q.source.origin.y);
    // A rotated frame lies on its side in the texture: an upright 30 x 50 frame occupies 50 x 30
    // stored texels, so rw = 50 and rh = 30.
    int rw = pixNear(q.rotated ? sh : sw), rh = pixNear(q.rotated ? sw : sh);
    if (rx < 0 || ry < 0 || rw <= 0 || rh <= 0 || rx + rw > tex.width() || ry + rh > tex.height()) {
        // A frame reaching outside its texture: keep the part that exists.
        int x1 = std::min(rx + rw, tex.width()), y1 = std::min(ry + rh, tex.height());
        // The far edges were taken before the origin moves: rx = -4 with rw = 20 gives x1 = 16,
        // then rx = 0 and rw = 16.
        rx = std::max(rx, 0);
        ry = std::max(ry, 0);
        rw = x1 - rx;
        rh = y1 - ry;
        if (rw <= 0 || rh <= 0) return false;
    }
    cmd.texture = &tex;
    cmd.textureVersion = tex.version();
    cmd.rx = rx; cmd.ry = ry; cmd.rw = rw; cmd.rh = rh;

    // Stored texels -> upright texels (t down) -> node space (y up) -> canvas.
    float W = q.rotated ? float(rh) : float(rw), H = q.rotated ? float(rw) : float(rh);
    // Maps stored (s, t) to upright (t, H - s). For 50 x 30 stored texels H is 50, so stored (0,
    // 0) becomes the bottom-left (0, 50) and stored (50, 0) the top-left (0, 0).
    Affine stored = q.rotated ? Affine{0, -1, 1, 0, 0, H} : Affine::identity();
    const Rect& d = q.dest;
    float kx = d.size.width / W, ky = d.size.height / H;
    // Unflipped, t = 0 lands on maxY and runs downwards. A flip negates the scale and starts from
    // the opposite edge, so the frame still fills the same rectangle.
    Affine upright{q.flipX ? -kx : kx, 0, 0, q.flipY ? ky : -ky, q.flipX ? d.maxX() : d.minX(),
                   q.flipY ? d.minY() : d.maxY()};
    // The rightmost matrix applies first, so this order follows the chain described above.
    Affine m = world * upright * stored;
    if (!finite(m)) return false;
    Rect b = m.applyRect({0, 0, float(rw), float(rh)});

    int x0, y0, x1, y1;
    // Tests the combined matrix, so a frame mirrored on the canvas has a scale of -1 and takes the
    // scaled branch instead.
    if (near(m.b, 0) && near(m.c, 0) && near(m.a, 1) && near(m.d, 1)) {
        // 1:1: snap to whole pixels and copy without any transform.
        cmd.offsetX = pixNear(m.tx);
        cmd.offsetY = pixNear(m.ty);
        x0 = cmd.offsetX; y0 = cmd.offsetY; x1 = x0 + rw; y1 = y0 + rh;
    } else if (near(m.b, 0) && near(m.c, 0)) {
        // Scaled: edge texels repeat up to the rounded box so the edges stay opaque.
        cmd.transformed = true;
        cmd.filter = PIXMAN_FILTER_BILINEAR;
        cmd.repeat = PIXMAN_REPEAT_PAD;
        x0 = pixNear(b.minX()); y0 = pixNear(b.minY());
        x1 = pixNear(b.maxX()); y1 = pixNear(b.maxY());
    } else {
        // Turned: outside the region is transparent, so the filter softens the edges.
        cmd.transformed = true;
        // A frame stored rotated usually comes here even under an upright node, because `stored`
        // swaps the axes and leaves b and c non-zero.
        cmd.filter = PIXMAN_FILTER_BILINEAR;
        cmd.repeat = PIXMAN_REPEAT_NONE;
        cmd.spans = true;
        cmd.corners[0] = m.apply({0, 0});
        cmd.corners[1] = m.apply({float(rw), 0});
        cmd.corners[2] = m.apply({float(rw), float(rh)});
        cmd.corners[3] = m.apply({0, float(rh)});
        // Rounds outwards, unlike the scaled case, so that softened edge pixels are not cut off.
        x0 = pixDown(b.minX()); y0 = pixDown(b.minY());
        x1 = pixUp(b.maxX()); y1 = pixUp(b.maxY());
    }
    cmd.x0 = std::max(cmd.x0, x0); cmd.y0 = std::max(cmd.y0, y0);
    cmd.x1 = std::min(cmd.x1, x1); cmd.y1 = std::min(cmd.y1, y1);
    // Culling comes before the inversion, so the sampling below is anchored to a box that really
    // has pixels.
    if (cmd.x0 >= cmd.x1 || cmd.y0 >= cmd.y1) return false;
    // Sampling is relative to the box's corner, which keeps pixman's fixed-point offsets
    // small however far the region's origin lies (a sprite scaled up from nearly 0).
    return !cmd.transformed || inverseFixed(Affine::translation(float(-cmd.x0), float(-cmd.y0)) * m, cmd.transform);
}

// A quarter turn fails this test although its edges stay straight; fillRect then draws it as a
// polygon.
bool axisAligned(const Affine& m) { return near(m.b, 0) && near(m.c, 0); }

}  // namespace

void DrawContext::drawTexture(const TextureQuad& quad, const Affine& world, float alpha, Color3B tint,
                              BlendMode blend) {
    // A texture that shares the target's pixels is refused, as the draw would read memory it is
    // writing.
    if (!quad.texture || quad.texture->pixels() == list_.target) return;
    alpha = unitAlpha(alpha);
    // Copy replaces what lies beneath, so it changes pixels even at alpha 0 and must still be
    // recorded.
    if (alpha <= 0 && blend != BlendMode::Copy) return;
    DrawCommand cmd;
    const Clip& c = clips_.back();
    cmd.x0 = c.x0; cmd.y0 = c.y0; cmd.x1 = c.x1; cmd.y1 = c.y1;
    if (!placeTexture(cmd, quad, world)) return;
    cmd.alpha = alpha;
    cmd.tinted = !(tint == Color3B{});
    cmd.tint = tint;
    cmd.op = opFor(blend);
    // Opaque, whole-coverage and untinted: copying equals blending and is much cheaper.
    bool fullCover = !cmd.transformed || cmd.repeat == PIXMAN_REPEAT_PAD;
    // Turned regions are left out: their soft edges are partly transparent, and copying those
    // would overwrite the background instead of blending with it.
    if (blend == BlendMode::Normal && alpha >= 1 && !cmd.tinted && fullCover && quad.texture->isOpaque())
        cmd.op = PIXMAN_OP_SRC;
    // Added only once the command is certain, so culled draws leave nothing in either list.
    list_.textures.emplace_back(const_cast<Texture*>(quad.texture));
    list_.commands.push_back(std::move(cmd));
}

void DrawContext::drawTexturePolygon(const TextureQuad& quad, std::span<const Vec2> polygon, const Affine& world,
                                     float alpha, Color3B tint, BlendMode blend) {
    if (!quad.texture || quad.texture->pixels() == list_.target || polygon.size() < 3) return;
    alpha = unitAlpha(alpha);
    if (alpha <= 0 && blend != BlendMode::Copy) return;
    DrawCommand cmd;
    const Clip& c = clips_.back();
    Rect pb = polygonBounds(polygon, world);
    // The box starts as the polygon's bounds within the clip, and placeTexture then cuts it to the
    // region.
    cmd.x0 = std::max(c.x0, pixDown(pb.minX())); cmd.y0 = std::max(c.y0, pixDown(pb.minY()));
    cmd.x1 = std::min(c.x1, pixUp(pb.maxX())); cmd.y1 = std::min(c.y1, pixUp(pb.maxY()));
    if (!placeTexture(cmd, quad, world)) return;
    // Beyond the region nothing shows, whatever the polygon covers.
    cmd.repeat = cmd.transformed ? PIXMAN_REPEAT_NONE : cmd.repeat;
    cmd.alpha = alpha;
    cmd.tinted = !(tint == Color3B{});
    cmd.tint = tint;
    // There is no switch to plain copying for opaque textures here, since triangles may cover edge
    // pixels only in part.
    cmd.op = opFor(blend);
    cmd.triangles = fan(polygon, world);
    list_.textures.emplace_back(const_cast<Texture*>(quad.texture));
    list_.commands.push_back(std::move(cmd));
}

void DrawContext::fillRect(const Rect& rect, const Affine& world, Color4B color, float alpha, BlendMode blend) {
    if (!axisAligned(world)) {
        Vec2 pts[4] = {{rect.minX(), rect.minY()}, {rect.maxX(), rect.minY()}, {rect.maxX(), rect.maxY()},
                       {rect.minX(), rect.maxY()}};
        // Handed on before alpha is folded into the colour, so fillPolygon applies it just once.
        fillPolygon(pts, world, color, alpha, blend);
        return;
    }
    alpha = unitAlpha(alpha);
    // Folds both alphas into one byte: 200 at 0.5 gives 100. The test for zero follows the
    // rounding, so a colour too faint to reach 1 is dropped too.
    color.a = static_cast<unsigned char>(std::lround(color.a * alpha));
    if (color.a == 0 && blend != BlendMode::Copy) return;
    Rect r = world.applyRect(rect);
    const Clip& c = clips_.back();
    DrawCommand cmd;
    // Rounding to nearest lets neighbours meet cleanly: two rectangles sharing an edge at 10.4
    // both put it at 10, with no gap or double-blended column.
    cmd.x0 = std::max(c.x0, pixNear(r.minX())); cmd.y0 = std::max(c.y0, pixNear(r.minY()));
    cmd.x1 = std::min(c.x1, pixNear(r.maxX())); cmd.y1 = std::min(c.y1, pixNear(r.maxY()));
    if (cmd.x0 >= cmd.x1 || cmd.y0 >= cmd.y1) return;
    cmd.solid = premultiply(color);
    cmd.op = opFor(blend);
    // With full alpha and whole pixels, blending would give the source unchanged, so a copy gives
    // the same result.
    if (blend == BlendMode::Normal && color.a == 255) cmd.op = PIXMAN_OP_SRC;
    list_.commands.push_back(std::move(cmd));
}

void DrawContext::fillPolygon(std::span<const Vec2> polygon, const Affine& world, Color4B color, float alpha,
                              BlendMode blend) {
    if (polygon.size() < 3) return;
    alpha = unitAlpha(alpha);
    color.a = static_cast<unsigned char>(std::lround(color.a * alpha));
    if (color.a == 0 && blend != BlendMode::Copy) return;
    Rect pb = polygonBounds(polygon, world);
    const Clip& c = clips_.back();
    DrawCommand cmd;
    // Rounded outwards because the box only bounds the work; the triangles decide how much of each
    // pixel is covered.
    cmd.x0 = std::max(c.x0, pixDown(pb.minX())); cmd.y0 = std::max(c.y0, pixDown(pb.minY()));
    cmd.x1 = std::min(c.x1, pixUp(pb.maxX())); cmd.y1 = std::min(c.y1, pixUp(pb.maxY()));
    if (cmd.x0 >= cmd.x1 || cmd.y0 >= cmd.y1) return;
    cmd.solid = premultiply(color);
    cmd.op = opFor(blend);
    cmd.triangles = fan(polygon, world);
    list_.commands.push_back(std::move(cmd));
}

}  // namespace engine
