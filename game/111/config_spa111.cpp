/*
 * Holds the spa stage's scratch rows and target groups in one function-local static and computes
 * two poses of the model. reloadConfig overwrites all four members of that static from
 * G::characterId, and the accessors hand out references into it. They do not fill it themselves,
 * so reloadConfig has to run before the first read; until then the row list is empty.
 */
#include "game/111/config_spa111.h"

#include "game/base/Globals.h"
#include "game/base/PathFormat.h"

namespace game::config_spa111 {

namespace {

struct Data {
    std::vector<ScratchRow> rows;
    DropGroup noseHair, acne, glassHurt;
};

// Built on the first call, so it does not depend on the initialisation order of globals.
// References from the accessors outlive a reload, which changes what they show.
Data& data() {
    static Data d;
    return d;
}

}  // namespace

const Sounds& sounds() {
    static const Sounds s{};
    return s;
}

ModelPose model() {
    return {.offsetX1 = G::iOSValue(-50.f, -50.f, 0.f),
            .offsetY1 = G::iOSValue(-30.f, -20.f, 0.f),
            .scale1 = G::iOSValue(0.94f, 0.98f, 1.f)};
}

ModelPose zoomModel() {
    return {.offsetX1 = G::iOSValue(-54.f, -64.f, 0.f),
            .offsetY1 = G::iOSValue(-40.f, 0.f, 0.f),
            .scale1 = G::iOSValue(0.94f, 1.f, 1.f)};
}

void reloadConfig() {
    Data& d = data();
    const int id = G::characterId;
    // Of these rows only the pore and skin pictures follow the character: id 2 gives
    // 111/spa/pore/2.png and 111/model/2/3-1.png.
    d.rows = {
        {.image = "111/spa/dirt.png", .scratchOut = true, .x = 250, .y = 420, .z = z::scratchDirt, .tag = tag::scratchDirt},
        {.image = "111/spa/soap.png", .scratchOut = false, .x = 230, .y = 400, .z = z::scratchSoap, .tag = tag::scratchSoap},
        {.image = "111/spa/soap2.png", .scratchOut = false, .x = 230, .y = 400, .z = z::scratchSoap2, .tag = tag::scratchSoap2},
        {.image = "111/spa/water/5.png", .scratchOut = true, .x = 200, .y = 380, .z = z::scratchWater, .tag = tag::scratchWater},
        {.image = fillPath("111/spa/pore/%d.png", {id}), .scratchOut = true, .x = 260, .y = 440, .z = z::scratchPore,
         .tag = tag::scratchPore},
        {.image = "111/spa/noseWater/5.png", .scratchOut = true, .x = 290, .y = 330, .z = z::scratchNoseWater,
         .tag = tag::scratchNoseWater},
        {.image = "111/spa/glassHurt/0.png", .scratchOut = true, .x = 220, .y = 560, .z = z::scratchGlassHurt1,
         .tag = tag::scratchGlassHurt1},
        {.image = fillPath("111/model/%d/3-1.png", {id}), .scratchOut = false, .x = 0, .y = 0, .z = z::scratchSkin,
         .tag = tag::scratchSkin},
    };
    // Each group's cout equals the number of its positions, here six; change both together.
    d.noseHair = {.image = "111/spa/noseHair/%d.png",
                  .xy = {{275, 340}, {295, 335}, {315, 332}, {345, 332}, {365, 335}, {385, 340}},
                  .z = 10, .baseTag = 1200, .cout = 6};
    d.acne = {.image = "111/spa/acne/%d.png", .xy = {{200, 450}, {420, 460}, {330, 520}}, .z = z::acne, .baseTag = 1300,
              .cout = 3};
    // The marks lie side by side where the glasses sat, which differs between the two face shapes.
    const float markY = id <= 3 ? 570 : 590;
    // Character 3 gets its marks at y 570, character 4 at 590.
    d.glassHurt = {.image = "111/spa/glassHurt/%d-1.png", .xy = {{230, markY}, {370, markY}}, .z = 10, .baseTag = 1400,
                   .cout = 2};
}

const std::vector<ScratchRow>& scratchData() { return data().rows; }
const DropGroup& noseHairData() { return data().noseHair; }
const DropGroup& acneData() { return data().acne; }
const DropGroup& glassHurtData() { return data().glassHurt; }

}  // namespace game::config_spa111
