#pragma once
// The show scene of folder 116: the finished model from scene_makeup116 under sparkles, with
// save-photo, rate and More Games buttons and the roads back home, to the map and to either
// stage. It takes the model over while it is built (on the tall phone a little to the left,
// whose wider canvas would leave her off centre); home, spa and makeup give it back.
#include "engine/core/Scene.h"

namespace game::scene_show116 {

inline constexpr const char* kName = "scene_show116";

engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_show116
