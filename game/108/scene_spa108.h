#pragma once
// The spa scene of folder 108: the first patient's face and teeth. Her configuration lives in
// the scene; the bench comes from config_bench108 and its done button leads to her makeup.
#include "engine/core/Scene.h"
#include "game/stages/BenchSlot.h"

namespace game::scene_spa108 {

inline constexpr const char* kName = "scene_spa108";

// The scene's own nodes: the tap-here sprite on the root, the strip pull on the background.
inline constexpr int kTapHereTag = 20002;
inline constexpr int kStripPullTag = 22;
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

// The bench tools the scene wires.
namespace slot {
inline constexpr BenchSlot tissue{1, 2, "tissue"};
inline constexpr BenchSlot toothClip{1, 3, "tooth clip"};
inline constexpr BenchSlot bracesClip{1, 4, "braces clip"};
inline constexpr BenchSlot shower{1, 5, "shower"};
inline constexpr BenchSlot pimpleNeedle{2, 1, "pimple needle"};
inline constexpr BenchSlot waxStrip{2, 3, "wax strip"};
inline constexpr BenchSlot moleRemover{2, 4, "mole remover"};
inline constexpr BenchSlot sponge{3, 1, "sponge"};
inline constexpr BenchSlot toothbrush{3, 2, "toothbrush"};
inline constexpr BenchSlot spray{3, 3, "freshener spray"};
}  // namespace slot

// A new scene; the character variant is read from G::characterId.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_spa108
