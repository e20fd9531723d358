#include "game/112/config_spa112.h"

#include "game/112/model112.h"
#include "game/base/Globals.h"

namespace game::config_spa112 {

namespace {

struct Data {
    std::vector<ScratchRow> rows;
    DropGroup acne, hurt;
};

Data& data() {
    static Data d;
    return d;
}

}  // namespace

ModelPose model() {
    return {.offsetX1 = G::iOSValue(-40.f, -30.f, 0.f),
            .offsetY1 = G::iOSValue(-90.f, -20.f, -60.f),
            .scale1 = G::iOSValue(0.90f, 1.f, 1.f)};
}

void reloadConfig(int) {
    Data& d = data();
    // The strap marks lie where her makeup stage draws the underwear.
    const ModelPart straps = model112::part(model112::Part::underwear);
    d.rows = {
        {.image = "112/spa/dirt.png", .scratchOut = true, .x = kWashCorner.x, .y = kWashCorner.y, .z = z::scratchDirt,
         .tag = tag::scratchDirt},
        {.image = "112/spa/soap.png", .scratchOut = false, .x = kWashCorner.x, .y = kWashCorner.y, .z = z::scratchSoap,
         .tag = tag::scratchSoap},
        {.image = "112/spa/soap2.png", .scratchOut = false, .x = kWashCorner.x, .y = kWashCorner.y, .z = z::scratchSoap2,
         .tag = tag::scratchSoap2},
        {.image = "112/spa/water/5.png", .scratchOut = true, .x = kWashCorner.x, .y = kWashCorner.y, .z = z::scratchWater,
         .tag = tag::scratchWater},
        // On her upper arm, inside the wax strip's body area on every device class.
        {.image = "112/spa/bodyhair.png", .scratchOut = true, .x = 170, .y = 290, .z = z::scratchBodyHair,
         .tag = tag::scratchBodyHair},
        {.image = "112/spa/allergy.png", .scratchOut = true, .x = 400, .y = 320, .z = z::scratchAllergy,
         .tag = tag::scratchAllergy},
        // Across her shoulders.
        {.image = "112/spa/hurt/0.png", .scratchOut = true, .x = 220, .y = 420, .z = z::scratchHurt1,
         .tag = tag::scratchHurt1},
        {.image = straps.spaImage, .scratchOut = true, .x = straps.corner.x, .y = straps.corner.y,
         .z = z::scratchUnderwear, .tag = tag::scratchUnderwear},
    };
    // On her cheeks and chin.
    d.acne = {.image = "112/spa/acne/%d.png", .xy = {{240, 575}, {370, 575}, {260, 535}, {350, 535}}, .z = z::acne,
              .baseTag = 1300, .cout = 4};
    // Across the sunburn, far enough apart that each is treated by a stroke of its own.
    d.hurt = {.image = "112/spa/hurt/%d-1.png", .xy = {{230, 440}, {300, 475}, {370, 440}}, .z = z::hurt,
              .baseTag = 1400, .cout = 3};
}

const std::vector<ScratchRow>& scratchData() { return data().rows; }
const DropGroup& acneData() { return data().acne; }
const DropGroup& hurtData() { return data().hurt; }

}  // namespace game::config_spa112
