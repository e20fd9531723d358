/*
 * Picks the model's pose by device class and keeps one paint-in list, shared by every visit, which
 * stays empty because nothing here adds a row.
 */
#include "game/112/config_makeup112.h"

#include "game/base/Globals.h"

namespace game::config_makeup112 {

namespace {

std::vector<ScratchRow>& rows() {
    static std::vector<ScratchRow> r;
    return r;
}

}  // namespace

ModelPose model() {
    return {.offsetX1 = G::iOSValue(-40.f, -50.f, 10.f),
            .offsetY1 = G::iOSValue(-90.f, -10.f, -60.f),
            .scale1 = G::iOSValue(0.83f, 1.f, 0.91f)};
}

void reloadConfig(int) { rows().clear(); }

const std::vector<ScratchRow>& scratchData() { return rows(); }

}  // namespace game::config_makeup112
