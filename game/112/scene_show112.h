#pragma once
// The show scene of folder 112: the finished model from scene_makeup112 under sparkles, with
// save-photo, rate and More Games buttons and the roads back home, to the map and to either
// stage.
#include "engine/core/Scene.h"

namespace game::scene_show112 {

inline constexpr const char* kName = "scene_show112";

// Children of the root.
inline constexpr int kButtonTag = 0;
inline constexpr int kPopupHostTag = 300;
inline constexpr int kMoreGamesTag = 3;
inline constexpr int kMoreGamesZ = 11;
// Children of the background.
inline constexpr int kBackgroundPictureTag = 10;
inline constexpr int kSparkleZ = 8;
inline constexpr int kModelZ = 1;

inline constexpr const char* kEnterVoice = "sfx/112/show/1 - Thanks for your help, I look fantastic.mp3";
inline constexpr const char* kClickSound = "sfx/common/menu-item-click.mp3";  // as every show scene

// The buttons by name, for finding them again (their tags are all kButtonTag).
enum class Button { Home, Rate, Save, Spa, Makeup, Map };
const char* buttonName(Button b);

// A new show scene. It takes over G::makeup2showLayer right after it enters (the makeup
// scene still exists as the fade's outgoing scene); the slot keeps its hold.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_show112
