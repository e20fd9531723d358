/*
 * Tests a point against a node's enlarged box and hands a held tool back by restoring its flags
 * and ending its touch.
 */
#include "game/tools/ToolHold.h"

namespace game::tool_hold {

bool inGrownBox(const engine::Node* node, engine::Vec2 worldPoint, float margin) {
    if (!node) return false;
    const engine::Size s = node->getContentSize();
    // A width of 30 with margin -20 leaves -10, so nothing hits.
    if (s.width + 2 * margin < 0 || s.height + 2 * margin < 0) return false;
    const engine::Vec2 p = node->convertToNodeSpace(worldPoint);
    return p.x >= -margin && p.y >= -margin && p.x <= s.width + margin && p.y <= s.height + margin;
}

void release(ToolLayer* tool, engine::Vec2 point) {
    if (!tool) return;
    Ptr<ToolLayer> hold(tool);
    tool->moveOnTouch = true;
    tool->restoreOnTouchEnded = true;
    tool->setVisible(true);
    if (auto ended = tool->onTouchEnded) ended(point);
}

}  // namespace game::tool_hold
