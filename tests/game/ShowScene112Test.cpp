// The show scene of folder 112 beyond its row of the show table: she arrives as she was
// dressed, where her makeup scene had her, blinking on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/112/config_bench112.h"
#include "game/112/config_makeup112.h"
#include "game/112/scene_makeup112.h"
#include "game/112/scene_show112.h"
#include "game/shell/config_preload.h"
#include "tests/game/StageProbes.h"

using namespace engine;
using game::SpriteLayer;
using namespace test::stage;
namespace tag = game::config_makeup112::tag;

namespace {

TEST(Show112Test, SheArrivesAsSheWasDressedAndBlinksOn) {
    test::Harness h;
    Hand hand{h};
    G::characterId = 2;
    game::config_preload::initialize();
    game::config_bench112::initialize();
    // Both pictures are 80 by 30, so size cannot tell them apart; each is given its own path, the
    // name looked for at the end.
    for (const char* p : {"112/model/2/2-1.png", "112/model/2/2-2.png"}) test::picture(p, 80, 30)->setPath(p);
    h.run(game::scene_makeup112::create());
    h.advance(2.0f);
    Weak<SpriteLayer> made(model());
    // Copied before the press on next, because afterwards the same object is read again and would
    // only be compared with itself.
    const Vec2 placed = made.get()->getPosition();
    hand.pressNext(game::scene_show112::kName);
    // A step of no time lets the change of scene happen without moving any animation on, so the
    // place is read as she arrives.
    h.step(0);
    ASSERT_TRUE(made.get());
    EXPECT_EQ(made.get()->getPosition(), placed);
    EXPECT_TRUE(made.get()->getChildByTag(tag::underwear)->isVisible()) << "she arrives as she was dressed";

    h.advance(1.0f);
    auto* eyes = made.get()->getChildByTag<SpriteLayer>(tag::closeEye);
    const std::set<std::string> seen = picturesSeen(h, eyes);
    // Both pictures must have been seen: one alone would also fit eyes that stand still.
    EXPECT_TRUE(seen.count("112/model/2/2-2.png"));
    EXPECT_TRUE(seen.count("112/model/2/2-1.png"));
}

}  // namespace
