#pragma once
// The makeup scene of folder 112: a dress-up. Headwear, a dress and shoes are swapped onto
// the model from the bench's item pop-up; a dress covers the underwear. Her configuration is
// config_makeup112, her bench comes from config_bench112, and next hands the model to
// scene_show112.
#include "engine/core/Scene.h"
#include "game/112/config_makeup112.h"

namespace game::scene_makeup112 {

inline constexpr const char* kName = "scene_makeup112";

inline constexpr int kCategories = 3;
inline constexpr int kItemCount = 16;

inline constexpr const char* kEnterVoice = "sfx/112/makeup/1 - Can you find me a perfect outfit.mp3";
// The first press of headwear, cloth and shoes since entering.
inline constexpr const char* kFirstClickVoices[kCategories] = {
    "sfx/112/makeup/4 - Which one fits me.mp3",
    "sfx/112/makeup/2 - Let's pick out an outfit.mp3",
    "sfx/112/makeup/3 - Wow, beautiful high-heels.mp3",
};
// One of these at the 1st, 5th, 9th ... item pick.
inline constexpr const char* kPraiseVoices[] = {
    "sfx/112/makeup/6 - Great.mp3",     "sfx/112/makeup/7 - Like it!.mp3",  "sfx/112/makeup/8 - Cool!.mp3",
    "sfx/112/makeup/9 - Fantastic!.mp3", "sfx/112/makeup/10 - Perfect.mp3",
};
// Joins the praise lines of a dress pick.
inline constexpr const char* kClothPraiseVoice = "sfx/112/makeup/5 - I like fashion dresses.mp3";


// A new scene; the character variant is read from G::characterId. Any argument is ignored.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_makeup112
