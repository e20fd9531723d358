// The show scene of folder 116 beyond its row of the show table: on the tall phone the model
// moves a little to the left as it is taken over, and her paint comes along.
#include <gtest/gtest.h>

#include "game/116/config_bench116.h"
#include "game/116/config_makeup116.h"
#include "game/116/scene_makeup116.h"
#include "game/116/scene_show116.h"
#include "game/shell/config_preload.h"
#include "tests/game/StageProbes.h"

using namespace engine;
using game::ScratchLayer;
using game::SpriteLayer;
using namespace test::stage;
namespace tag = game::config_makeup116::tag;

namespace {

struct ShiftCase {
    G::DeviceClass device;
    float shift;
};

class Show116Shift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(Show116Shift, TheModelMovesLeftOnTheTallPhoneOnly) {
    test::Harness h{{.device = GetParam().device}};
    Hand hand{h};
    G::characterId = 1;
    game::config_preload::initialize();
    game::config_bench116::initialize();
    h.run(game::scene_makeup116::create());
    h.advance(2.0f);
    Weak<SpriteLayer> made(model());
    const Vec2 placed = made.get()->getPosition();
    const float scale = made.get()->getScale();
    hand.pressNext(game::scene_show116::kName);
    ASSERT_TRUE(made.get());
    EXPECT_FLOAT_EQ(made.get()->getPosition().x, placed.x - GetParam().shift);
    EXPECT_FLOAT_EQ(made.get()->getPosition().y, placed.y);
    EXPECT_FLOAT_EQ(made.get()->getScale(), scale);
    EXPECT_NE(made.get()->getChildByTag<ScratchLayer>(tag::lip), nullptr) << "the paint layers come along";
}

INSTANTIATE_TEST_SUITE_P(Devices, Show116Shift,
                         ::testing::Values(ShiftCase{G::DeviceClass::SmallPhone, 0},
                                           ShiftCase{G::DeviceClass::TallPhone, 28},
                                           ShiftCase{G::DeviceClass::Tablet, 0}));

}  // namespace
