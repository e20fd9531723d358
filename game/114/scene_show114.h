#pragma once
// The show scene of folder 114: the finished model from scene_makeup114 under sparkles, with
// save-photo, rate and More Games buttons and the roads back home, to the map and to either
// stage. It takes the model over while it is built; home, spa and makeup give it back as
// they leave.
#include "engine/core/Scene.h"

namespace game::scene_show114 {

inline constexpr const char* kName = "scene_show114";

engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_show114
