/*
 * Stamps a brush's alpha onto canvas pixels, to erase the canvas, clear a rectangle of it or bring
 * a picture into it. paint drives the rest: it reads the brush and picture through SpritePixels,
 * maps the world point to canvas pixels, and lets strokeCentres fill the way from the canvas's
 * last point. Each centre becomes a Stamp for one of four pixel operations, three of which walk
 * their pixels through forEachCovered. A CanvasStroke per canvas carries the last centre from one
 * paint to the next and, for blended painting, a saved base with the coverage each pixel has
 * reached.
 */
#include "host/Scribble.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "host/EnhancedRenderTexture.h"

namespace host {

namespace scribble {

namespace {

// A stamp's rectangle with, for each of its columns and rows, the brush texel it shows.
struct Footprint {
    PixelRect rect;
    // Indexed from the rectangle's corner: canvas column x uses column[x - rect.x0].
    std::vector<int> column, row;
};

// Nearest texel: a brush of any scale is sampled at canvas pixel centres.
Footprint footprint(const Stamp& s, int canvasWidth, int canvasHeight) {
    Footprint f;
    f.rect = stampRect(s, canvasWidth, canvasHeight);
    // An empty brush would leave the clamp below with an upper bound of -1, so it gets an empty
    // rectangle instead.
    if (f.rect.empty() || s.brush.empty()) {
        f.rect = {};
        return f;
    }
    float left = s.centreX - s.width / 2, top = s.centreY - s.height / 2;
    auto texel = [](int i, float origin, float extent, int texels) {
        int t = static_cast<int>(std::floor((i + 0.5f - origin) / extent * texels));
        // Rounding at an edge could land just outside the brush, hence the clamp. With 4 texels
        // over 8 pixels from left = 10, pixel 13 gives 3.5 / 8 * 4 = 1.75, so texel 1.
        return std::clamp(t, 0, texels - 1);
    };
    f.column.reserve(f.rect.x1 - f.rect.x0);
    for (int x = f.rect.x0; x < f.rect.x1; ++x) f.column.push_back(texel(x, left, s.width, s.brush.width));
    f.row.reserve(f.rect.y1 - f.rect.y0);
    for (int y = f.rect.y0; y < f.rect.y1; ++y) f.row.push_back(texel(y, top, s.height, s.brush.height));
    return f;
}

// Alpha is at shift 24, red at 16, green at 8 and blue at 0.
int channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xff); }

std::uint32_t pack(int a, int r, int g, int b) {
    // Premultiplied colour never exceeds its alpha; per-channel rounding may nudge it over.
    r = std::min(r, a);
    g = std::min(g, a);
    b = std::min(b, a);
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
           static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

int mixChannel(int from, int to, int coverage) {
    // Rounded up in magnitude: any coverage moves at least one step, never past `to`.
    if (from < to) return from + ((to - from) * coverage + kFull - 1) / kFull;
    // From 10 to 7 at coverage 1 this subtracts 65027 / 65025 = 1, giving 9; at full coverage it
    // subtracts exactly 3.
    return from - ((from - to) * coverage + kFull - 1) / kFull;
}

// Calls fn(x, y, coverage) for every covered canvas pixel with non-zero coverage.
template <class Fn>
void forEachCovered(const Stamp& s, int canvasWidth, int canvasHeight, Fn&& fn) {
    if (s.opacity <= 0) return;
    Footprint f = footprint(s, canvasWidth, canvasHeight);
    // With this cap coverage is at most 255 * 255 = 65025, which is kFull and still fits the
    // 16-bit entries of paintBlended's `reach`.
    int opacity = std::min(s.opacity, 255);
    for (int y = f.rect.y0; y < f.rect.y1; ++y) {
        const std::uint32_t* brushRow = s.brush.row(f.row[y - f.rect.y0]);
        for (int x = f.rect.x0; x < f.rect.x1; ++x) {
            int coverage = alphaOf(brushRow[f.column[x - f.rect.x0]]) * opacity;
            if (coverage > 0) fn(x, y, coverage);
        }
    }
}

}  // namespace

PixelRect stampRect(const Stamp& s, int canvasWidth, int canvasHeight) {
    // Written as !(x > 0) so that a NaN size is rejected too.
    if (!(s.width > 0) || !(s.height > 0) || !std::isfinite(s.centreX) || !std::isfinite(s.centreY)) return {};
    // Pixel i is covered when its centre i + 0.5 lies in [left, right).
    auto first = [](float edge) {
        float v = std::ceil(edge - 0.5f);
        // Clamped before the cast, because converting a float outside int's range is undefined.
        return static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f));
    };
    // Both edges use the same rule, so stamps that share an edge neither overlap nor leave a gap.
    // Centre 10 with width 4 gives ceil(7.5) = 8 and ceil(11.5) = 12, so pixels 8 to 11. A stamp
    // narrower than a pixel may cover none.
    PixelRect r{first(s.centreX - s.width / 2), first(s.centreY - s.height / 2), first(s.centreX + s.width / 2),
                first(s.centreY + s.height / 2)};
    return r.clippedTo(canvasWidth, canvasHeight);
}

