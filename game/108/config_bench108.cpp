/*
 * Holds the data of bench 108 and hands it out. make() fills one table set with the layout of the
 * spa and makeup benches, the store keeps that set, and both create functions build their parts
 * from it through tables(). A change of position, picture or sound therefore belongs in make()
 * alone. The shared builders do the rest of the work.
 */
#include "game/108/config_bench108.h"

namespace game::config_bench108 {

namespace {

using namespace BenchTables;
using engine::Vec2;

// The entries use designated initializers, which must follow the order in which the fields are
// declared. A field that is left out keeps its default, so each item names only what sets it
// apart.
BenchTableSet make() {
    BenchTableSet t;
    // No tip pictures on this bench: no item carries a tip.
    t.spaBenchConfig = spaBenchConfig(108, std::nullopt, 0);
    // Three groups, of five, four and three items. Two pairs lie on top of each other by having
    // the same x and y: 3a with 3d, and 8a with 8f. Move both items of a pair together, and keep
    // the higher z on the one that is picked up. The lower item of each pair has canPickUp off; 8a
    // still sets touchEnable, while 3a leaves it out.
    t.spaBench = {
        {
            // tissue box, with the tissue lying on it (z 10 over z 1)
            {.image = "108/spa/tools/3a.png", .toolOptions = {.canPickUp = false}, .x = v2(3, 7), .y = v2(2, -1), .z = 1},
            {.image = "108/spa/tools/3d.png",
             .toolOptions = {.toolPointLocal = Vec2{123, 280}, .touchSound = kScrubSound, .scaleOnPickUp = 1.1f},
             .x = v2(3, 7), .y = v2(2, -1), .z = 10, .touchEnable = true},
            // tooth clamp
            {.image = "108/spa/tools/4c.png", .toolOptions = {.toolPointLocal = Vec2{50, 280}}, .x = v2(232, 254),
             .y = v2(-117, -114), .z = 2, .shadow = "108/spa/tools/4b.png", .touchEnable = true},
            // braces clamp
            {.image = "108/spa/tools/5a.png", .toolOptions = {.toolPointLocal = Vec2{50, 280}}, .x = v2(371, 423),
             .y = v2(-122, -125), .z = 2, .shadow = "108/spa/tools/5b.png", .touchEnable = true},
            // shower head
            {.image = "108/spa/tools/2.png",
             .toolOptions = {.toolPointLocal = Vec2{16, 906}, .touchSound = kSpongeSound, .scaleOnPickUp = 1.1f},
             .x = v2(522, 640), .y = v2(-678, -695), .z = 1, .touchEnable = true},
        },
        {
            // pimple needle
            {.image = "108/spa/tools/10a.png", .toolOptions = {.toolPointLocal = Vec2{50, 278}}, .x = v2(69, 147),
             .y = v2(-93, -89), .z = 1, .shadow = "108/spa/tools/10b.png", .touchEnable = true},
            // wax-strip pack: clicks when touched but stays put; the strip lies on it
            {.image = "108/spa/tools/8a.png", .toolOptions = {.canPickUp = false}, .x = v2(225, 283), .y = v2(45, 57),
             .z = 1, .shadow = "108/spa/tools/8b.png", .touchEnable = true},
            {.image = "108/spa/tools/8f.png", .toolOptions = {.toolPointLocal = Vec2{0, 0}, .touchSound = kScrubSound},
             .x = v2(225, 283), .y = v2(45, 57), .z = 10, .touchEnable = true},
            // mole remover
            {.image = "108/spa/tools/6a.png", .toolOptions = {.toolPointLocal = Vec2{-10, 250}, .touchSound = kScrubSound},
             .x = v2(471, 537), .y = v2(9, 2), .z = 1, .touchEnable = true},
        },
        {
            // sponge
            {.image = "108/spa/tools/9a.png", .toolOptions = {.touchSound = kSteamSound, .scaleOnPickUp = 1.1f},
             .x = v2(20, 32), .y = v2(6, 29), .z = 1, .shadow = "108/spa/tools/9b.png", .touchEnable = true},
            // toothbrush
            {.image = "108/spa/tools/7a.png", .toolOptions = {.toolPointLocal = Vec2{-50, 120}, .touchSound = kScrubSound},
             .x = v2(249, 299), .y = v2(6, 16), .z = 1, .touchEnable = true},
            // air freshener
            {.image = "108/spa/tools/11a.png", .toolOptions = {.toolPointLocal = Vec2{22, 45}, .touchSound = kPimpleSound},
             .x = v2(453, 588), .y = v2(5, 1), .z = 1, .shadow = "108/spa/tools/11b.png", .touchEnable = true},
        },
    };
    t.makeupBenchConfig = makeupBenchConfig(v3(20, 19, 21), v3(506, 569, 620), v3(66, 89, 100));
    // Both entries have the same place, depth and tool point and differ only in their pictures.
    // Change the shared numbers in both, or the tool will shift when one set takes the place of
    // the other.
    t.makeupData = {{
        // lip colours, first and second set
        {.image = "108/5.png",
         .tool = MakeupTool{.image = "108/makeup/tool/lip1/1.png",
                            .toolOptions = {.canPickUp = true, .toolPointLocal = Vec2{7, 262}},
                            .x = v2(490, 590), .y = v2(400, 400), .z = 2, .touchEnable = true}},
        {.image = "108/6.png",
         .tool = MakeupTool{.image = "108/makeup/tool/lip2/1.png",
                            .toolOptions = {.canPickUp = true, .toolPointLocal = Vec2{7, 262}},
                            .x = v2(490, 590), .y = v2(400, 400), .z = 2, .touchEnable = true}},
    }};
    return t;
}

// Receives the function itself and not its result, so filling the tables is left to the store. It
// is private to this namespace and reached from outside only through the functions below.
BenchTableStore store{make};

}  // namespace

void initialize() { store.initialize(); }
// Returns a reference into the store, not a copy, so callers share one set and cannot change it.
const BenchTableSet& tables() { return store.tables(); }

// Both benches read the same set, so an edit to the tables reaches each of them without a second
// change here.
SpaBenchParts createSpaBench() { return buildSpaBench(tables()); }
MakeupBenchParts createMakeupBench() { return buildMakeupBench(tables()); }

}  // namespace game::config_bench108
