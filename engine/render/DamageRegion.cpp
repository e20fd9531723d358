#include "engine/render/DamageRegion.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// Two boxes become one when their union draws few pixels that neither needs: up to a
// quarter of their own area more, plus a small allowance so near neighbours always join.
constexpr long long kAllowance = 32 * 32;
// Past this share of the canvas, drawing it all costs no more than drawing the pieces.
constexpr long long kWholeNumerator = 7, kWholeDenominator = 10;

long long waste(const PixelBox& a, const PixelBox& b) {
    return a.united(b).area() - (a.area() + b.area() - a.intersected(b).area());
}

bool worthMerging(const PixelBox& a, const PixelBox& b) {
    return waste(a, b) <= (a.area() + b.area()) / 4 + kAllowance;
}

}  // namespace

void DamageRegion::reset(int width, int height) {
    boxes_.clear();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    whole_ = false;
}

void DamageRegion::addAll() {
    boxes_.clear();
    whole_ = width_ > 0 && height_ > 0;
    if (whole_) boxes_.push_back({0, 0, width_, height_});
}

void DamageRegion::add(PixelBox box) {
    if (whole_) return;
    box = box.intersected({0, 0, width_, height_});
    if (box.empty()) return;
    // Fold in every box it swallows or sits close to; a grown box may reach further ones.
    for (std::size_t i = 0; i < boxes_.size();) {
        const PixelBox& e = boxes_[i];
        if (e.contains(box)) return;
        if (box.contains(e) || worthMerging(e, box)) {
            box = box.united(e);
            boxes_[i] = boxes_.back();
            boxes_.pop_back();
            i = 0;
            continue;
        }
        ++i;
    }
    boxes_.push_back(box);
    while (boxes_.size() > kMaxBoxes) mergeCheapestPair();
    if (area() * kWholeDenominator >= static_cast<long long>(width_) * height_ * kWholeNumerator) addAll();
}

void DamageRegion::mergeCheapestPair() {
    std::size_t bi = 0, bj = 1;
    long long best = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        for (std::size_t j = i + 1; j < boxes_.size(); ++j) {
            long long w = waste(boxes_[i], boxes_[j]);
            if (w < best) {
                best = w;
                bi = i;
                bj = j;
            }
        }
    boxes_[bi] = boxes_[bi].united(boxes_[bj]);
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(bj));
}

long long DamageRegion::area() const {
    long long a = 0;
    for (const PixelBox& b : boxes_) a += b.area();
    return a;
}

}  // namespace engine