std::uint32_t eraseBy(std::uint32_t p, int coverage) {
    if (coverage <= 0) return p;
    if (coverage >= kFull) return 0;
    if (p == 0) return 0;
    // Unsigned: the division by a constant becomes a plain multiply and shift.
    unsigned keep = unsigned(kFull - coverage);
    // Division rounds down, so a channel of 1 drops to 0 at any coverage. The largest product, 255
    // * 65025, fits in 32 bits. A channel of 200 at coverage 32640 becomes 200 * 32385 / 65025 =
    // 99.
    auto k = [&](int shift) { return int(((p >> shift) & 0xffu) * keep / unsigned(kFull)); };
    // Scaling every channel by the same factor keeps colour within alpha: no clamp needed.
    return std::uint32_t(k(24)) << 24 | std::uint32_t(k(16)) << 16 | std::uint32_t(k(8)) << 8 | std::uint32_t(k(0));
}

std::uint32_t mixToward(std::uint32_t from, std::uint32_t to, int coverage) {
    if (coverage <= 0) return from;
    if (coverage >= kFull) return to;
    auto m = [&](int shift) { return mixChannel(channel(from, shift), channel(to, shift), coverage); };
    return pack(m(24), m(16), m(8), m(0));
}

void erase(PixelView canvas, const Stamp& s) {
    if (canvas.empty()) return;
    forEachCovered(s, canvas.width, canvas.height,
                   [&](int x, int y, int coverage) { canvas.at(x, y) = eraseBy(canvas.at(x, y), coverage); });
}

void clearRect(PixelView canvas, const Stamp& s) {
    if (canvas.empty()) return;
    // Opacity is not read here, so a stamp of opacity 0 still clears its rectangle.
    PixelRect r = stampRect(s, canvas.width, canvas.height);
    for (int y = r.y0; y < r.y1; ++y) std::fill(canvas.row(y) + r.x0, canvas.row(y) + r.x1, 0u);
}

void paintToward(PixelView canvas, const Picture& picture, const Stamp& s) {
    if (canvas.empty()) return;
    // Each mix starts from the canvas's present pixel, so overlapping stamps build up even within
    // one stroke; paintBlended is the variant that prevents this.
    forEachCovered(s, canvas.width, canvas.height, [&](int x, int y, int coverage) {
        canvas.at(x, y) = mixToward(canvas.at(x, y), picture.at(x, y), coverage);
    });
}

void paintBlended(PixelView canvas, ConstPixelView saved, const Picture& picture, std::uint16_t* reach,
                  const Stamp& s) {
    // `saved` and `reach` are indexed with canvas coordinates, so a base of another size would be
    // read at the wrong places; such a call paints nothing.
    if (canvas.empty() || !reach || saved.width != canvas.width || saved.height != canvas.height) return;
    forEachCovered(s, canvas.width, canvas.height, [&](int x, int y, int coverage) {
        std::uint16_t& r = reach[static_cast<std::ptrdiff_t>(y) * canvas.width + x];
        // Coverages of 20000, 15000 and 30000 in turn leave 20000, 20000 and 30000 in `reach`; the
        // second stamp changes nothing.
        if (coverage <= r) return;
        r = static_cast<std::uint16_t>(coverage);
        // Mixes from `saved` because the canvas pixel may already hold an earlier mix, and
        // starting from that would add the coverages up.
        canvas.at(x, y) = mixToward(saved.at(x, y), picture.at(x, y), coverage);
    });
}

