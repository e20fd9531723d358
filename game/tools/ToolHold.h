#pragma once
// What the spa stages and the tool box routines both do with a tool at its target: the test of
// a grown box around the target, and giving a held tool back to the finger.
#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "game/tools/ToolLayer.h"

namespace game::tool_hold {

// The world point, taken into the node's space, lies in the node's content box grown by
// `margin` on every side, border included (the node's visibility does not count); a negative
// margin shrinks the box, and one that shrinks it to nothing is never hit.
bool inGrownBox(const engine::Node* node, engine::Vec2 worldPoint, float margin);

// The tool follows the finger and glides home again, shows, and its touch ends at `point` (its
// whole release runs, its ended actions included). The tool and its release are kept for the
// call, so a release that drops the tool's last hold or replaces its release ends safely.
void release(ToolLayer* tool, engine::Vec2 point);

}  // namespace game::tool_hold
