#pragma once
// The makeup scene of folder 113: a tattoo painted on the back of the hand her spa stage
// treated, and polish painted nail by nail in a close-up of each nail. It builds no model: it
// takes the face model from G::spa2makeupLayer (stored there by her spa stage, or handed back
// by scene_show113), with all that earlier stages and visits put on it. Her bench comes from
// config_bench113, her configuration is config_makeup113, and next hands the model to
// scene_show113.
#include "engine/core/Scene.h"
#include "game/113/config_makeup113.h"

namespace game::scene_makeup113 {

inline constexpr const char* kName = "scene_makeup113";

// The bench's two category buttons, each with its tool; the polish button opens the polish
// of the nail in close-up.
inline constexpr int kTattooButton = 1;
inline constexpr int kPolishButton = 2;
inline constexpr int kItems = 23;

inline constexpr const char* kEnterVoice = "sfx/113/makeup/1 - Wow, find me cute decorations.mp3";
// The first press of the tattoo and of the polish button since entering (a polish press in
// the hand view, which opens nothing, does not count).
inline constexpr const char* kFirstClickVoices[] = {
    "sfx/113/makeup/3 - I like hand tattoos.mp3",
    "sfx/113/makeup/2 - Colorful nail polishes.mp3",
};
// One of these at the 3rd, 7th, 11th ... item pick.
inline constexpr const char* kPraiseVoices[] = {
    "sfx/113/makeup/4 - Gorgious!.mp3",
    "sfx/113/makeup/5 - Amazing.mp3",
    "sfx/113/makeup/6 - Try more!.mp3",
    "sfx/113/makeup/7 - I like it.mp3",
};
inline constexpr int kPraiseTrigger = 3;

inline constexpr float kToolOpacity = 0.7f;
inline constexpr float kEyeRadius = 10.f;
// Above the bench, so the nail buttons and the close-up's close button come first.
inline constexpr int kViewPriority = 110;
inline constexpr int kNailButtonPriority = 1;
inline constexpr int kCloseButtonPriority = 1000;

// A new scene around the face model in G::spa2makeupLayer; any argument is ignored.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_makeup113
