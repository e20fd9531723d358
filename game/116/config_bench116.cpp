/*
 * Describes folder 116's two benches as tables and builds the benches from them. make fills one
 * table set with the spa tools page by page and the four makeup tools; a single store keeps it,
 * and both create functions read it through tables(). A change to a row in make therefore reaches
 * the benches without any other edit here.
 */
#include "game/116/config_bench116.h"

namespace game::config_bench116 {

namespace {

using namespace BenchTables;
using engine::Vec2;

// The four makeup tools share one position, depth and touch setting; they differ just in their
// picture and in the point of it that does the work, given in the tool's own coordinates.
MakeupTool makeupTool(const char* image, Vec2 toolPoint) {
    return {.image = image, .toolOptions = {.canPickUp = true, .toolPointLocal = toolPoint}, .x = v2(390, 590),
            .y = v2(200, 200), .z = 2, .touchEnable = true};
}

BenchTableSet make() {
    BenchTableSet t;
    // The 12 agrees with the tip numbers below, which run from 1 to 12 without a gap. Tip 0, or
    // none, belongs to the two pieces that cannot be picked up.
    t.spaBenchConfig = spaBenchConfig(116, benchBackground(116), 12);
    // The outer braces are pages and the inner ones the tools of a page, so a tool's place is its
    // position in the list. The soap dish and the plaster box count as entries too: the soap is
    // second on page one and the plaster third on page four. Inserting a row shifts those after
    // it. The dish and the box share their x and y with the piece lying on them, so each pair has
    // to be moved together.
    t.spaBench = {
        {
            // soap dish (scenery: no tip, no touch), with the soap on it
            {.image = "116/spa/tools/1a.png", .toolOptions = {.canPickUp = false}, .x = v2(30, 60), .y = v2(10, 10)},
            {.image = "116/spa/tools/1b.png", .toolOptions = {.toolPointLocal = Vec2{94, 73}}, .x = v2(30, 60),
             .y = v2(10, 10), .tip = 1, .touchEnable = true},
            // shower head
            {.image = "116/spa/tools/2a.png", .toolOptions = {.toolPointLocal = Vec2{79, 949}}, .x = v2(230, 280),
             .y = v2(-790, -790), .tip = 2, .touchEnable = true},
            // towel
            {.image = "116/spa/tools/3a.png", .toolOptions = {.toolPointLocal = Vec2{163, 204}}, .x = v2(360, 460),
             .y = v2(-140, -140), .tip = 3, .touchEnable = true},
        },
        {
            // dark-circle device
            {.image = "116/spa/tools/4a.png", .toolOptions = {.toolPointLocal = Vec2{4, 205}, .touchSound = kPimpleSound},
             .x = v2(10, 30), .y = v2(10, 10), .tip = 4, .touchEnable = true},
            // syringe: turns to 90 degrees while held
            {.image = "116/spa/tools/5a.png",
             .toolOptions = {.toolPointLocal = Vec2{0, 27}, .touchSound = kScrubSound, .rotateOnPickUp = 90},
             .x = v2(180, 220), .y = v2(20, 20), .tip = 5, .touchEnable = true},
            // laser
            {.image = "116/spa/tools/6a.png", .toolOptions = {.toolPointLocal = Vec2{-20, 240}, .touchSound = kPimpleSound},
             .x = v2(520, 580), .y = v2(10, 10), .tip = 6, .touchEnable = true},
        },
        {
            // medicine spray
            {.image = "116/spa/tools/7a.png", .toolOptions = {.toolPointLocal = Vec2{-40, 205}, .touchSound = kPimpleSound},
             .x = v2(80, 120), .y = v2(-20, -20), .tip = 7, .touchEnable = true},
            // ointment
            {.image = "116/spa/tools/8a.png", .toolOptions = {.toolPointLocal = Vec2{14, 178}, .touchSound = kSteamSound},
             .x = v2(260, 310), .y = v2(10, 10), .tip = 8, .touchEnable = true},
            // acne needle
            {.image = "116/spa/tools/9a.png", .toolOptions = {.toolPointLocal = Vec2{14, 217}, .touchSound = kSteamSound},
             .x = v2(400, 480), .y = v2(10, 10), .tip = 9, .touchEnable = true},
        },
        {
            // blackhead strip
            {.image = "116/spa/tools/10a.png", .toolOptions = {.toolPointLocal = Vec2{77, 52}, .touchSound = kScrubSound},
             .x = v2(20, 40), .y = v2(10, 10), .tip = 10, .touchEnable = true},
            // plaster box: sounds when touched but stays put; the plaster lies on it
            {.image = "116/spa/tools/11a.png",
             .toolOptions = {.canPickUp = false, .toolPointLocal = Vec2{27, 317}, .touchSound = kScrubSound},
             .x = v2(220, 280), .y = v2(10, 10), .tip = 0, .touchEnable = true},
            {.image = "116/spa/tools/11c.png", .toolOptions = {.toolPointLocal = Vec2{79, 60}, .touchSound = kScrubSound},
             .x = v2(220, 280), .y = v2(10, 10), .tip = 11, .touchEnable = true},
            // tweezers
            {.image = "116/spa/tools/12a.png", .toolOptions = {.toolPointLocal = Vec2{9, 23}, .touchSound = kScrubSound},
             .x = v2(420, 480), .y = v2(20, 20), .tip = 12, .touchEnable = true},
        },
    };
    // The tall-phone gap is 20, not the 60 of folders 113 and 114.
    t.makeupBenchConfig = makeupBenchConfig(v3(6, 6, 6), v3(640, 760, 700), v3(40, 20, 50));
    // Same order as the paint-in rows of config_makeup116: eye shadow, eyeliner, blush, lip. Each
    // entry has two pictures, its own and that of the tool.
    t.makeupData = {{
        {.image = "116/201.png", .tool = makeupTool("116/makeup/1.png", {15, 103})},    // eye shadow
        {.image = "116/202.png", .tool = makeupTool("116/makeup/2.png", {10, 112})},    // eyeliner
        {.image = "116/203.png", .tool = makeupTool("116/makeup/3.png", {30, 100})},    // blush
        {.image = "116/204.png", .tool = makeupTool("116/makeup/4/1.png", {8, 203})},  // lip colour
    }};
    return t;
}

// Receives make itself, not a finished table, and is the one object behind initialize and tables,
// so the spa and makeup benches work from the same set.
BenchTableStore store{make};

}  // namespace

void initialize() { store.initialize(); }
const BenchTableSet& tables() { return store.tables(); }

// Each call builds from the shared tables, which it can only read.
SpaBenchParts createSpaBench() { return buildSpaBench(tables()); }
MakeupBenchParts createMakeupBench() { return buildMakeupBench(tables()); }

}  // namespace game::config_bench116
