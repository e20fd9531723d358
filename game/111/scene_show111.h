#pragma once
// The show scene of folder 111: the finished model from scene_makeup111 under sparkles, with
// save-photo, rate and More Games buttons and the roads back home, to the map and to either
// stage. It takes the model over right after it enters; the slot keeps its hold.
#include "engine/core/Scene.h"

namespace game::scene_show111 {

inline constexpr const char* kName = "scene_show111";

engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_show111
