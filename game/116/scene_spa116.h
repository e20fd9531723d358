#pragma once
// The spa scene of folder 116: the face-skin patient. Twelve bench tools, each wired with one
// tool box routine, treat her face; her expression follows the tool in hand. Done leads to
// her makeup.
#include "engine/core/Scene.h"

namespace game::scene_spa116 {

inline constexpr const char* kName = "scene_spa116";

// Tags of the scene's own nodes; the model's children carry config_spa116's tags.
inline constexpr int kStoryTag = 9995;
inline constexpr int kTapResponseTag = 10001;
inline constexpr int kSparkleTag = 9998;
inline constexpr int kBackgroundPictureTag = 0;

// A new scene; the character variant is read from G::characterId.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_spa116
