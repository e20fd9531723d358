#pragma once
// A bench tool as a scene names it: where it lies (page and index, both from 1) and what it
// is, so a tool that a scene wires and the bench lacks is reported by name.
namespace game {

class DressBench;
class SpaBench;
class ToolLayer;

struct BenchSlot {
    int page;
    int index;
    const char* name;
};

// The bench's tool at the slot; null, with one log line naming the scene and the slot, when
// the bench has none there.
ToolLayer* benchTool(const SpaBench* bench, const BenchSlot& slot, const char* scene);
ToolLayer* benchTool(const DressBench* bench, const BenchSlot& slot, const char* scene);

}  // namespace game
