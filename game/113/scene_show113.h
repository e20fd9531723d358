#pragma once
// The show scene of folder 113: her hand, finished in scene_makeup113, under sparkles, with
// save-photo, rate and More Games buttons, the roads back home, to the map and to either
// stage, and a switch that turns the hand between its back and its palm. It takes the model
// over while it is built; home and spa give it up, and makeup hands it, with its hold, back
// to the makeup stage.
#include "engine/core/Scene.h"

namespace game::scene_show113 {

inline constexpr const char* kName = "scene_show113";
inline constexpr const char* kEnterVoice = "sfx/113/show/1 -Thanks for your help, my hand looks great!.mp3";

engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_show113
