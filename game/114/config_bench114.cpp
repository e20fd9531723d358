/*
 * Builds folder 114's bench tables: twelve treatment tools in five groups for the spa bench, and
 * two categories for the makeup bench. One function fills a whole BenchTableSet, the store is
 * handed that function, and both create functions build their bench from the set the store
 * returns. A change to a row therefore reaches its bench with no change to the functions at the
 * end. The folder's makeup scene takes createMakeupBench as a callback.
 */
#include "game/114/config_bench114.h"

namespace game::config_bench114 {

namespace {

using namespace BenchTables;
using engine::Vec2;

BenchTableSet make() {
    BenchTableSet t;
    // The last argument, 10, belongs with the tip numbers in the rows below, so a further tip
    // picture means raising it too.
    t.spaBenchConfig = spaBenchConfig(114, benchBackground(114), 10);
    // The groups hold 3, 2, 2, 2 and 3 tools. A tip number is written out in its row and not
    // worked out from the row's place: the bath cap comes third with tip 10, the ice pack fifth
    // with tip 9. A row can move without its tip changing.
    t.spaBench = {
        {
            // scissors
            {.image = "114/spa/tools/100-1.png", .toolOptions = {.toolPointLocal = Vec2{50, 132}}, .x = v2(6, 20),
             .y = v2(0, 0), .tip = 1, .touchEnable = true},
            // lice ointment
            {.image = "114/spa/tools/101-1.png", .toolOptions = {.toolPointLocal = Vec2{0, 22}}, .x = v2(230, 280),
             .y = v2(30, 30), .tip = 2, .touchEnable = true},
            // bath cap
            {.image = "114/spa/tools/102.png", .toolOptions = {.toolPointLocal = Vec2{91, 73}}, .x = v2(430, 520),
             .y = v2(0, 0), .tip = 10, .touchEnable = true},
        },
        {
            // hair tonic
            {.image = "114/spa/tools/103-1.png", .toolOptions = {.toolPointLocal = Vec2{15, 177}, .touchSound = kPimpleSound},
             .x = v2(140, 200), .y = v2(0, 0), .tip = 3, .touchEnable = true},
            // ice pack
            {.image = "114/spa/tools/104-1.png", .toolOptions = {.toolPointLocal = Vec2{80, 106}, .touchSound = kSteamSound},
             .x = v2(360, 450), .y = v2(30, 30), .tip = 9, .touchEnable = true},
        },
        {
            // shampoo
            {.image = "114/spa/tools/105-1.png", .toolOptions = {.toolPointLocal = Vec2{10, 216}, .touchSound = kPimpleSound},
             .x = v2(120, 180), .y = v2(-20, -20), .tip = 4, .touchEnable = true},
            // sponge
            {.image = "114/spa/tools/106.png", .toolOptions = {.toolPointLocal = Vec2{120, 84}, .touchSound = kSteamSound},
             .x = v2(300, 380), .y = v2(10, 10), .tip = 0, .touchEnable = true},
        },
        {
            // shower head
            {.image = "114/spa/tools/107-1.png", .toolOptions = {.toolPointLocal = Vec2{72, 962}}, .x = v2(120, 140),
             .y = v2(-700, -700), .tip = 5, .touchEnable = true},
            // towel
            {.image = "114/spa/tools/108-1.png", .toolOptions = {.toolPointLocal = Vec2{166, 209}, .touchSound = kScrubSound},
             .x = v2(300, 350), .y = v2(-120, -120), .tip = 6, .touchEnable = true},
        },
        {
            // hair dryer
            {.image = "114/spa/tools/109-1.png", .toolOptions = {.toolPointLocal = Vec2{15, 205}, .touchSound = kScrubSound},
             .x = v2(20, 30), .y = v2(-10, -10), .tip = 7, .touchEnable = true},
            // comb
            {.image = "114/spa/tools/110-1.png", .toolOptions = {.toolPointLocal = Vec2{27, 317}, .touchSound = kScrubSound},
             .x = v2(220, 280), .y = v2(10, 10), .tip = 8, .touchEnable = true},
            // perfume bottle: its tip 12 is beyond the ten tip pictures, so it shows none
            {.image = "114/spa/tools/111-1.png", .toolOptions = {.toolPointLocal = Vec2{27, 317}, .touchSound = kScrubSound},
             .x = v2(480, 580), .y = v2(-30, -30), .tip = 12, .touchEnable = true},
        },
    };
    t.makeupBenchConfig = makeupBenchConfig(v3(6, 6, 6), v3(640, 760, 700), v3(40, 60, 50));
    // The order matches the scene's item records and its first-click voices: dye first, head wear
    // second, so all three must be reordered together. Only the dye has a tool, because it is
    // painted on; head wear is swapped as a picture and needs none.
    t.makeupData = {{
        // hair colour
        {.image = "114/5.png",
         .tool = MakeupTool{.image = "114/makeup/1.png", .toolOptions = {.canPickUp = true, .toolPointLocal = Vec2{30, 182}},
                            .x = v2(390, 590), .y = v2(200, 200), .z = 2, .touchEnable = true}},
        // head wear
        {.image = "114/6.png"},
    }};
    return t;
}

// Receives the function itself, not a finished set. Both benches read through this one object.
BenchTableStore store{make};

}  // namespace

void initialize() { store.initialize(); }
const BenchTableSet& tables() { return store.tables(); }

SpaBenchParts createSpaBench() { return buildSpaBench(tables()); }
MakeupBenchParts createMakeupBench() { return buildMakeupBench(tables()); }

}  // namespace game::config_bench114
