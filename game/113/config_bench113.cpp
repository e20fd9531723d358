/*
 * Builds the tool tables for folder 113's spa and makeup benches and turns them into bench parts
 * on request. One function fills both halves of the set, the spa tools and the makeup tools, and a
 * store private to this unit holds the result. Both create functions read that one set through
 * tables(), so a change to a row reaches the bench without touching the code that builds it.
 */
#include "game/113/config_bench113.h"

namespace game::config_bench113 {

namespace {

using namespace BenchTables;
using engine::Vec2;

// The spa tool pictures named here also stand in the tools list of config_preload113::spa(), so a
// picture added or renamed in a row has to be changed there too.
BenchTableSet make() {
    BenchTableSet t;
    t.spaBenchConfig = spaBenchConfig(113, benchBackground(113), 13);
    // Five groups in the order of the spa stage's pages: the first three work on the palm, the
    // last two on the back of the hand. A holder and what lies on it are two rows with the same x
    // and y, such as dish and soap at v2(17, 60), v2(28, 20); move both together or the soap
    // leaves its dish. The holder cannot be picked up and has no tip. The tips use each number
    // from 1 to 13 once.
    t.spaBench = {
        {
            // soap dish, with the soap on it
            {.image = "113/spa/tools/3a.png", .toolOptions = {.canPickUp = false}, .x = v2(17, 60), .y = v2(28, 20)},
            {.image = "113/spa/tools/3b.png", .toolOptions = {.toolPointLocal = Vec2{91, 73}}, .x = v2(17, 60),
             .y = v2(28, 20), .tip = 10, .touchEnable = true},
            // towel
            {.image = "113/spa/tools/12a.png", .toolOptions = {.toolPointLocal = Vec2{178, 330}}, .x = v2(190, 260),
             .y = v2(-160, -160), .tip = 6, .touchEnable = true},
            // shower head
            {.image = "113/spa/tools/2a.png",
             .toolOptions = {.toolPointLocal = Vec2{19, 911}, .touchSound = kSpongeSound, .scaleOnPickUp = 1.1f},
             .x = v2(480, 560), .y = v2(-740, -710), .tip = 4, .touchEnable = true},
        },
        {
            // blister ointment
            {.image = "113/spa/tools/11a.png", .toolOptions = {.toolPointLocal = Vec2{15, 177}, .touchSound = kPimpleSound},
             .x = v2(120, 200), .y = v2(10, 10), .tip = 9, .touchEnable = true},
            // callus file
            {.image = "113/spa/tools/10a.png", .toolOptions = {.toolPointLocal = Vec2{27, 247}, .touchSound = kSteamSound},
             .x = v2(400, 500), .y = v2(-80, -80), .tip = 5, .touchEnable = true},
        },
        {
            // splinter remover
            {.image = "113/spa/tools/4a.png", .toolOptions = {.toolPointLocal = Vec2{10, 30}, .touchSound = kPimpleSound},
             .x = v2(10, 30), .y = v2(10, 10), .tip = 11, .touchEnable = true},
            // X-ray, placed by device triples, far enough from the right edge that its working
            // point shows on every screen
            {.image = "113/spa/tools/16a.png", .toolOptions = {.toolPointLocal = Vec2{86, 238}, .touchSound = kScrubSound},
             .x = v3(530, 530, 658), .y = v3(50, 110, 70), .tip = 13, .touchEnable = true},
            // ice pack
            {.image = "113/spa/tools/13a.png", .toolOptions = {.toolPointLocal = Vec2{59, 63}, .touchSound = kSteamSound},
             .x = v2(240, 280), .y = v2(-20, -20), .tip = 1, .touchEnable = true},
            // splint
            {.image = "113/spa/tools/21a.png", .toolOptions = {.toolPointLocal = Vec2{59, 63}, .touchSound = kSteamSound},
             .x = v2(380, 440), .y = v2(20, 20), .tip = 3, .touchEnable = true},
        },
        {
            // plaster box, with the plaster on it
            {.image = "113/spa/tools/15a.png", .toolOptions = {.canPickUp = false}, .x = v2(80, 100), .y = v2(10, 10)},
            {.image = "113/spa/tools/15f.png", .toolOptions = {.toolPointLocal = Vec2{66, 53}, .touchSound = kScrubSound},
             .x = v2(80, 100), .y = v2(10, 10), .tip = 2, .touchEnable = true},
            // cotton ball
            {.image = "113/spa/tools/17a.png", .toolOptions = {.toolPointLocal = Vec2{0, 0}, .touchSound = kScrubSound},
             .x = v2(300, 400), .y = v2(40, 40), .tip = 7, .touchEnable = true},
        },
        {
            // medicine spray
            {.image = "113/spa/tools/18a.png", .toolOptions = {.toolPointLocal = Vec2{15, 205}, .touchSound = kScrubSound},
             .x = v2(120, 140), .y = v2(-10, -10), .tip = 8, .touchEnable = true},
            // syringe
            {.image = "113/spa/tools/20a.png", .toolOptions = {.toolPointLocal = Vec2{27, 317}, .touchSound = kScrubSound},
             .x = v2(400, 480), .y = v2(10, 10), .tip = 12, .touchEnable = true},
        },
    };
    // The first value is the same on all three device classes; the other two vary.
    t.makeupBenchConfig = makeupBenchConfig(v3(6, 6, 6), v3(640, 760, 700), v3(40, 60, 50));
    // One row for each makeup button, not for each nail: the five nails' item records share the
    // single polish tool, which is aimed at another nail's layer when a polish is picked. Both
    // tools can stand at the same spot because the makeup stage hides the two of them whenever it
    // switches between hand view and close-up.
    t.makeupData = {{
        // hand tattoo
        {.image = "113/5.png",
         .tool = MakeupTool{.image = "113/makeup/1.png", .toolOptions = {.canPickUp = true, .toolPointLocal = Vec2{14, 35}},
                            .x = v2(490, 590), .y = v2(200, 200), .z = 2, .touchEnable = true}},
        // nail polish
        {.image = "113/6.png",
         .tool = MakeupTool{.image = "113/makeup/2.png", .toolOptions = {.canPickUp = true, .toolPointLocal = Vec2{20, 23}},
                            .x = v2(490, 590), .y = v2(200, 200), .z = 2, .touchEnable = true}},
    }};
    return t;
}

// Takes the function itself, not a finished set, which leaves the call to make() to the store.
BenchTableStore store{make};

}  // namespace

void initialize() { store.initialize(); }
// Hands out a reference rather than a copy, so both builders below work from the store's own set.
const BenchTableSet& tables() { return store.tables(); }

SpaBenchParts createSpaBench() { return buildSpaBench(tables()); }
// The makeup stage keeps this function in its folder description and calls it through there, so
// its signature has to fit that field.
MakeupBenchParts createMakeupBench() { return buildMakeupBench(tables()); }

}  // namespace game::config_bench113
