/*
 * Both overloads fetch the tool from their kind of bench and pass it through `reported`, which
 * logs a null and returns the pointer unchanged.
 */
#include "game/stages/BenchSlot.h"

#include "game/base/Globals.h"
#include "game/benches/DressBench.h"
#include "game/benches/SpaBench.h"

namespace game {

namespace {

ToolLayer* reported(ToolLayer* tool, const BenchSlot& slot, const char* scene) {
    if (!tool) applog("%s: the bench has no %s at page %d, index %d", scene, slot.name, slot.page, slot.index);
    return tool;
}

}  // namespace

// A null bench is treated like a bench without the tool: the answer is null, with the same log
// line.
ToolLayer* benchTool(const SpaBench* bench, const BenchSlot& slot, const char* scene) {
    return reported(bench ? bench->getTool(slot.page, slot.index) : nullptr, slot, scene);
}

ToolLayer* benchTool(const DressBench* bench, const BenchSlot& slot, const char* scene) {
    return reported(bench ? bench->getTool(slot.page, slot.index) : nullptr, slot, scene);
}

}  // namespace game
