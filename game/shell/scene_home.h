#pragma once
// The title screen: background, model, logo, the Play button that leads to the map and the
// More Games button. A new scene for every visit.
#include "engine/core/Scene.h"

namespace game::scene_home {

inline constexpr const char* kName = "scene_home";
inline constexpr int kLogoTag = 1;
inline constexpr int kPlayTag = 2;
inline constexpr int kMoreGamesTag = 3;

engine::Ptr<engine::Scene> create();

}  // namespace game::scene_home
