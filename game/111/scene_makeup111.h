#pragma once
// The makeup scene of folder 111: blush painted on her cheeks with the bench's tool, and a
// nose decoration swapped on. Her configuration is config_makeup111, her bench comes from
// config_bench111, and next hands the model to scene_show111.
#include "engine/core/Scene.h"
#include "game/111/config_makeup111.h"

namespace game::scene_makeup111 {

inline constexpr const char* kName = "scene_makeup111";

inline constexpr int kCategories = 2;
inline constexpr int kItemCount = 23;

inline constexpr const char* kEnterVoice = "sfx/111/makeup/1 - Next Step make-up for my nose.mp3";
// The first press of category 1 and 2 since entering.
inline constexpr const char* kFirstClickVoices[kCategories] = {
    "sfx/111/makeup/2 - Which one fits me.mp3",
    "sfx/111/makeup/3 - I like colorful nose decoration.mp3",
};
// One of these at the 1st, 5th, 9th ... item pick.
inline constexpr const char* kPraiseVoices[] = {
    "sfx/111/makeup/4 - Perfect.mp3",
    "sfx/111/makeup/5 - I like the colors!.mp3",
    "sfx/111/makeup/6 - Great.mp3",
    "sfx/111/makeup/7 - Like it!.mp3",
};
// Paint-progress lines by the blush tool's stroke count.
struct ProgressLine {
    int count;
    const char* voice;
};
inline constexpr ProgressLine kProgressLines[] = {
    {2, "sfx/111/makeup/19 I like it.mp3"},
    {4, "sfx/111/makeup/20 Dreaming color.mp3"},
    {7, "sfx/111/makeup/23 Try more!.mp3"},
};

inline constexpr float kToolOpacity = 0.7f;
// Below this transparent share of the blush canvas the progress lines may play.
inline constexpr float kProgressShare = 0.6f;

// A new scene; the character variant is read from G::characterId. Any argument is ignored.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_makeup111
