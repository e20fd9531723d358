#pragma once
// The show scene of folder 108: the finished model from scene_makeup108 under sparkles, with
// save-photo, rate and about buttons and the roads back home, to the map and to either stage.
// It takes the model over (only when it comes from her makeup: hand_over::cameFromMakeup)
// right after it enters; the slot keeps its hold until the next makeup of this folder ends.
#include "engine/core/Scene.h"

namespace game::scene_show108 {

inline constexpr const char* kName = "scene_show108";

engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_show108
