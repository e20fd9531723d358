#pragma once
// What changed between two recordings of the same tree: every command of one that has no
// partner in the other damages its box. Partners are equal commands in the same order
// (a common subsequence), so wherever no unpartnered command draws, both recordings draw
// the same commands in the same order: the same pixels.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/DamageRegion.h"
#include "engine/render/DrawList.h"

namespace engine {

class DrawListDiff {
public:
    // Adds to `damage` the boxes where `before` and `after` may draw differently.
    void compare(const DrawList& before, const DrawList& after, DamageRegion& damage);

private:
    using Keyed = std::vector<std::pair<std::uint64_t, int>>;
    static void index(const std::vector<DrawCommand>& commands, int from, int to, Keyed& out);
    // The first command at `from` or later equal to `cmd`, or -1.
    static int find(const Keyed& keys, const std::vector<DrawCommand>& commands, int from, const DrawCommand& cmd,
                    std::uint64_t key);

    // Kept between calls so that a frame allocates nothing.
    Keyed before_, after_;
    std::vector<std::uint64_t> beforeKeys_, afterKeys_;
};

}  // namespace engine
