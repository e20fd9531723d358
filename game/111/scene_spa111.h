#pragma once
// The spa scene of folder 111: the patient's nose. An intro (glasses into their box, a tap)
// leads to a close-up where the bench's tools treat the nose; done leads to her makeup.
#include "engine/core/Scene.h"

namespace game::scene_spa111 {

inline constexpr const char* kName = "scene_spa111";

// Tags of the scene's own nodes; the model's children carry config_spa111's tags.
inline constexpr int kStoryTag = 9995;
inline constexpr int kTapResponseTag = 10001;
inline constexpr int kSparkleTag = 9998;
inline constexpr int kGlassesTag = 998;
inline constexpr int kBackgroundPictureTag = 0;

// A new scene; the character variant is read from G::characterId.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_spa111
