#pragma once
// Antialiased filled shapes and text on a canvas, in the game's coordinates: points from the
// picture's bottom-left corner, y upwards. Shapes are drawn over what is there (source over);
// erase() cuts a shape out.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Canvas.h"

namespace engine::standin {

class Pen {
public:
    explicit Pen(Canvas& canvas) : canvas_(canvas) {}

    int width() const { return canvas_.width(); }
    int height() const { return canvas_.height(); }

    // A convex polygon.
    void polygon(const std::vector<Vec2>& points, Color4B colour);
    void ellipse(Vec2 centre, float rx, float ry, Color4B colour);
    void disc(Vec2 centre, float r, Color4B colour) { ellipse(centre, r, r, colour); }
    void ring(Vec2 centre, float r, float thickness, Color4B colour);
    void rect(Rect r, float cornerRadius, Color4B colour);
    // A polyline of the given width with round ends and joints.
    void line(const std::vector<Vec2>& points, float width, Color4B colour);
    // Top colour at the top row, bottom colour at the bottom row.
    void verticalGradient(Color4B top, Color4B bottom);
    // Make the shape's pixels transparent.
    void eraseEllipse(Vec2 centre, float rx, float ry);
    void erasePolygon(const std::vector<Vec2>& points);
    void eraseRect(Rect r, float cornerRadius);

    // Text centred on `centre`, wrapped to `boxWidth` (0: one line); the height it took, 0
    // when there is no font. Bold picks the heavier face.
    float text(const std::string& words, Vec2 centre, float size, Color4B colour, float boxWidth = 0, bool bold = false);

private:
    void fill(const std::vector<Vec2>& points, Color4B colour, pixman_op_t op);

    Canvas& canvas_;
};

// Lighter (amount > 0, towards white) or darker (amount < 0, towards black); alpha kept.
Color4B shade(Color4B c, float amount);
// Black or white, whichever reads better on `c`.
Color4B inkOn(Color4B c);

}  // namespace engine::standin
