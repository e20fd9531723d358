#pragma once
// The makeup scene of folder 114: the hair dyed with the bench's tool and a head ornament
// swapped on. Her configuration is config_makeup114, her bench comes from config_bench114,
// and next hands the model to scene_show114.
#include "engine/core/Scene.h"
#include "game/114/config_makeup114.h"

namespace game::scene_makeup114 {

inline constexpr const char* kName = "scene_makeup114";

inline constexpr int kCategories = 2;
inline constexpr int kWearItems = 26;

// The first press of category 1 and 2 since entering.
inline constexpr const char* kFirstClickVoices[kCategories] = {
    "sfx/114/makeup/2 - Wow, dye my hair now!.mp3",
    "sfx/114/makeup/3 - Cute accessories.mp3",
};
// One of these at the 1st, 5th, 9th ... item pick.
inline constexpr const char* kPraiseVoices[] = {
    "sfx/114/makeup/4 - Gorgious!.mp3",  "sfx/114/makeup/5 - Amazing.mp3",   "sfx/114/makeup/6 - Try more!.mp3",
    "sfx/114/makeup/7 - I like it.mp3",  "sfx/114/makeup/8 - Cool!.mp3",     "sfx/114/makeup/9 - Fantastic!.mp3",
    "sfx/114/makeup/10 - Perfect.mp3",
};

inline constexpr float kToolOpacity = 1.0f;
inline constexpr float kEyeRadius = 10.f;

// Hair-dye items of the present character: 12 for ids 1 to 3, 10 for 4 to 6.
int dyeItemCount();

// A new scene; the character variant is read from G::characterId. Any argument is ignored.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_makeup114
