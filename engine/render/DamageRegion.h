#pragma once
// The part of a frame that must be drawn again: a few pixel boxes within the canvas.
// Boxes that lie close together are merged, so a cloud of small changes (a particle
// spray) becomes a handful of boxes, and a region covering most of the frame becomes the
// whole frame. Boxes may overlap: drawing a pixel twice gives the same pixel.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/render/PixelBox.h"

namespace engine {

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
