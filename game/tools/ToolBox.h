#pragma once
// The treatment routines the spa scenes wire their bench tools with. Each takes one record,
// appends its actions to the record's tool (after those already there) and returns nothing;
// call each once per tool, after the tool stands on its page, the scratch layers exist and
// the sprites of every group in the record exist under `parenLayer`.
//
// A record without a tool is refused with engine::ScriptError "the input parameter is not a
// table", and nothing is wired.
#include "game/tools/ToolBoxData.h"

namespace game::ToolBox {

// --- scratch: erase or paint in scratch layers, judge completion by the cleared share -------
void performShower(const ToolBoxData& data);
void performTowel(const ToolBoxData& data);
void performBlackEye(const ToolBoxData& data);
void performSpeck(const ToolBoxData& data);
void performSoapForDirt(const ToolBoxData& data);
void performSoap(const ToolBoxData& data);

// --- single target: the first contact with one layer starts the effect -----------------------
void performBlower(const ToolBoxData& data);
void performComb(const ToolBoxData& data);
void performTonicWater(const ToolBoxData& data);
void performIcePacks(const ToolBoxData& data);
void performShampoo(const ToolBoxData& data);
void performNoseBlackhead(const ToolBoxData& data);
void performBathCap(const ToolBoxData& data);

// --- one by one: the sprites of a group, each treated once ----------------------------------
void performOintment(const ToolBoxData& data);
void performMisHair(const ToolBoxData& data);
void performSpray(const ToolBoxData& data);
void performAnce(const ToolBoxData& data);
void performBandAid(const ToolBoxData& data);
void performForcepsForHair(const ToolBoxData& data);
void performSyringe(const ToolBoxData& data);

// --- pick-up and release only --------------------------------------------------------------
void performPerfume(const ToolBoxData& data);

// The syringe's temporary parts (children of the syringe and of each temporary syringe).
inline constexpr int kSyringeTubeTag = 9999;
inline constexpr int kSyringeBloodTag = 9998;

}  // namespace game::ToolBox