std::vector<Point> strokeCentres(Point from, Point to, float spacing) {
    // A wild jump (a canvas shrunk to almost nothing) must not cost without bound.
    constexpr int kMaxStamps = 4096;
    float dx = to.x - from.x, dy = to.y - from.y;
    float distance = std::hypot(dx, dy);
    // A distance that is not finite gives no usable step count, so just the end point is stamped.
    if (!std::isfinite(distance)) return {to};
    // Keeps the division below away from zero for a very thin brush.
    spacing = std::max(spacing, 0.5f);
    // At least one step, so a point that has not moved is still stamped. Distance 10 with spacing
    // 4 gives ceil(2.5) = 3 steps; at the cap the gaps grow wider than the spacing instead.
    int n = std::clamp(static_cast<int>(std::ceil(distance / spacing)), 1, kMaxStamps);
    std::vector<Point> centres;
    centres.reserve(n);
    for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        // The last centre is `to` itself, so rounding cannot shift the end from which the next
        // paint continues.
        centres.push_back(i == n ? to : Point{from.x + dx * t, from.y + dy * t});
    }
    return centres;
}

}  // namespace scribble

// --- sprite pixels ------------------------------------------------------------------------

ConstPixelView Scribble::SpritePixels::get(const engine::Sprite& sprite) {
    engine::Texture* tex = sprite.getTexture();
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return {};
    engine::Ptr<engine::SpriteFrame> frame = sprite.getSpriteFrame();
    engine::Rect rect = sprite.getTextureRect();
    engine::Vec2 offset = frame->getOffset();
    engine::Size size = frame->getOriginalSize();
    bool rotated = sprite.isTextureRectRotated(), flipX = sprite.isFlippedX(), flipY = sprite.isFlippedY();
    // The cached view holds only while everything that shapes it is unchanged, with the version
    // standing for the texture's pixels. Any new input to the code below must join both this test
    // and the assignments after it.
    if (texture_.get() == tex && version_ == tex->version() && rect_ == rect && rotated_ == rotated &&
        flipX_ == flipX && flipY_ == flipY && offset_ == offset && size_ == size)
        return view_;
    texture_ = tex;
    version_ = tex->version();
    rect_ = rect;
    rotated_ = rotated;
    flipX_ = flipX;
    flipY_ = flipY;
    offset_ = offset;
    size_ = size;
    copy_.clear();
    // Reset before the early return below, so a sprite with an empty box is cached as an empty
    // view.
    view_ = {};

    // The stored region, clipped to the texture as drawing does.
    int uw = int(std::lround(rect.size.width)), uh = int(std::lround(rect.size.height));  // upright
    int rx = int(std::lround(rect.origin.x)), ry = int(std::lround(rect.origin.y));
    // A rotated region lies on its side: an upright 30 x 20 picture is stored 20 wide and 30 high.
    int sw = rotated ? uh : uw, sh = rotated ? uw : uh;                                   // stored
    int W = int(std::lround(size.width)), H = int(std::lround(size.height));
    if (uw <= 0 || uh <= 0 || W <= 0 || H <= 0) return view_;
    bool inside = rx >= 0 && ry >= 0 && rx + sw <= tex->width() && ry + sh <= tex->height();
    // An upright region that fills its whole box needs no copy: the view points straight into the
    // texture, with rows the texture's stride apart.
    if (inside && !rotated && !flipX && !flipY && uw == W && uh == H && offset == engine::Vec2{}) {
        view_ = {tex->pixels() + std::ptrdiff_t(ry) * tex->stride() + rx, W, H, tex->stride()};
        return view_;
    }

    // A trimmed region sits in the picture's box moved by the frame offset (y up).
    copy_.assign(std::size_t(W) * std::size_t(H), 0u);
    // With W = 100, uw = 60 and offset.x = 5, left is 20 + 5 = 25. With H = 100, uh = 40 and
    // offset.y = 10, the region starts 40 above the bottom, so top is 100 - 40 - 40 = 20.
    int left = int(std::lround((W - uw) / 2.0f + offset.x));
    int top = H - int(std::lround((H - uh) / 2.0f + offset.y)) - uh;
    const std::uint32_t* texels = tex->pixels();
    for (int v = 0; v < uh; ++v) {
        int by = top + v;
        if (by < 0 || by >= H) continue;
        for (int u = 0; u < uw; ++u) {
            int bx = left + u;
            if (bx < 0 || bx >= W) continue;
            // Frame sheets store a turned region clockwise: upright (u, v) is stored at
            // (height - 1 - v, u) of the region.
            int tx = rotated ? rx + uh - 1 - v : rx + u, ty = rotated ? ry + u : ry + v;
            if (tx < 0 || ty < 0 || tx >= tex->width() || ty >= tex->height()) continue;
            copy_[std::size_t(by) * W + bx] = texels[std::ptrdiff_t(ty) * tex->stride() + tx];
        }
    }
    // Flipping mirrors the whole picture box.
    if (flipX)
        for (int y = 0; y < H; ++y) std::reverse(copy_.begin() + std::ptrdiff_t(y) * W, copy_.begin() + std::ptrdiff_t(y + 1) * W);
    // Rows are swapped from both ends inward; with an odd height the middle row stays put.
    if (flipY)
        for (int y = 0; y < H / 2; ++y)
            std::swap_ranges(copy_.begin() + std::ptrdiff_t(y) * W, copy_.begin() + std::ptrdiff_t(y + 1) * W,
                             copy_.begin() + std::ptrdiff_t(H - 1 - y) * W);
    // Points into copy_, so the view holds only until a later get rebuilds it.
    view_ = {copy_.data(), W, H, W};
    return view_;
}

