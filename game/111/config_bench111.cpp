/*
 * Holds one folder's two benches as tables and builds the benches from them. make() fills the
 * whole set in one go, with v2 and v3 picking numbers for the device, so it must run after the
 * device class is known. The store therefore gets the function, not a finished set, and both
 * builds read through tables().
 */
#include "game/111/config_bench111.h"

namespace game::config_bench111 {

namespace {

using namespace BenchTables;
using engine::Vec2;

// Pages 1 and 2 each carry a towel and a shower head like these; they are separate tools.
SpaBenchItem towel() {
    // A function, so v2 picks the value when make() runs: x is 220 on phones and 270 on tablets.
    // Each call returns a separate item, and a change here reaches both pages.
    return {.image = "111/spa/tools/12a.png", .toolOptions = {.toolPointLocal = Vec2{180, 330}}, .x = v2(220, 270),
            .y = v2(-160, -160), .tip = 0, .touchEnable = true};
}
SpaBenchItem showerHead() {
    return {.image = "111/spa/tools/2.png",
            .toolOptions = {.toolPointLocal = Vec2{19, 911}, .touchSound = kSpongeSound, .scaleOnPickUp = 1.1f},
            .x = v2(520, 610), .y = v2(-678, -695), .tip = 0, .touchEnable = true};
}

BenchTableSet make() {
    BenchTableSet t;
    t.spaBenchConfig = spaBenchConfig(111, std::nullopt, 9);
    // A tool's place is its page and its position in that page, and rests that cannot be picked up
    // take a position too: the soap is second on page 1 and the tissue fourth on page 4. A rest
    // comes before the tool lying on it. Putting an item in between shifts the position of those
    // after it on the page.
    t.spaBench = {
        {
            // soap dish, with the soap on it
            {.image = "111/spa/tools/3a.png", .toolOptions = {.canPickUp = false}, .x = v2(17, 27), .y = v2(28, 20)},
            {.image = "111/spa/tools/3b.png", .x = v2(17, 27), .y = v2(28, 20), .tip = 7, .touchEnable = true},
            towel(),
            showerHead(),
        },
        {
            // mask box, with the face mask on it
            {.image = "111/spa/tools/4a.png", .toolOptions = {.canPickUp = false}, .x = v2(17, 27), .y = v2(0, 0)},
            {.image = "111/spa/tools/4b.png", .toolOptions = {.toolPointLocal = Vec2{20, 20}}, .x = v2(17, 27),
             .y = v2(0, 0), .tip = 5, .touchEnable = true},
            towel(),
            showerHead(),
        },
        {
            // nose mask
            {.image = "111/spa/tools/9a.png", .toolOptions = {.toolPointLocal = Vec2{53, 31}, .touchSound = kSteamSound},
             .x = v2(17, 27), .y = v2(30, 30), .tip = 1, .touchEnable = true},
            // pore spray nozzle
            {.image = "111/spa/tools/8a.png", .toolOptions = {.toolPointLocal = Vec2{8, 204}}, .x = v2(280, 330),
             .y = v2(-20, -40), .tip = 3, .touchEnable = true},
            // nose-hair scissors
            {.image = "111/spa/tools/6a.png", .toolOptions = {.toolPointLocal = Vec2{86, 238}, .touchSound = kScrubSound},
             .x = v2(480, 580), .y = v2(9, 2), .tip = 9, .touchEnable = true},
        },
        {
            // pimple tool
            {.image = "111/spa/tools/10a.png", .toolOptions = {.toolPointLocal = Vec2{53, 275}, .touchSound = kSteamSound},
             .x = v2(30, 30), .y = v2(0, 0), .shadow = "111/spa/tools/10b.png", .tip = 4, .touchEnable = true},
            // ointment bottle
            {.image = "111/spa/tools/11a.png", .toolOptions = {.toolPointLocal = Vec2{18, 177}, .touchSound = kPimpleSound},
             .x = v2(210, 270), .y = v2(0, 0), .tip = 8, .touchEnable = true},
            // tissue box, with the tissue on it (20 points to its right on phones)
            {.image = "111/spa/tools/7a.png", .toolOptions = {.canPickUp = false}, .x = v2(400, 500), .y = v2(-10, -10)},
            {.image = "111/spa/tools/7c.png", .toolOptions = {.toolPointLocal = Vec2{123, 291}, .touchSound = kScrubSound},
             .x = v2(420, 500), .y = v2(-10, -10), .tip = 2, .touchEnable = true},
        },
        {
            // powder puff
            {.image = "111/spa/tools/13a.png",
             .toolOptions = {.toolPointLocal = Vec2{88, 84}, .touchSound = kSteamSound, .scaleOnPickUp = 1.1f},
             .x = v2(130, 130), .y = v2(20, 30), .tip = 0, .touchEnable = true},
            // perfume
            {.image = "111/spa/tools/14a.png", .toolOptions = {.touchSound = kScrubSound}, .x = v2(380, 470),
             .y = v2(-40, -40), .tip = 6, .touchEnable = true},
        },
    };
    t.makeupBenchConfig = makeupBenchConfig(v3(20, 19, 21), v3(506, 569, 620), v3(66, 89, 100));
    // Blush brings a tool of its own; accessories leave the tool unset, so code reading a category
    // must allow for none.
    t.makeupData = {{
        // blush
        {.image = "111/5.png",
         .tool = MakeupTool{.image = "111/makeup/tool/0.png",
                            .toolOptions = {.canPickUp = true, .toolPointLocal = Vec2{31, 84}},
                            .x = v2(490, 590), .y = v2(200, 200), .z = 2, .touchEnable = true}},
        // accessories
        {.image = "111/6.png"},
    }};
    return t;
}

// Local to this file, so other code reaches the tables only through the functions below.
BenchTableStore store{make};

}  // namespace

void initialize() { store.initialize(); }
const BenchTableSet& tables() { return store.tables(); }

// tables() gives a const reference, so building a bench leaves the set unchanged and a second
// build starts from the same values.
SpaBenchParts createSpaBench() { return buildSpaBench(tables()); }
MakeupBenchParts createMakeupBench() { return buildMakeupBench(tables()); }

}  // namespace game::config_bench111
