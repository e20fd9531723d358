#pragma once
// Folder 112's last two spa pages as a finger works them: both phases of the massage held to
// their ends, then each warm stone laid on its spot.
#include <gtest/gtest.h>

#include "game/112/config_spa112.h"
#include "game/112/scene_spa112.h"
#include "tests/game/StageProbes.h"
#include "tests/support/Harness.h"

namespace test::spa112 {

inline constexpr engine::Vec2 kSurface{320, 480};  // anywhere on the massage surface

// A finger held on the massage surface for `seconds`; `lift` false leaves it down.
inline void hold(Harness& h, float seconds, bool lift = true) {
    ASSERT_TRUE(h.down(kSurface));
    h.advance(seconds);
    if (lift) h.up(kSurface);
}

// On the massage page: each phase held to its end, and the slide to the stones' page.
inline void massage(Harness& h) {
    hold(h, 5.6f);
    h.advance(2.0f);
    hold(h, 5.1f);
    h.advance(2.6f);
}

// Stone tool `i` (from 1) dragged with its working point onto the spot tagged `spot`.
inline void layStone(Harness& h, int i, int spot) {
    const game::BenchSlot& at = game::scene_spa112::slot::stones[i - 1];
    stage::Hand{h}.drag(stage::spaBench()->getTool(at.page, at.index), {stage::centreOf(stage::part(spot))});
}

// Each stone, in order, on the spot of the same number.
inline void layStones(Harness& h) {
    for (int i = 1; i <= 5; ++i) layStone(h, i, game::config_spa112::tag::stone1 + i - 1);
}

}  // namespace test::spa112