// --- painter ------------------------------------------------------------------------------

struct Scribble::CanvasStroke {
    // Weak, so the painter does not keep a canvas alive; strokeFor drops records whose canvas has
    // gone.
    engine::Weak<EnhancedRenderTexture> canvas;
    std::optional<scribble::Point> last;  // previous stamp centre, canvas pixels
    // Blended painting's base and how far each pixel has been taken toward the picture.
    bool saved = false;
    int width = 0, height = 0;
    std::uint64_t version = 0;  // the canvas's version as this painter last left it
    // Packed at `width` pixels per row, whatever the canvas's own stride.
    std::vector<std::uint32_t> base;
    std::vector<std::uint16_t> reach;
};

Scribble::Scribble(const engine::Ptr<engine::Node>& brush) : brush_(brush) {}
// Defined here because destroying strokes_ needs the complete CanvasStroke.
Scribble::~Scribble() = default;

engine::Ptr<Scribble> Scribble::create(const engine::Ptr<engine::Node>& brush) {
    return engine::Ptr<Scribble>(new Scribble(brush));
}

void Scribble::setBrushType(ScribbleBrushType type, bool blending) {
    type_ = type;
    blending_ = blending;
    blend_.reset();
}

// Call this after setBrushType, which resets the record.
void Scribble::setBlendFunc(BlendFunc blend) { blend_ = blend; }

void Scribble::warnOnce(int kind, const char* text) {
    // One bit per kind, so `kind` must stay below the number of bits in unsigned.
    if (warned_ & (1u << kind)) return;
    warned_ |= 1u << kind;
    engine::log::write(std::string("Scribble: ") + text);
}

// The reference points into strokes_, so it holds only until the next call, which may erase or
// append records.
Scribble::CanvasStroke& Scribble::strokeFor(EnhancedRenderTexture* canvas) {
    std::erase_if(strokes_, [](const CanvasStroke& s) { return s.canvas.expired(); });
    for (CanvasStroke& s : strokes_)
        if (s.canvas.get() == canvas) return s;
    strokes_.push_back({});
    strokes_.back().canvas = canvas;
    return strokes_.back();
}

void Scribble::save(CanvasStroke& stroke, EnhancedRenderTexture* canvas) {
    PixelView v = canvas->pixelView();
    stroke.saved = true;
    stroke.width = v.width;
    stroke.height = v.height;
    stroke.base.resize(std::size_t(v.width) * std::size_t(v.height));
    for (int y = 0; y < v.height; ++y)
        std::memcpy(stroke.base.data() + std::size_t(y) * v.width, v.row(y), std::size_t(v.width) * 4);
    // The base equals what the canvas shows, so no pixel has yet been taken toward the picture.
    stroke.reach.assign(stroke.base.size(), 0);
    stroke.version = canvas->getTexture()->version();
}

void Scribble::saveCanvasTexture(EnhancedRenderTexture* canvas) {
    if (!canvas) {
        warnOnce(0, "no canvas to save; nothing saved");
        return;
    }
    // The last point is left alone, so saving in mid-stroke does not break the line.
    save(strokeFor(canvas), canvas);
}

