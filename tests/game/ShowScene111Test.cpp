// The show scene of folder 111 beyond its row of the show table: the model arrives where her
// makeup scene had it, with its blush and its blink.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/111/config_bench111.h"
#include "game/111/config_makeup111.h"
#include "game/111/scene_makeup111.h"
#include "game/111/scene_show111.h"
#include "game/shell/config_preload.h"
#include "tests/game/StageProbes.h"

using namespace engine;
using game::ScratchLayer;
using game::SpriteLayer;
using namespace test::stage;
namespace tag = game::config_makeup111::tag;

namespace {

// The model's place and scale are noted in the makeup scene, and after the press on next the same
// object is compared with those notes, then watched for its blink.
TEST(Show111Test, TheModelArrivesAsSheWasWithHerBlushAndHerBlink) {
    test::Harness h;
    Hand hand{h};
    G::characterId = 3;
    game::config_preload::initialize();
    game::config_bench111::initialize();
    test::picture("111/makeup/blush/1.png", 120, 40, 0xffff0000u);
    h.run(game::scene_makeup111::create());
    h.advance(2.0f);
    // Held weakly, so the test does not keep the model alive itself: had the hand-over let go of
    // her, the check after the step would fail.
    Weak<SpriteLayer> made(model());
    const Vec2 placed = made.get()->getPosition();
    const float scale = made.get()->getScale();
    hand.pressNext(game::scene_show111::kName);
    h.step(0);
    ASSERT_TRUE(made.get());
    EXPECT_EQ(made.get()->getPosition(), placed) << "kept where the makeup scene had it";
    EXPECT_FLOAT_EQ(made.get()->getScale(), scale);

    ScratchLayer* blush = made.get()->getChildByTag<ScratchLayer>(tag::scratchBlush);
    ASSERT_NE(blush, nullptr);
    // The log shows the old picture was dropped and the next check that one is there again, so
    // both are needed.
    EXPECT_TRUE(h.logged("cleanup the scratch layer (tag 104) on exit"));
    EXPECT_NE(blush->scratchSprite, nullptr) << "the picture is made again on arriving";

    h.advance(1.0f);
    auto* eyes = made.get()->getChildByTag<SpriteLayer>(tag::closeEye);
    // A face stuck on one picture would put only one of the two names in the set.
    const std::set<std::string> seen = picturesSeen(h, eyes);
    EXPECT_TRUE(seen.count("111/model/3/1-3.png"));
    EXPECT_TRUE(seen.count("111/model/3/1-1.png"));
}

}  // namespace
