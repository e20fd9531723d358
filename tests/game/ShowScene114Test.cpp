// The show scene of folder 114 beyond its row of the show table: the model is taken while the
// scene is built, before it ever runs, and her blinking face goes on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Director.h"
#include "game/114/config_bench114.h"
#include "game/114/config_makeup114.h"
#include "game/114/scene_makeup114.h"
#include "game/114/scene_show114.h"
#include "game/shell/HandOver.h"
#include "game/shell/config_preload.h"
#include "tests/game/StageProbes.h"

using namespace engine;
using game::Layer;
using game::SpriteLayer;
using namespace test::stage;
namespace show = game::scene_show114;

namespace {

TEST(Show114Test, TakesTheModelWhileBuiltAndHerFaceBlinksOn) {
    test::Harness h;
    G::characterId = 3;
    game::config_preload::initialize();
    game::config_bench114::initialize();
    for (const char* p : {"114/model/black/5-1.png", "114/model/black/5-2.png", "114/model/black/5-3.png"})
        test::picture(p, 30, 20)->setPath(p);
    h.run(game::scene_makeup114::create());
    h.advance(2.0f);
    Weak<SpriteLayer> made(model());
    ASSERT_TRUE(made.get());
    const Vec2 placed = made.get()->getPosition();
    G::makeup2showLayer = Ptr<Layer>(made.get());
    Ptr<Scene> scene = show::create();
    // Taken during the build, before the show scene ever runs.
    ASSERT_NE(made.get()->getParent(), nullptr);
    EXPECT_EQ(made.get()->getParent()->getParent()->getParent(), scene.get());
    EXPECT_EQ(made.get()->getPosition(), placed);

    Director::instance().replaceScene(scene, 0.2f);
    h.advance(0.3f);
    EXPECT_EQ(sceneName(), show::kName);
    auto* lash = made.get()->getChildByTag<SpriteLayer>(game::config_makeup114::tag::eyelash);
    const std::set<std::string> seen = picturesSeen(h, lash);
    EXPECT_TRUE(seen.count("114/model/black/5-1.png"));
    EXPECT_TRUE(seen.count("114/model/black/5-3.png"));
}

}  // namespace