void Scribble::paint(engine::Sprite* picture, EnhancedRenderTexture* canvas, engine::Vec2 worldPoint) {
    if (!canvas) {
        warnOnce(1, "no canvas to paint; nothing painted");
        return;
    }
    auto* brush = dynamic_cast<engine::Sprite*>(brush_.get());
    ConstPixelView brushView = brush ? brushPixels_.get(*brush) : ConstPixelView{};
    // A brush that is not a sprite gives an empty view. A non-empty view implies both a sprite and
    // a texture, so the second test can dereference them.
    if (brushView.empty() || brush->getTexture()->isPlaceholder()) {
        warnOnce(2, "the brush has no picture; nothing painted");
        return;
    }
    // Takes precedence over the brush type, and needs no picture.
    bool clearing = blend_ && blend_->src == BlendFactor::Zero && blend_->dst == BlendFactor::Zero;
    bool painting = !clearing && type_ == eScribbleBrushTypeBrush;
    ConstPixelView pictureView;
    if (painting) {
        // The picture has its own SpritePixels; a shared one could rebuild the copy that brushView
        // points into.
        pictureView = picture ? picturePixels_.get(*picture) : ConstPixelView{};
        if (pictureView.empty()) {
            warnOnce(3, "no picture to paint in; nothing painted");
            return;
        }
    }

    // World point -> canvas node space (y up, points) -> canvas pixels (y down).
    engine::Affine toWorld = canvas->nodeToWorldTransform();
    engine::Size content = canvas->getContentSize();
    // A zero determinant means the transform cannot be inverted to map the point, and a zero
    // content size would be divided by below.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0 || !(content.width > 0) || !(content.height > 0)) {
        warnOnce(4, "the canvas has no area on screen; nothing painted");
        return;
    }
    engine::Vec2 local = canvas->convertToNodeSpace(worldPoint);
    PixelView target = canvas->pixelView();
    // Pixels per point. Content of 100 x 50 on a 200 x 100 target gives 2 and 2, so local (10, 40)
    // becomes pixel (20, (50 - 40) * 2 = 20).
    float kx = target.width / content.width, ky = target.height / content.height;
    scribble::Point centre{local.x * kx, (content.height - local.y) * ky};
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) return;

    // The brush picture's size times its scale, in canvas pixels.
    engine::Size brushSize = brush->getContentSize();
    // A mirrored brush has a negative scale, which stampRect would otherwise reject as an empty
    // size.
    float width = brushSize.width * std::fabs(brush->getScaleX()) * kx;
    float height = brushSize.height * std::fabs(brush->getScaleY()) * ky;
    int opacity = brush->getOpacity();

    CanvasStroke& stroke = strokeFor(canvas);
    // The first paint on a canvas stamps once. Later ones fill in at half the brush's shorter
    // side: a 20 x 12 brush asks for a spacing of 6.
    std::vector<scribble::Point> centres =
        stroke.last ? scribble::strokeCentres(*stroke.last, centre, std::min(width, height) / 2)
                    : std::vector<scribble::Point>{centre};
    // Set even when the stamps miss the canvas, so a stroke that leaves and returns comes back in
    // along its path.
    stroke.last = centre;

    bool blended = painting && blending_;
    if (blended && (!stroke.saved || stroke.version != canvas->getTexture()->version() ||
                    stroke.width != target.width || stroke.height != target.height)) {
        // No base saved for this canvas, or someone else has written it since: start the
        // stroke's base from what it shows now.
        save(stroke, canvas);
    }
    // A picture 100 wide over a canvas 80 wide gives dx = 10, so canvas column 0 shows picture
    // column 10. At 60 wide dx is -10, and columns 0 to 9 count as transparent.
    scribble::Picture source{pictureView, (pictureView.width - target.width) / 2,
                             (pictureView.height - target.height) / 2};
    // Taken after save, which may move the vector's storage.
    ConstPixelView base{stroke.base.data(), stroke.width, stroke.height, stroke.width};

    for (scribble::Point c : centres) {
        scribble::Stamp stamp{brushView, c.x, c.y, width, height, opacity};
        PixelRect rect = scribble::stampRect(stamp, target.width, target.height);
        if (rect.empty()) continue;
        canvas->beginPaint(rect);
        if (clearing)
            scribble::clearRect(target, stamp);
        else if (!painting)
            scribble::erase(target, stamp);
        else if (blended)
            scribble::paintBlended(target, base, source, stroke.reach.data(), stamp);
        else
            scribble::paintToward(target, source, stamp);
        canvas->endPaint(rect);
    }
    // Noted after the last stamp, so the painter's own changes do not make the next blended paint
    // start a new base.
    stroke.version = canvas->getTexture()->version();
}

}  // namespace host
