#pragma once
// The part of a frame that must be drawn again: a few pixel boxes within the canvas.
// Boxes that lie close together are merged, so a cloud of small changes (a particle
// spray) becomes a handful of boxes, and a region covering most of the frame becomes the
// whole frame. Boxes may overlap: drawing a pixel twice gives the same pixel.
#include <cstddef>
#include <span>
#include <vector>

namespace engine {

// Half-open pixel box [x0, x1) x [y0, y1), origin at the canvas's top-left.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool contains(const PixelBox& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
    PixelBox united(const PixelBox& o) const;
    PixelBox intersected(const PixelBox& o) const;
    bool operator==(const PixelBox&) const = default;
};

class DamageRegion {
public:
    // Nothing damaged on a canvas of width x height.
    void reset(int width, int height);
    // Adds a box (clipped to the canvas).
    void add(PixelBox box);
    // The whole canvas.
    void addAll();

    bool empty() const { return boxes_.empty(); }
    bool whole() const { return whole_; }
    std::span<const PixelBox> boxes() const { return boxes_; }
    // Pixels covered, counting overlaps once per box.
    long long area() const;
    int width() const { return width_; }
    int height() const { return height_; }

    // More boxes than this are merged pairwise, the cheapest pair first.
    static constexpr std::size_t kMaxBoxes = 16;

private:
    void mergeCheapestPair();

    std::vector<PixelBox> boxes_;
    int width_ = 0, height_ = 0;
    bool whole_ = false;
};

}  // namespace engine
