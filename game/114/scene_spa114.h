#pragma once
// The spa scene of folder 114: the hair patient. Twelve bench tools on five pages cut stray
// hairs, treat lice, nits, a bald patch and a swelling, wash, dry and comb her hair and scent
// her; done leads to her makeup whenever it is pressed.
#include "engine/core/Scene.h"
#include "game/stages/BenchSlot.h"

namespace game::scene_spa114 {

inline constexpr const char* kName = "scene_spa114";

// The bench tools the scene wires; the eyes follow every one of them.
namespace slot {
inline constexpr BenchSlot scissors{1, 1, "scissors"};
inline constexpr BenchSlot liceOintment{1, 2, "lice ointment"};
inline constexpr BenchSlot bathCap{1, 3, "bath cap"};
inline constexpr BenchSlot hairTonic{2, 1, "hair tonic"};
inline constexpr BenchSlot icePack{2, 2, "ice pack"};
inline constexpr BenchSlot shampoo{3, 1, "shampoo"};
inline constexpr BenchSlot sponge{3, 2, "sponge"};
inline constexpr BenchSlot shower{4, 1, "shower"};
inline constexpr BenchSlot towel{4, 2, "towel"};
inline constexpr BenchSlot hairDryer{5, 1, "hair dryer"};
inline constexpr BenchSlot comb{5, 2, "comb"};
inline constexpr BenchSlot perfume{5, 3, "perfume"};
}  // namespace slot

// A new scene; the character variant is read from G::characterId.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_spa114
