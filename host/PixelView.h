#pragma once
// A borrowed window onto premultiplied 8-bit ARGB pixels (0xAARRGGBB), rows top to bottom,
// and the alpha census the canvas keeps of them. The painter's pixel rules work on views
// so they run the same on a canvas, a texture or a test's small array.
#include <array>
#include <cstdint>

namespace host {

struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // in pixels

    bool empty() const { return !pixels || width <= 0 || height <= 0; }
    std::uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
    std::uint32_t& at(int x, int y) const { return row(y)[x]; }
};

// Read-only counterpart, for pictures and brushes.
struct ConstPixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // in pixels

    ConstPixelView() = default;
    ConstPixelView(const std::uint32_t* p, int w, int h, int s) : pixels(p), width(w), height(h), stride(s) {}
    ConstPixelView(const PixelView& v) : pixels(v.pixels), width(v.width), height(v.height), stride(v.stride) {}

    bool empty() const { return !pixels || width <= 0 || height <= 0; }
    const std::uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
    std::uint32_t at(int x, int y) const { return row(y)[x]; }
};

// Pixel rectangle, half-open: [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    PixelRect clippedTo(int width, int height) const {
        PixelRect r{x0 < 0 ? 0 : x0, y0 < 0 ? 0 : y0, x1 > width ? width : x1, y1 > height ? height : y1};
        if (r.empty()) return {};
        return r;
    }
    bool operator==(const PixelRect&) const = default;
};

inline std::uint8_t alphaOf(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 24); }

// How many pixels carry each alpha value. Any share "alpha below t" is then a sum over at
// most 256 bins, whatever the canvas size, and a paint keeps it exact by taking its
// rectangle out before writing and putting it back after.
class AlphaCensus {
public:
    void recount(ConstPixelView v) {
        counts_.fill(0);
        total_ = 0;
        add(v, {0, 0, v.width, v.height});
    }
    void add(ConstPixelView v, PixelRect r) { tally(v, r, +1); }
    void remove(ConstPixelView v, PixelRect r) { tally(v, r, -1); }

    long long total() const { return total_; }
    long long count(int alpha) const { return counts_[alpha]; }
    // Pixels whose alpha, on the 0..1 scale, is below `threshold`.
    long long countBelow(float threshold) const {
        long long n = 0;
        for (int a = 0; a < 256 && a < threshold * 255.0f; ++a) n += counts_[a];
        return n;
    }
    // An empty canvas has nothing opaque: it reads as fully transparent.
    double shareBelow(float threshold) const {
        return total_ > 0 ? static_cast<double>(countBelow(threshold)) / static_cast<double>(total_) : 1.0;
    }

private:
    void tally(ConstPixelView v, PixelRect r, int sign) {
        r = r.clippedTo(v.width, v.height);
        if (r.empty() || !v.pixels) return;
        for (int y = r.y0; y < r.y1; ++y) {
            const std::uint32_t* p = v.row(y);
            for (int x = r.x0; x < r.x1; ++x) counts_[alphaOf(p[x])] += sign;
        }
        total_ += sign * r.area();
    }

    std::array<long long, 256> counts_{};
    long long total_ = 0;
};

}  // namespace host
