#pragma once
// The makeup scene of folder 116: eyeshadow, eyeliner, blush and lip colour painted onto her
// face with four bench tools, her eyes following the finger. Her configuration is
// config_makeup116, her bench comes from config_bench116, and next hands the model to
// scene_show116.
#include "engine/core/Scene.h"
#include "game/116/config_makeup116.h"

namespace game::scene_makeup116 {

inline constexpr const char* kName = "scene_makeup116";

inline constexpr int kCategories = 4;
inline constexpr int kItemCount = 23;
// Category 4 is the lip colour; its tool shows the colour picked.
inline constexpr int kLipCategory = 4;
inline constexpr const char* kLipToolPicture = "116/makeup/4/%d.png";

// One of these at the 1st, 5th, 9th ... item pick.
inline constexpr const char* kPraiseVoices[] = {
    "sfx/116/makeup/1 - Perfect.mp3",
    "sfx/116/makeup/2 - Cool!.mp3",
    "sfx/116/makeup/3 - Gorgious!.mp3",
    "sfx/116/makeup/4 - Makeup is the most fun.mp3",
    "sfx/116/makeup/5 - Fantastic!.mp3",
    "sfx/116/makeup/6 - That's really pretty.mp3",
    "sfx/116/makeup/7 - I like it.mp3",
    "sfx/116/makeup/8 - Wow~.mp3",
};


// A new scene; the character variant is read from G::characterId.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_makeup116
