// A scene root takes the screen's touches only while its scene is the running one.
#include <gtest/gtest.h>

#include <optional>

#include "game/framework/Layer.h"
#include "tests/support/Harness.h"

using namespace engine;
using game::Layer;

namespace {

struct Stage {
    Ptr<Scene> scene = Scene::create();
    Ptr<Layer> root = Layer::create();
    int began = 0;

    Stage() {
        scene->addChild(root);
        root->enableTouchDispatching(true);
        root->touchBeganHandler = [this](Layer*, Vec2) -> std::optional<bool> {
            ++began;
            return std::nullopt;
        };
    }
};

TEST(SceneRootTouch, RootOfAReplacedSceneGetsNoTouch) {
    test::Harness h;
    Stage old, next;
    h.run(old.scene);
    h.tap({100, 100});
    ASSERT_EQ(old.began, 1);
    // The old scene is still alive (held here, as a hand-over holds a layer) and its root
    // still registered, but it no longer runs.
    h.run(next.scene);
    h.tap({100, 100});
    EXPECT_EQ(old.began, 1);
    EXPECT_EQ(next.began, 1);
}

}  // namespace
