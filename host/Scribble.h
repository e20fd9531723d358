#pragma once
// The brush painter: applies a brush picture to a canvas at a point, erasing the canvas
// or painting a picture into it. The pixel rules below work on plain pixel views.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "host/PixelView.h"

namespace engine {
class Node;
class Sprite;
class Texture;
}  // namespace engine

namespace host {

namespace scribble {

// Full coverage: brush alpha 255 times opacity 255.
constexpr int kFull = 255 * 255;

// One application of the brush, in canvas pixels (origin top-left, y down).
struct Stamp {
    ConstPixelView brush;  // only its alpha is used
    float centreX = 0, centreY = 0;
    float width = 0, height = 0;  // the brush picture's size times its scale
    int opacity = 255;            // 0..255
};

// The picture being painted in, placed over the canvas: canvas pixel (x, y) shows picture
// pixel (x + dx, y + dy); outside the picture it is transparent.
struct Picture {
    ConstPixelView view;
    int dx = 0, dy = 0;
    std::uint32_t at(int x, int y) const {
        x += dx;
        y += dy;
        if (x < 0 || y < 0 || x >= view.width || y >= view.height || !view.pixels) return 0;
        return view.at(x, y);
    }
};

// The canvas pixels whose centres the stamp covers, clipped to the canvas.
PixelRect stampRect(const Stamp& stamp, int canvasWidth, int canvasHeight);

// One pixel losing `coverage` (0..kFull) of itself. Truncating keeps every pass with any
// coverage at all removing at least one step, so repeated passes end at exactly 0.
std::uint32_t eraseBy(std::uint32_t pixel, int coverage);
// One pixel moved `coverage` of the way toward `to`, rounded toward `to`, so repeated
// passes arrive at `to` exactly and never overshoot it.
std::uint32_t mixToward(std::uint32_t from, std::uint32_t to, int coverage);

// Destination-out by brush alpha times opacity.
void erase(PixelView canvas, const Stamp& stamp);
// The stamp's whole rectangle made transparent, whatever the brush's alpha.
void clearRect(PixelView canvas, const Stamp& stamp);
// Each covered pixel moved toward the picture's by brush alpha times opacity.
void paintToward(PixelView canvas, const Picture& picture, const Stamp& stamp);
// Within one stroke: each covered pixel shows `saved` (the canvas when the stroke began)
// mixed toward the picture by the strongest coverage it has had in this stroke, kept in
// `reach` (one entry per canvas pixel, row-major by canvas width). Passing over a spot
// again in the same stroke never goes beyond the stroke's strength.
void paintBlended(PixelView canvas, ConstPixelView saved, const Picture& picture, std::uint16_t* reach,
                  const Stamp& stamp);

struct Point {
    float x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
// Stamp centres from `from` (excluded: it was stamped by the previous paint) to `to`
// (included), no more than `spacing` apart, so a fast drag leaves no holes.
std::vector<Point> strokeCentres(Point from, Point to, float spacing);

}  // namespace scribble

class EnhancedRenderTexture;

// What the painter does under the brush.
enum ScribbleBrushType {
    eScribbleBrushTypeEaser,  // erase the canvas
    eScribbleBrushTypeBrush,  // paint the picture in
};

// Source and destination factors of a blend record. Zero and zero leaves nothing of either:
// the brush's whole rectangle is cleared. Other records keep the brush type's own rule.
enum class BlendFactor { Zero, One, SrcColor, OneMinusSrcColor, SrcAlpha, OneMinusSrcAlpha, DstColor, OneMinusDstColor,
                         DstAlpha, OneMinusDstAlpha };
struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    bool operator==(const BlendFunc&) const = default;
};

// One painter serves one stroke (made at touch began, dropped at touch ended) or a single
// stamp. It may paint several canvases in the same stroke; each keeps its own last point
// and, for blended painting, its own saved content.
class Scribble : public engine::Ref {
public:
    // The brush is a sprite whose picture's alpha shapes the stamp; its opacity and scale are
    // read at each paint. The painter holds it while it lives.
    static engine::Ptr<Scribble> create(const engine::Ptr<engine::Node>& brush);

    // Also drops a blend record given earlier.
    void setBrushType(ScribbleBrushType type, bool blending = false);
    void setBlendFunc(BlendFunc blend);
    // Keeps the canvas's present content as the base that blended painting mixes with.
    void saveCanvasTexture(EnhancedRenderTexture* canvas);
    // Applies the brush centred on `worldPoint`, mapped through the canvas node's whole
    // transform, and along the way from this canvas's previous point so no holes are left.
    // `picture` lies over the canvas, centred on it (the same size in use); the Easer does
    // not need it.
    void paint(engine::Sprite* picture, EnhancedRenderTexture* canvas, engine::Vec2 worldPoint);

    ScribbleBrushType brushType() const { return type_; }
    bool isBlending() const { return blending_; }
    engine::Node* brush() const { return brush_.get(); }

    // An upright copy, or a direct view, of what a sprite shows, at its content size.
    class SpritePixels {
    public:
        // Empty when the sprite has no texture.
        ConstPixelView get(const engine::Sprite& sprite);

    private:
        engine::Ptr<engine::Texture> texture_;
        std::uint64_t version_ = 0;
        engine::Rect rect_;
        bool rotated_ = false, flipX_ = false, flipY_ = false;
        engine::Vec2 offset_;
        engine::Size size_;
        std::vector<std::uint32_t> copy_;
        ConstPixelView view_;
    };

protected:
    explicit Scribble(const engine::Ptr<engine::Node>& brush);
    ~Scribble() override;

private:
    struct CanvasStroke;
    CanvasStroke& strokeFor(EnhancedRenderTexture* canvas);
    void save(CanvasStroke& stroke, EnhancedRenderTexture* canvas);
    // Once per painter and kind of problem, so a stroke does not flood the log.
    void warnOnce(int kind, const char* text);

    engine::Ptr<engine::Node> brush_;
    ScribbleBrushType type_ = eScribbleBrushTypeEaser;
    bool blending_ = false;
    std::optional<BlendFunc> blend_;
    SpritePixels brushPixels_, picturePixels_;
    std::vector<CanvasStroke> strokes_;
    unsigned warned_ = 0;
};

}  // namespace host
