#include "engine/render/DrawListDiff.h"

#include <algorithm>

namespace engine {
namespace {

PixelBox boxOf(const DrawCommand& cmd) { return {cmd.x0, cmd.y0, cmd.x1, cmd.y1}; }

}  // namespace

// Sorting by key and then by position keeps commands with the same key in recording order, which
// find relies on.
void DrawListDiff::index(const std::vector<DrawCommand>& commands, int from, int to, Keyed& out) {
    out.clear();
    for (int i = from; i < to; ++i) out.emplace_back(drawingKey(commands[std::size_t(i)]), i);
    std::sort(out.begin(), out.end());
}

int DrawListDiff::find(const Keyed& keys, const std::vector<DrawCommand>& commands, int from, const DrawCommand& cmd,
                       std::uint64_t key) {
    // Starting at the pair (key, from) skips earlier positions, so the first hit is the nearest.
    // Different commands may share a key, hence the drawsSame check.
    for (auto it = std::lower_bound(keys.begin(), keys.end(), std::pair{key, from}); it != keys.end() && it->first == key;
         ++it)
        if (drawsSame(commands[std::size_t(it->second)], cmd)) return it->second;
    return -1;
}

void DrawListDiff::compare(const DrawList& before, const DrawList& after, DamageRegion& damage) {
    const auto& a = before.commands;
    const auto& b = after.commands;
    int n = int(a.size()), m = int(b.size());
    // Most frames change a few commands in the middle of a long list: trim the equal ends.
    int start = 0;
    while (start < n && start < m && drawsSame(a[std::size_t(start)], b[std::size_t(start)])) ++start;
    while (n > start && m > start && drawsSame(a[std::size_t(n - 1)], b[std::size_t(m - 1)])) {
        --n;
        --m;
    }
    if (start == n && start == m) return;

    index(a, start, n, before_);
    index(b, start, m, after_);
    beforeKeys_.resize(a.size());
    afterKeys_.resize(b.size());
    for (const auto& [key, i] : before_) beforeKeys_[std::size_t(i)] = key;
    for (const auto& [key, j] : after_) afterKeys_[std::size_t(j)] = key;

    // Greedy alignment: where the heads differ, skip the shorter run that brings them back
    // into step; where neither head appears again, both changed in place (a moved picture).
    int i = start, j = start;
    while (i < n && j < m) {
        const DrawCommand& x = a[std::size_t(i)];
        const DrawCommand& y = b[std::size_t(j)];
        if (beforeKeys_[std::size_t(i)] == afterKeys_[std::size_t(j)] && drawsSame(x, y)) {
            ++i;
            ++j;
            continue;
        }
        int inBefore = find(before_, a, i, y, afterKeys_[std::size_t(j)]);
        int inAfter = find(after_, b, j, x, beforeKeys_[std::size_t(i)]);
        if (inBefore < 0 && inAfter < 0) {
            if (drawsSameButTexels(x, y)) {
                // The same picture in the same place, painted on: only where its texels changed.
                damage.add(pixelsOfTexels(y, y.texture->changedBetween(x.textureVersion, y.textureVersion)));
            } else {
                damage.add(boxOf(x));
                damage.add(boxOf(y));
            }
            ++i;
            ++j;
        } else if (inAfter < 0 || (inBefore >= 0 && inBefore - i <= inAfter - j)) {
            for (; i < inBefore; ++i) damage.add(boxOf(a[std::size_t(i)]));
        } else {
            for (; j < inAfter; ++j) damage.add(boxOf(b[std::size_t(j)]));
        }
        if (damage.whole()) return;
    }
    for (; i < n; ++i) damage.add(boxOf(a[std::size_t(i)]));
    for (; j < m; ++j) damage.add(boxOf(b[std::size_t(j)]));
}

}  // namespace engine
