#include "game/113/config_spa113.h"

#include "game/base/Globals.h"

namespace game::config_spa113 {

namespace {

std::vector<ScratchRow>& rows() {
    static std::vector<ScratchRow> r;
    return r;
}

DropGroup group(const char* image, std::vector<Vec2> corners, int zOrder, int base) {
    const int count = static_cast<int>(corners.size());
    return {.image = image, .xy = std::move(corners), .z = zOrder, .baseTag = base, .cout = count};
}

}  // namespace

ModelPose model() {
    return {.offsetX1 = G::iOSValue(-40.f, -50.f, 0.f),
            .offsetY1 = G::iOSValue(-90.f, -60.f, -60.f),
            .scale1 = G::iOSValue(0.86f, 0.9f, 1.f)};
}

void reloadConfig() {
    // The drops stand where their animation plays, whose last frame they are.
    rows() = {
        {.image = "113/spa/dirt.png", .scratchOut = true, .x = 200, .y = 330, .z = z::scratchDirt, .tag = tag::scratchDirt},
        {.image = "113/spa/soap.png", .scratchOut = false, .x = 190, .y = 320, .z = z::scratchSoap, .tag = tag::scratchSoap},
        {.image = "113/spa/water/5.png", .scratchOut = true, .x = 180, .y = 310, .z = z::scratchWater,
         .tag = tag::scratchWater},
        {.image = "113/spa/hurt/0.png", .scratchOut = true, .x = 220, .y = 560, .z = z::scratchHurt1,
         .tag = tag::scratchHurt1},
        {.image = "113/spa/hurt.png", .scratchOut = true, .x = 60, .y = 420, .z = z::scratchHurt, .tag = tag::scratchHurt},
    };
}

const std::vector<ScratchRow>& scratchData() { return rows(); }

// Everything lies above the bench's strip, on the palm or the fingers: the burn spots on the
// sunburn at the fingers' roots, the splinters on two fingers and the palm, the swellings on
// the outer fingers; the wounds and abrasions on the back of the hand, clear of the bite.
const DropGroup& hurtData() {
    static const DropGroup g = group("113/spa/hurt/%d-1.png", {{245, 600}, {330, 650}, {405, 590}}, z::hurt, kHurtBase);
    return g;
}
const DropGroup& sharkData() {
    static const DropGroup g =
        group("113/spa/shark/%d.png", {{255, 760}, {425, 740}, {180, 430}, {470, 420}}, z::splinters, kSharkBase);
    return g;
}
const DropGroup& hurt2Data() {
    static const DropGroup g = group("113/spa/hurt2/%d.png", {{135, 600}, {485, 640}}, z::swellings, kHurt2Base);
    return g;
}
const DropGroup& hurt3Data() {
    static const DropGroup g = group("113/spa/hurt3/%d.png", {{170, 380}, {250, 480}, {290, 330}}, z::wounds, kHurt3Base);
    return g;
}
const DropGroup& hurt4Data() {
    static const DropGroup g = group("113/spa/hurt4/%d.png", {{220, 650}, {390, 640}}, z::abrasions, kHurt4Base);
    return g;
}

}  // namespace game::config_spa113
