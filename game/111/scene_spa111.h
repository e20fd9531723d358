#pragma once
// The spa scene of folder 111: the patient's nose. An intro (glasses into their box, a tap)
// leads to a close-up where the bench's tools treat the nose; done leads to her makeup.
#include "engine/core/Scene.h"
#include "game/stages/BenchSlot.h"

namespace game::scene_spa111 {

inline constexpr const char* kName = "scene_spa111";

// The glasses tool on the model; the model's other children carry config_spa111's tags.
inline constexpr int kGlassesTag = 998;

// The bench tools the scene wires.
namespace slot {
inline constexpr BenchSlot soap{1, 2, "soap"};
inline constexpr BenchSlot towel{1, 3, "towel"};
inline constexpr BenchSlot shower{1, 4, "shower"};
inline constexpr BenchSlot mask{2, 2, "nose mask"};
inline constexpr BenchSlot towel2{2, 3, "second towel"};
inline constexpr BenchSlot shower2{2, 4, "second shower"};
inline constexpr BenchSlot noseStrip{3, 1, "nose strip"};
inline constexpr BenchSlot poreSprayer{3, 2, "pore sprayer"};
inline constexpr BenchSlot scissors{3, 3, "scissors"};
inline constexpr BenchSlot pimpleTool{4, 1, "pimple tool"};
inline constexpr BenchSlot ointment{4, 2, "ointment"};
inline constexpr BenchSlot tissue{4, 4, "tissue"};
inline constexpr BenchSlot puff{5, 1, "powder puff"};
inline constexpr BenchSlot perfume{5, 2, "perfume"};
}  // namespace slot

// A new scene; the character variant is read from G::characterId.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_spa111
