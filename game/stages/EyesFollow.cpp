/*
 * Turns a row into the data configMovingEye works on, leaving out the tools that the look-up does
 * not find.
 */
#include "game/stages/EyesFollow.h"

#include "game/tools/ToolLayer.h"
#include "game/tools/config_common.h"

namespace game {

void followEyes(const StageState& s, const EyesFollow& eyes,
                const std::function<ToolLayer*(const BenchSlot&)>& tool) {
    MovingEyeData data{.eyesLayer = Ptr<engine::Node>(s.modelChild(eyes.eyeTag)), .radius = eyes.radius};
    // Checked before the look-ups, so a model without eyes causes no log lines about tools.
    if (!data.eyesLayer) return;
    if (eyes.rootTouches) data.touchLayers.emplace_back(s.root.get());
    for (const BenchSlot& at : eyes.tools)
        if (ToolLayer* t = tool(at)) data.tools.emplace_back(t);
    config_common::configMovingEye(data);
}

}  // namespace game
