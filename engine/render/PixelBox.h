/*
 * Box arithmetic for pixel regions, in which any box without positive width and height counts as
 * empty.
 */
#pragma once
// A half-open box of pixels (or texels): [x0, x1) x [y0, y1), origin at the top-left.
#include <algorithm>

namespace engine {

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    // Widened before multiplying, so a large box does not overflow int.
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool contains(const PixelBox& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
    // Boxes that only share an edge do not meet: [0, 10) and [10, 20) have no common pixel.
    bool intersects(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelBox united(const PixelBox& o) const {
        // An empty box must not take part in the min and max: a default box joined with {10, 10,
        // 20, 20} would stretch the result to {0, 0, 20, 20}.
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    PixelBox intersected(const PixelBox& o) const {
        PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
        // Boxes that miss each other give the all-zero box, so such results compare equal.
        return r.empty() ? PixelBox{} : r;
    }
    bool operator==(const PixelBox&) const = default;
};

}  // namespace engine
