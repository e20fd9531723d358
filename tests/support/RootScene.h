#pragma once
// The usual stage for a widget test: a running scene whose one child is a root layer that
// takes the platform's touches.
#include "game/framework/Layer.h"
#include "tests/support/Harness.h"

namespace test {

inline engine::Ptr<game::Layer> runRootScene(Harness& h) {
    auto scene = engine::Scene::create();
    auto root = game::Layer::create();
    scene->addChild(root);
    root->enableTouchDispatching(true);
    h.run(scene);
    return root;
}

}  // namespace test
