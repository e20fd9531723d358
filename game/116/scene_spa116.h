#pragma once
// The spa scene of folder 116: the face-skin patient. Twelve bench tools, each wired with one
// tool box routine, treat her face; her expression follows the tool in hand. Done leads to
// her makeup.
#include "engine/core/Scene.h"
#include "game/stages/BenchSlot.h"

namespace game::scene_spa116 {

inline constexpr const char* kName = "scene_spa116";

// The bench tools the scene wires; the eyes follow every one of them.
namespace slot {
inline constexpr BenchSlot soap{1, 2, "soap"};
inline constexpr BenchSlot shower{1, 3, "shower"};
inline constexpr BenchSlot towel{1, 4, "towel"};
inline constexpr BenchSlot darkCircleCream{2, 1, "dark-circle cream"};
inline constexpr BenchSlot syringe{2, 2, "syringe"};
inline constexpr BenchSlot laser{2, 3, "freckle laser"};
inline constexpr BenchSlot spray{3, 1, "cooling spray"};
inline constexpr BenchSlot ointment{3, 2, "ointment"};
inline constexpr BenchSlot needle{3, 3, "pimple needle"};
inline constexpr BenchSlot noseStrip{4, 1, "nose strip"};
inline constexpr BenchSlot bandAid{4, 3, "band-aid"};
inline constexpr BenchSlot tweezers{4, 4, "tweezers"};
}  // namespace slot

// A new scene; the character variant is read from G::characterId.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_spa116
