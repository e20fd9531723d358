#pragma once
// The spa scene of folder 114: the hair patient. Twelve bench tools on five pages cut stray
// hairs, treat lice, nits, a bald patch and a swelling, wash, dry and comb her hair and scent
// her; done leads to her makeup whenever it is pressed.
#include "engine/core/Scene.h"

namespace game::scene_spa114 {

inline constexpr const char* kName = "scene_spa114";

// Tags of the scene's own nodes; the model's children carry config_spa114's tags.
inline constexpr int kStoryTag = 9995;
inline constexpr int kTapResponseTag = 10001;
inline constexpr int kSparkleTag = 9998;
inline constexpr int kBackgroundPictureTag = 0;

// A new scene; the character variant is read from G::characterId.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_spa114
