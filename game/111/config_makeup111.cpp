/*
 * Keeps the makeup stage's single paint-in row in a function-local static and computes the model's
 * pose per device class. reloadConfig replaces the whole list instead of appending, so repeated
 * visits still leave one row, and scratchData fills it on demand.
 */
#include "game/111/config_makeup111.h"

#include "game/base/Globals.h"

namespace game::config_makeup111 {

namespace {

std::vector<ScratchRow>& rows() {
    static std::vector<ScratchRow> r;
    return r;
}

}  // namespace

ModelPose model() {
    return {.offsetX1 = G::iOSValue(-50.f, -50.f, 0.f),
            .offsetY1 = G::iOSValue(-30.f, -20.f, 0.f),
            .scale1 = G::iOSValue(0.94f, 0.98f, 1.f)};
}

void reloadConfig(int) {
    rows() = {{.image = "111/makeup/blush/1.png",
               .scratchOut = false,
               .x = 150,
               .y = 430,
               .z = z::scratchBlush,
               .tag = tag::scratchBlush}};
}

const std::vector<ScratchRow>& scratchData() {
    // Never empty, even for a caller that skipped reloadConfig.
    if (rows().empty()) reloadConfig();
    return rows();
}

}  // namespace game::config_makeup111
