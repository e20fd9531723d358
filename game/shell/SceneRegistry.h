#pragma once
// Scene modules by name ("scene_spa108"): each stage registers its `create` when it is
// built into the game, and navigation finds it here.
#include <functional>
#include <string>

#include "engine/core/Scene.h"

namespace game {

using SceneCreate = std::function<engine::Ptr<engine::Scene>()>;

void registerSceneModule(const std::string& name, SceneCreate create);
// The module's create, or empty when no such module is part of the game.
SceneCreate findSceneModule(const std::string& name);

}  // namespace game
