#include "game/112/config_bench112.h"

namespace game::config_bench112 {

namespace {

using namespace BenchTables;
using engine::Vec2;

// Pages 1 and 2 each carry a towel and a shower head like these; they are separate tools.
SpaBenchItem towel() {
    return {.image = "112/spa/tools/12a.png", .toolOptions = {.toolPointLocal = Vec2{178, 330}}, .x = v2(190, 260),
            .y = v2(-160, -160), .tip = 0, .touchEnable = true};
}
SpaBenchItem showerHead() {
    return {.image = "112/spa/tools/2a.png",
            .toolOptions = {.toolPointLocal = Vec2{19, 911}, .touchSound = kSpongeSound, .scaleOnPickUp = 1.1f},
            .x = v2(480, 610), .y = v2(-740, -710), .tip = 5, .touchEnable = true};
}
// The five warm stones of page 6 differ only in x.
SpaBenchItem warmStone(float phoneX, float tabletX) {
    return {.image = "112/spa/tools/17a.png", .toolOptions = {.toolPointLocal = Vec2{0, 0}, .touchSound = kScrubSound},
            .x = v2(phoneX, tabletX), .y = v2(40, 40), .tip = 9, .touchEnable = true};
}

BenchTableSet make() {
    BenchTableSet t;
    // Tip 10 is carried by no item: the stage shows it itself through toolTipAnimate.
    t.spaBenchConfig = spaBenchConfig(112, benchBackground(112), 11);
    t.spaBench = {
        {
            // soap dish, with the soap on it
            {.image = "112/spa/tools/3a.png", .toolOptions = {.canPickUp = false}, .x = v2(17, 27), .y = v2(28, 20)},
            {.image = "112/spa/tools/3b.png", .toolOptions = {.toolPointLocal = Vec2{91, 73}}, .x = v2(17, 27),
             .y = v2(28, 20), .tip = 3, .touchEnable = true},
            towel(),
            showerHead(),
        },
        {
            // mask box and face mask
            {.image = "112/spa/tools/4a.png", .toolOptions = {.canPickUp = false}, .x = v2(6, 10), .y = v2(0, 0)},
            {.image = "112/spa/tools/4b.png", .toolOptions = {.toolPointLocal = Vec2{20, 20}}, .x = v2(40, 60),
             .y = v2(0, 0), .tip = 6, .touchEnable = true},
            towel(),
            showerHead(),
        },
        {
            // wax-strip pack, with the strip on it
            {.image = "112/spa/tools/15a.png", .toolOptions = {.canPickUp = false}, .x = v2(50, 50), .y = v2(10, 10)},
            {.image = "112/spa/tools/15f.png",
             .toolOptions = {.toolPointLocal = Vec2{123, 291}, .touchSound = kScrubSound, .scaleOnPickUp = 1.5f},
             .x = v2(50, 50), .y = v2(10, 10), .tip = 8, .touchEnable = true},
            // pore spray nozzle
            {.image = "112/spa/tools/8a.png", .toolOptions = {.toolPointLocal = Vec2{-40, 200}}, .x = v2(270, 320),
             .y = v2(-10, -10), .tip = 1, .touchEnable = true},
            // pimple tool
            {.image = "112/spa/tools/10a.png", .toolOptions = {.toolPointLocal = Vec2{53, 275}, .touchSound = kSteamSound},
             .x = v2(450, 580), .y = v2(-80, -80), .shadow = "112/spa/tools/10b.png", .tip = 2, .touchEnable = true},
        },
        {
            // ointment bottle
            {.image = "112/spa/tools/11a.png", .toolOptions = {.toolPointLocal = Vec2{20, 140}, .touchSound = kPimpleSound},
             .x = v2(90, 110), .y = v2(10, 10), .tip = 7, .touchEnable = true},
            // X-ray, placed by device triples, far enough from the right edge that its working
            // point shows on every screen
            {.image = "112/spa/tools/16a.png", .toolOptions = {.toolPointLocal = Vec2{86, 238}, .touchSound = kScrubSound},
             .x = v3(530, 530, 658), .y = v3(140, 210, 180), .tip = 11, .touchEnable = true},
            // strap-mark cleaner
            {.image = "112/spa/tools/13a.png", .toolOptions = {.toolPointLocal = Vec2{59, 63}, .touchSound = kSteamSound},
             .x = v2(390, 420), .y = v2(20, 20), .tip = 4, .touchEnable = true},
        },
        // Page 5 is empty: the stage answers the turn to it with a step of its own.
        {},
        {
            warmStone(90, 100),
            warmStone(190, 200),
            warmStone(290, 320),
            warmStone(390, 460),
            warmStone(490, 580),
        },
    };
    t.makeupBenchConfig = makeupBenchConfig(v3(6, 6, 6), v3(520, 680, 610), v3(40, 60, 80));
    // headwear, clothes, shoes: items swapped in from the chooser, no tools
    t.makeupData = {{
        {.image = "112/5.png"},
        {.image = "112/6.png"},
        {.image = "112/7.png"},
    }};
    return t;
}

BenchTableStore store{make};

}  // namespace

void initialize() { store.initialize(); }
const BenchTableSet& tables() { return store.tables(); }

SpaBenchParts createSpaBench() { return buildSpaBench(tables()); }
MakeupBenchParts createMakeupBench() { return buildMakeupBench(tables()); }

}  // namespace game::config_bench112
