#pragma once
// The show scene of folder 112: the finished model from scene_makeup112 under sparkles, with
// save-photo, rate and More Games buttons and the roads back home, to the map and to either
// stage. It takes the model over right after it enters; the slot keeps its hold.
#include "engine/core/Scene.h"

namespace game::scene_show112 {

inline constexpr const char* kName = "scene_show112";

engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_show112
