#pragma once
// The show scene of folder 114: the finished model from scene_makeup114 under sparkles, with
// save-photo, rate and More Games buttons and the roads back home, to the map and to either
// stage. Home, spa and makeup give the model back as they leave.
#include "engine/core/Scene.h"

namespace game::scene_show114 {

inline constexpr const char* kName = "scene_show114";

// Children of the root.
inline constexpr int kButtonTag = 0;
inline constexpr int kPopupHostTag = 300;
inline constexpr int kMoreGamesTag = 3;
inline constexpr int kMoreGamesZ = 11;
// Children of the background.
inline constexpr int kBackgroundPictureTag = 10;
inline constexpr int kSparkleZ = 8;
inline constexpr int kModelZ = 1000;

inline constexpr float kAdvertDelay = 0.5f;

// The buttons by name, for finding them again (their tags are all kButtonTag).
enum class Button { Home, Rate, Save, Spa, Makeup, Map };
const char* buttonName(Button b);

// A new show scene. It takes G::makeup2showLayer over at once (it is built inside the makeup
// scene's next handler, while that scene still holds the model); the slot keeps its hold.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_show114
