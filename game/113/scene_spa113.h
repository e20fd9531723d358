#pragma once
// The spa scene of folder 113: her hands. Pages 1 to 3 treat the palm (washing, a burn, a
// callus, splinters that come out when the device is shaken, an X-ray, two finger splints,
// two swellings), pages 4 and 5 the back of the hand (wounds, abrasions, a bite that a spray
// dims and a syringe removes). Done hands the whole model on to her makeup stage.
#include "engine/core/Scene.h"
#include "game/stages/BenchSlot.h"

namespace game::scene_spa113 {

inline constexpr const char* kName = "scene_spa113";

// The bench tools the scene wires.
namespace slot {
inline constexpr BenchSlot soap{1, 2, "soap"};
inline constexpr BenchSlot towel{1, 3, "towel"};
inline constexpr BenchSlot shower{1, 4, "shower"};
inline constexpr BenchSlot burnOintment{2, 1, "burn ointment"};
inline constexpr BenchSlot callusFile{2, 2, "callus file"};
inline constexpr BenchSlot tweezers{3, 1, "tweezers"};
inline constexpr BenchSlot xRay{3, 2, "X-ray plate"};
inline constexpr BenchSlot icePack{3, 3, "ice pack"};
inline constexpr BenchSlot splint{3, 4, "splint"};
inline constexpr BenchSlot bandAid{4, 2, "band-aid"};
inline constexpr BenchSlot cottonBall{4, 3, "cotton ball"};
inline constexpr BenchSlot spray{5, 1, "medicine spray"};
inline constexpr BenchSlot syringe{5, 2, "syringe"};
}  // namespace slot

// The syringe's plunger tube and liquid, children of the syringe tool.
inline constexpr int kSyringeTubeTag = 9999;
inline constexpr int kSyringeLiquidTag = 9998;

// A grabbed splinter waits for a shake; a device that sends no shake lets a tap on the
// screen do instead, once the wait has lasted this long.
inline constexpr float kTapFreesSplinterAfter = 3.0f;

// A new scene; the character variant is read from G::characterId.
engine::Ptr<engine::Scene> create();
// Puts create in the scene registry under kName.
void registerModule();

}  // namespace game::scene_spa113
