#pragma once
// The makeup scene of folder 108: two lip colour sets painted with their own tool into one
// paint-in layer on her mouth. Her model and item lists live in the scene; the bench comes
// from config_bench108 and its next button hands the model to scene_show108.
#include "engine/core/Scene.h"

namespace game::scene_makeup108 {

inline constexpr const char* kName = "scene_makeup108";

// Children of the model layer.
enum ModelTag {
    kBodyTag = 0,
    kEyesTag = 7,
    kRepairedToothTag = 2222,
    kToothTag = 22223,
    kLipTag = 210,
    kHairTag = 222,
};

inline constexpr const char* kEnterVoice = "sfx/108/makeup/18-Let's do some Lips makeup!.mp3";
inline constexpr float kZoomSeconds = 0.5f;
// Below this transparent share of the lips the progress lines may play.
inline constexpr float kProgressShare = 0.6f;

// A new scene; the character variant is read from G::characterId. Any argument is ignored.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_makeup108
