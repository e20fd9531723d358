#pragma once
// What every scene module's create ends with: the root layer at the origin, taking the
// platform's touches, running `onEnter` at each entry, as the only child of a scene named
// after the module.
#include <functional>

#include "engine/core/Scene.h"
#include "game/framework/Layer.h"

namespace game {

inline engine::Ptr<engine::Scene> sceneWithRoot(const engine::Ptr<Layer>& root, const char* moduleName,
                                                std::function<void(Layer* root)> onEnter) {
    root->enableTouchDispatching(true);
    Layer* raw = root.get();
    root->onEnter = [raw, onEnter = std::move(onEnter)] { onEnter(raw); };
    root->setAnchorPoint({0, 0});
    root->setPosition(0, 0);
    auto scene = engine::Scene::create();
    scene->setName(moduleName);
    scene->addChild(root);
    return scene;
}

}  // namespace game
