#pragma once
// The spa scene of folder 108: the first patient's face and teeth. Her configuration lives in
// the scene; the bench comes from config_bench108 and its done button leads to her makeup.
#include "engine/core/Scene.h"

namespace game::scene_spa108 {

inline constexpr const char* kName = "scene_spa108";

// Tags of the scene's own nodes.
inline constexpr int kStoryTag = 9995;
inline constexpr int kTapHereTag = 20002;
inline constexpr int kStripPullTag = 22;
inline constexpr int kBackgroundPictureTag = 0;
// Children of the model layer.
enum ModelTag {
    kFaceTag = 0,
    kEyesTag = 7,
    kDirtTag = 10,
    kPimplesTag = 11,
    kBrowsTag = 12,
    kMouthDirtTag = 17,
    kMoleTag = 18,
    kCleanTeethTag = 19,
    kFilledToothTag = 20,
    kBracesTag = 21,
    kHairTag = 222,
};
// The braces picture the braces clip carries once it took them off.
inline constexpr int kClipBracesTag = 999;

// A new scene; the character variant is read from G::characterId.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_spa108
