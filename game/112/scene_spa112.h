#pragma once
// The spa scene of folder 112: a body spa. Pages 1 to 4 of the bench wash and treat her skin
// (soap, back mask, towels and showers, a wax strip, sprays, a pimple tool, an ointment, an
// X-ray); page 5 turns the whole screen into a two-phase massage and page 6 lays five warm
// stones along her back, each page keeping the bench menu away until its task is done. Done
// leads to her makeup.
#include "engine/core/Scene.h"
#include "game/stages/BenchSlot.h"

namespace game::scene_spa112 {

inline constexpr const char* kName = "scene_spa112";

inline constexpr int kMassagePage = 5;
inline constexpr int kStonesPage = 6;
// The bench tip the massage shows while a finger works.
inline constexpr int kMassageTip = 10;

// The bench tools the scene wires.
namespace slot {
inline constexpr BenchSlot soap{1, 2, "soap"};
inline constexpr BenchSlot towel{1, 3, "towel"};
inline constexpr BenchSlot shower{1, 4, "shower"};
inline constexpr BenchSlot mask{2, 2, "back mask"};
inline constexpr BenchSlot towel2{2, 3, "second towel"};
inline constexpr BenchSlot shower2{2, 4, "second shower"};
inline constexpr BenchSlot waxStrip{3, 2, "wax strip"};
inline constexpr BenchSlot allergySpray{3, 3, "allergy spray"};
inline constexpr BenchSlot pimpleTool{3, 4, "pimple tool"};
inline constexpr BenchSlot ointment{4, 1, "ointment"};
inline constexpr BenchSlot xRay{4, 2, "X-ray"};
inline constexpr BenchSlot strapCleaner{4, 3, "strap-mark tool"};
inline constexpr BenchSlot stones[] = {
    {kStonesPage, 1, "first warm stone"}, {kStonesPage, 2, "second warm stone"}, {kStonesPage, 3, "third warm stone"},
    {kStonesPage, 4, "fourth warm stone"}, {kStonesPage, 5, "fifth warm stone"},
};
}  // namespace slot

// A new scene; the character variant is read from G::characterId.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_spa112
