#pragma once
// The show scene of folder 111: the finished model from scene_makeup111 under sparkles, with
// save-photo, rate and More Games buttons and the roads back home, to the map and to either
// stage.
#include "engine/core/Scene.h"
#include "game/stages/SparkleShowScene.h"

namespace game::scene_show111 {

inline constexpr const char* kName = "scene_show111";

// Children of the root and of the background, as every sparkle show scene has them.
using sparkle_show::kBackgroundPictureTag;
using sparkle_show::kButtonTag;
using sparkle_show::kModelZ;
using sparkle_show::kMoreGamesTag;
using sparkle_show::kMoreGamesZ;
using sparkle_show::kPopupHostTag;
using sparkle_show::kSparkleZ;
using sparkle_show::Button;
using sparkle_show::buttonName;

inline constexpr const char* kEnterVoice = "sfx/111/show/24 Thanks for helping, I look fantastic!.mp3";
inline constexpr const char* kClickSound = "sfx/common/menu-item-click.mp3";  // as every show scene

// A new show scene. It takes over G::makeup2showLayer right after it enters (the makeup
// scene still exists as the fade's outgoing scene); the slot keeps its hold.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_show111
