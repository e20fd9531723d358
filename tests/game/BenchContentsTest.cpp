// Every item of every character's spa and makeup bench, built on every device class, against
// the table of what it must be: a scene finds each tool by (page, index) and wires its
// treatment to it, so a tool that moves in the list or changes its options breaks the scene.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/benches/SpaBenchPage.h"
#include "tests/game/BenchModules.h"
#include "tests/support/Harness.h"

using namespace engine;
using namespace bench_test;
using game::ButtonLayer;
using game::ToolLayer;
using G::DeviceClass;

namespace {

// These paths are compared as text with the path a tool holds, not as pointers, so a tool may keep
// its own copy of the string. They must match it character for character, spaces included.
const char* const kSponge = "sfx/tool/p1_sponge select.mp3";
const char* const kScrub = "sfx/tool/p2_scrub select.mp3";
const char* const kSteam = "sfx/tool/p3_steam machine select.mp3";
const char* const kPimple = "sfx/tool/p3_pimple tool select.mp3";

// Expected state of a tool when it is lifted. The defaults matter: a row that names only `can`
// still expects scale 1 and turn 0, and the test checks both numbers for fixed tools too.
struct PickUp {
    bool can;
    float scale = 1;
    float turn = 0;
};
// Stays on the bench: the test expects both canPickUp and moveOnTouch to be false.
constexpr PickUp kFixed{false};
constexpr PickUp kPickUp{true};
// Scale is a factor and not an offset: scaled(1.1) expects a lifted tool a tenth larger, with no
// turn.
constexpr PickUp scaled(float s) { return {true, s, 0}; }
// Turn in degrees at unchanged size. In the table only the syringe at 116 2.2 uses it, with 90.
constexpr PickUp turned(float degrees) { return {true, 1, degrees}; }
// The tool point when none is given: the centre of the picture.
const std::optional<Vec2> kCentre;

// One spa bench item. A coordinate is (phone, tablet) or (small phone, tall phone, tablet).
struct SpaItem {
    // Page and index both count from 1, as getTool takes them. The test subtracts 1 from each to
    // reach the same item in the module's own table, and adds the index to a base tag to find the
    // shadow. Rows are filled by position, so the order of the members here is the order of the
    // columns below.
    int folder, page, index;
    const char* image;
    // Each axis is picked on its own, so it must hold two or three values whatever the other axis
    // holds.
    std::vector<float> x, y;  // bottom-left corner on the page
    // Local z order among the siblings on the page. Every row uses 1 or more, which keeps the
    // tools above the shadows at -1. A strip or tissue sharing the corner of its box can have a
    // higher value, as 108 1.2 has 10 over the box's 1.
    int z;
    PickUp pickUp;
    const char* sound;  // null: none of its own, so the bench click plays
    std::optional<Vec2> toolPoint;
    // Looked up in the module's bench table and not on the built tool.
    int tip;             // 0: none
    // Null is a check as well: the test then demands that no node carries the tag this tool's
    // shadow would have.
    const char* shadow;  // null: none
    // Whether the tool has a touch dispatcher. It is a column apart from pickUp because a fixed
    // tool may still take touches: the wax-strip pack at 108 2.2 and the plaster box at 116 4.2
    // do, while the soap dishes do not.
    bool touch;
};

// The expected spa benches of all characters in one list. The test finds tools by folder, page and
// index, so the order of the rows is free, but each item needs exactly one row: the rows of a
// folder are counted and compared with the size of its bench.
const std::vector<SpaItem>& spaItems() {
    // Built on the first call and shared by the runs for all device classes. As an example of
    // reading a row, 112 4.2 has x {530, 530, 658} and y {140, 210, 180}: its corner is (530, 140)
    // on a small phone, (530, 210) on a tall one and (658, 180) on a tablet. Folder 112 goes from
    // page 4 to page 6, so anything its bench table held on page 5 would make the final count
    // differ.
    static const std::vector<SpaItem> all{
        {108, 1, 1, "108/spa/tools/3a.png", {3, 7}, {2, -1}, 1, kFixed, nullptr, kCentre, 0, nullptr, false},  // tissue box
        {108, 1, 2, "108/spa/tools/3d.png", {3, 7}, {2, -1}, 10, scaled(1.1), kScrub, Vec2{123, 280}, 0, nullptr, true},  // tissue
        {108, 1, 3, "108/spa/tools/4c.png", {232, 254}, {-117, -114}, 2, kPickUp, nullptr, Vec2{50, 280}, 0, "108/spa/tools/4b.png", true},  // tooth clamp
        {108, 1, 4, "108/spa/tools/5a.png", {371, 423}, {-122, -125}, 2, kPickUp, nullptr, Vec2{50, 280}, 0, "108/spa/tools/5b.png", true},  // braces clamp
        {108, 1, 5, "108/spa/tools/2.png", {522, 640}, {-678, -695}, 1, scaled(1.1), kSponge, Vec2{16, 906}, 0, nullptr, true},  // shower head
        {108, 2, 1, "108/spa/tools/10a.png", {69, 147}, {-93, -89}, 1, kPickUp, nullptr, Vec2{50, 278}, 0, "108/spa/tools/10b.png", true},  // pimple needle
        {108, 2, 2, "108/spa/tools/8a.png", {225, 283}, {45, 57}, 1, kFixed, nullptr, kCentre, 0, "108/spa/tools/8b.png", true},  // wax-strip pack
        {108, 2, 3, "108/spa/tools/8f.png", {225, 283}, {45, 57}, 10, kPickUp, kScrub, Vec2{0, 0}, 0, nullptr, true},  // wax strip
        {108, 2, 4, "108/spa/tools/6a.png", {471, 537}, {9, 2}, 1, kPickUp, kScrub, Vec2{-10, 250}, 0, nullptr, true},  // mole remover
        {108, 3, 1, "108/spa/tools/9a.png", {20, 32}, {6, 29}, 1, scaled(1.1), kSteam, kCentre, 0, "108/spa/tools/9b.png", true},  // sponge
        {108, 3, 2, "108/spa/tools/7a.png", {249, 299}, {6, 16}, 1, kPickUp, kScrub, Vec2{-50, 120}, 0, nullptr, true},  // toothbrush
        {108, 3, 3, "108/spa/tools/11a.png", {453, 588}, {5, 1}, 1, kPickUp, kPimple, Vec2{22, 45}, 0, "108/spa/tools/11b.png", true},  // air freshener
        {111, 1, 1, "111/spa/tools/3a.png", {17, 27}, {28, 20}, 1, kFixed, nullptr, kCentre, 0, nullptr, false},  // soap dish
        {111, 1, 2, "111/spa/tools/3b.png", {17, 27}, {28, 20}, 1, kPickUp, nullptr, kCentre, 7, nullptr, true},  // soap
        {111, 1, 3, "111/spa/tools/12a.png", {220, 270}, {-160, -160}, 1, kPickUp, nullptr, Vec2{180, 330}, 0, nullptr, true},  // towel
        {111, 1, 4, "111/spa/tools/2.png", {520, 610}, {-678, -695}, 1, scaled(1.1), kSponge, Vec2{19, 911}, 0, nullptr, true},  // shower head
        {111, 2, 1, "111/spa/tools/4a.png", {17, 27}, {0, 0}, 1, kFixed, nullptr, kCentre, 0, nullptr, false},  // mask box
        {111, 2, 2, "111/spa/tools/4b.png", {17, 27}, {0, 0}, 1, kPickUp, nullptr, Vec2{20, 20}, 5, nullptr, true},  // face mask
        {111, 2, 3, "111/spa/tools/12a.png", {220, 270}, {-160, -160}, 1, kPickUp, nullptr, Vec2{180, 330}, 0, nullptr, true},  // towel
        {111, 2, 4, "111/spa/tools/2.png", {520, 610}, {-678, -695}, 1, scaled(1.1), kSponge, Vec2{19, 911}, 0, nullptr, true},  // shower head
        {111, 3, 1, "111/spa/tools/9a.png", {17, 27}, {30, 30}, 1, kPickUp, kSteam, Vec2{53, 31}, 1, nullptr, true},  // nose mask
        {111, 3, 2, "111/spa/tools/8a.png", {280, 330}, {-20, -40}, 1, kPickUp, nullptr, Vec2{8, 204}, 3, nullptr, true},  // pore spray nozzle
        {111, 3, 3, "111/spa/tools/6a.png", {480, 580}, {9, 2}, 1, kPickUp, kScrub, Vec2{86, 238}, 9, nullptr, true},  // nose-hair scissors
        {111, 4, 1, "111/spa/tools/10a.png", {30, 30}, {0, 0}, 1, kPickUp, kSteam, Vec2{53, 275}, 4, "111/spa/tools/10b.png", true},  // pimple tool
        {111, 4, 2, "111/spa/tools/11a.png", {210, 270}, {0, 0}, 1, kPickUp, kPimple, Vec2{18, 177}, 8, nullptr, true},  // ointment bottle
        {111, 4, 3, "111/spa/tools/7a.png", {400, 500}, {-10, -10}, 1, kFixed, nullptr, kCentre, 0, nullptr, false},  // tissue box
        {111, 4, 4, "111/spa/tools/7c.png", {420, 500}, {-10, -10}, 1, kPickUp, kScrub, Vec2{123, 291}, 2, nullptr, true},  // tissue
        {111, 5, 1, "111/spa/tools/13a.png", {130, 130}, {20, 30}, 1, scaled(1.1), kSteam, Vec2{88, 84}, 0, nullptr, true},  // powder puff
        {111, 5, 2, "111/spa/tools/14a.png", {380, 470}, {-40, -40}, 1, kPickUp, kScrub, kCentre, 6, nullptr, true},  // perfume
        {112, 1, 1, "112/spa/tools/3a.png", {17, 27}, {28, 20}, 1, kFixed, nullptr, kCentre, 0, nullptr, false},  // soap dish
        {112, 1, 2, "112/spa/tools/3b.png", {17, 27}, {28, 20}, 1, kPickUp, nullptr, Vec2{91, 73}, 3, nullptr, true},  // soap
        {112, 1, 3, "112/spa/tools/12a.png", {190, 260}, {-160, -160}, 1, kPickUp, nullptr, Vec2{178, 330}, 0, nullptr, true},  // towel
        {112, 1, 4, "112/spa/tools/2a.png", {480, 610}, {-740, -710}, 1, scaled(1.1), kSponge, Vec2{19, 911}, 5, nullptr, true},  // shower head
        {112, 2, 1, "112/spa/tools/4a.png", {6, 10}, {0, 0}, 1, kFixed, nullptr, kCentre, 0, nullptr, false},  // mask box
        {112, 2, 2, "112/spa/tools/4b.png", {40, 60}, {0, 0}, 1, kPickUp, nullptr, Vec2{20, 20}, 6, nullptr, true},  // face mask
        {112, 2, 3, "112/spa/tools/12a.png", {190, 260}, {-160, -160}, 1, kPickUp, nullptr, Vec2{178, 330}, 0, nullptr, true},  // towel
        {112, 2, 4, "112/spa/tools/2a.png", {480, 610}, {-740, -710}, 1, scaled(1.1), kSponge, Vec2{19, 911}, 5, nullptr, true},  // shower head
        {112, 3, 1, "112/spa/tools/15a.png", {50, 50}, {10, 10}, 1, kFixed, nullptr, kCentre, 0, nullptr, false},  // wax-strip pack
        {112, 3, 2, "112/spa/tools/15f.png", {50, 50}, {10, 10}, 1, scaled(1.5), kScrub, Vec2{123, 291}, 8, nullptr, true},  // wax strip
        {112, 3, 3, "112/spa/tools/8a.png", {270, 320}, {-10, -10}, 1, kPickUp, nullptr, Vec2{-40, 200}, 1, nullptr, true},  // pore spray nozzle
        {112, 3, 4, "112/spa/tools/10a.png", {450, 580}, {-80, -80}, 1, kPickUp, kSteam, Vec2{53, 275}, 2, "112/spa/tools/10b.png", true},  // pimple tool
        {112, 4, 1, "112/spa/tools/11a.png", {90, 110}, {10, 10}, 1, kPickUp, kPimple, Vec2{20, 140}, 7, nullptr, true},  // ointment bottle
        {112, 4, 2, "112/spa/tools/16a.png", {530, 530, 658}, {140, 210, 180}, 1, kPickUp, kScrub, Vec2{86, 238}, 11, nullptr, true},  // X-ray
        {112, 4, 3, "112/spa/tools/13a.png", {390, 420}, {20, 20}, 1, kPickUp, kSteam, Vec2{59, 63}, 4, nullptr, true},  // strap-mark cleaner
        {112, 6, 1, "112/spa/tools/17a.png", {90, 100}, {40, 40}, 1, kPickUp, kScrub, Vec2{0, 0}, 9, nullptr, true},  // warm stone
        {112, 6, 2, "112/spa/tools/17a.png", {190, 200}, {40, 40}, 1, kPickUp, kScrub, Vec2{0, 0}, 9, nullptr, true},  // warm stone
        {112, 6, 3, "112/spa/tools/17a.png", {290, 320}, {40, 40}, 1, kPickUp, kScrub, Vec2{0, 0}, 9, nullptr, true},  // warm stone
        {112, 6, 4, "112/spa/tools/17a.png", {390, 460}, {40, 40}, 1, kPickUp, kScrub, Vec2{0, 0}, 9, nullptr, true},  // warm stone
        {112, 6, 5, "112/spa/tools/17a.png", {490, 580}, {40, 40}, 1, kPickUp, kScrub, Vec2{0, 0}, 9, nullptr, true},  // warm stone
        {113, 1, 1, "113/spa/tools/3a.png", {17, 60}, {28, 20}, 1, kFixed, nullptr, kCentre, 0, nullptr, false},  // soap dish
        {113, 1, 2, "113/spa/tools/3b.png", {17, 60}, {28, 20}, 1, kPickUp, nullptr, Vec2{91, 73}, 10, nullptr, true},  // soap
        {113, 1, 3, "113/spa/tools/12a.png", {190, 260}, {-160, -160}, 1, kPickUp, nullptr, Vec2{178, 330}, 6, nullptr, true},  // towel
        {113, 1, 4, "113/spa/tools/2a.png", {480, 560}, {-740, -710}, 1, scaled(1.1), kSponge, Vec2{19, 911}, 4, nullptr, true},  // shower head
        {113, 2, 1, "113/spa/tools/11a.png", {120, 200}, {10, 10}, 1, kPickUp, kPimple, Vec2{15, 177}, 9, nullptr, true},  // blister ointment
        {113, 2, 2, "113/spa/tools/10a.png", {400, 500}, {-80, -80}, 1, kPickUp, kSteam, Vec2{27, 247}, 5, nullptr, true},  // callus file
        {113, 3, 1, "113/spa/tools/4a.png", {10, 30}, {10, 10}, 1, kPickUp, kPimple, Vec2{10, 30}, 11, nullptr, true},  // splinter remover
        {113, 3, 2, "113/spa/tools/16a.png", {530, 530, 658}, {50, 110, 70}, 1, kPickUp, kScrub, Vec2{86, 238}, 13, nullptr, true},  // X-ray
        {113, 3, 3, "113/spa/tools/13a.png", {240, 280}, {-20, -20}, 1, kPickUp, kSteam, Vec2{59, 63}, 1, nullptr, true},  // ice pack
        {113, 3, 4, "113/spa/tools/21a.png", {380, 440}, {20, 20}, 1, kPickUp, kSteam, Vec2{59, 63}, 3, nullptr, true},  // splint
        {113, 4, 1, "113/spa/tools/15a.png", {80, 100}, {10, 10}, 1, kFixed, nullptr, kCentre, 0, nullptr, false},  // plaster box
        {113, 4, 2, "113/spa/tools/15f.png", {80, 100}, {10, 10}, 1, kPickUp, kScrub, Vec2{66, 53}, 2, nullptr, true},  // plaster
        {113, 4, 3, "113/spa/tools/17a.png", {300, 400}, {40, 40}, 1, kPickUp, kScrub, Vec2{0, 0}, 7, nullptr, true},  // cotton ball
        {113, 5, 1, "113/spa/tools/18a.png", {120, 140}, {-10, -10}, 1, kPickUp, kScrub, Vec2{15, 205}, 8, nullptr, true},  // medicine spray
        {113, 5, 2, "113/spa/tools/20a.png", {400, 480}, {10, 10}, 1, kPickUp, kScrub, Vec2{27, 317}, 12, nullptr, true},  // syringe
        {114, 1, 1, "114/spa/tools/100-1.png", {6, 20}, {0, 0}, 1, kPickUp, nullptr, Vec2{50, 132}, 1, nullptr, true},  // scissors
        {114, 1, 2, "114/spa/tools/101-1.png", {230, 280}, {30, 30}, 1, kPickUp, nullptr, Vec2{0, 22}, 2, nullptr, true},  // lice ointment
        {114, 1, 3, "114/spa/tools/102.png", {430, 520}, {0, 0}, 1, kPickUp, nullptr, Vec2{91, 73}, 10, nullptr, true},  // bath cap
        {114, 2, 1, "114/spa/tools/103-1.png", {140, 200}, {0, 0}, 1, kPickUp, kPimple, Vec2{15, 177}, 3, nullptr, true},  // hair tonic
        {114, 2, 2, "114/spa/tools/104-1.png", {360, 450}, {30, 30}, 1, kPickUp, kSteam, Vec2{80, 106}, 9, nullptr, true},  // ice pack
        {114, 3, 1, "114/spa/tools/105-1.png", {120, 180}, {-20, -20}, 1, kPickUp, kPimple, Vec2{10, 216}, 4, nullptr, true},  // shampoo
        {114, 3, 2, "114/spa/tools/106.png", {300, 380}, {10, 10}, 1, kPickUp, kSteam, Vec2{120, 84}, 0, nullptr, true},  // sponge
        {114, 4, 1, "114/spa/tools/107-1.png", {120, 140}, {-700, -700}, 1, kPickUp, nullptr, Vec2{72, 962}, 5, nullptr, true},  // shower head
        {114, 4, 2, "114/spa/tools/108-1.png", {300, 350}, {-120, -120}, 1, kPickUp, kScrub, Vec2{166, 209}, 6, nullptr, true},  // towel
        {114, 5, 1, "114/spa/tools/109-1.png", {20, 30}, {-10, -10}, 1, kPickUp, kScrub, Vec2{15, 205}, 7, nullptr, true},  // hair dryer
        {114, 5, 2, "114/spa/tools/110-1.png", {220, 280}, {10, 10}, 1, kPickUp, kScrub, Vec2{27, 317}, 8, nullptr, true},  // comb
        {114, 5, 3, "114/spa/tools/111-1.png", {480, 580}, {-30, -30}, 1, kPickUp, kScrub, Vec2{27, 317}, 12, nullptr, true},  // perfume bottle
        {116, 1, 1, "116/spa/tools/1a.png", {30, 60}, {10, 10}, 1, kFixed, nullptr, kCentre, 0, nullptr, false},  // soap dish
        {116, 1, 2, "116/spa/tools/1b.png", {30, 60}, {10, 10}, 1, kPickUp, nullptr, Vec2{94, 73}, 1, nullptr, true},  // soap
        {116, 1, 3, "116/spa/tools/2a.png", {230, 280}, {-790, -790}, 1, kPickUp, nullptr, Vec2{79, 949}, 2, nullptr, true},  // shower head
        {116, 1, 4, "116/spa/tools/3a.png", {360, 460}, {-140, -140}, 1, kPickUp, nullptr, Vec2{163, 204}, 3, nullptr, true},  // towel
        {116, 2, 1, "116/spa/tools/4a.png", {10, 30}, {10, 10}, 1, kPickUp, kPimple, Vec2{4, 205}, 4, nullptr, true},  // dark-circle device
        {116, 2, 2, "116/spa/tools/5a.png", {180, 220}, {20, 20}, 1, turned(90), kScrub, Vec2{0, 27}, 5, nullptr, true},  // syringe
        {116, 2, 3, "116/spa/tools/6a.png", {520, 580}, {10, 10}, 1, kPickUp, kPimple, Vec2{-20, 240}, 6, nullptr, true},  // laser
        {116, 3, 1, "116/spa/tools/7a.png", {80, 120}, {-20, -20}, 1, kPickUp, kPimple, Vec2{-40, 205}, 7, nullptr, true},  // medicine spray
        {116, 3, 2, "116/spa/tools/8a.png", {260, 310}, {10, 10}, 1, kPickUp, kSteam, Vec2{14, 178}, 8, nullptr, true},  // ointment
        {116, 3, 3, "116/spa/tools/9a.png", {400, 480}, {10, 10}, 1, kPickUp, kSteam, Vec2{14, 217}, 9, nullptr, true},  // acne needle
        {116, 4, 1, "116/spa/tools/10a.png", {20, 40}, {10, 10}, 1, kPickUp, kScrub, Vec2{77, 52}, 10, nullptr, true},  // blackhead strip
        {116, 4, 2, "116/spa/tools/11a.png", {220, 280}, {10, 10}, 1, kFixed, kScrub, Vec2{27, 317}, 0, nullptr, true},  // plaster box
        {116, 4, 3, "116/spa/tools/11c.png", {220, 280}, {10, 10}, 1, kPickUp, kScrub, Vec2{79, 60}, 11, nullptr, true},  // plaster
        {116, 4, 4, "116/spa/tools/12a.png", {420, 480}, {20, 20}, 1, kPickUp, kScrub, Vec2{9, 23}, 12, nullptr, true},  // tweezers
    };
    // The list is static, so the reference stays valid after the call.
    return all;
}

// One makeup category: its button's icon and, when it has one, its tool.
struct MakeupItem {
    // Categories count from 1 within a folder, without gaps. The same number gives the button's
    // tag, 1000 + k, and the tool's index on page 1. The check for surplus buttons relies on this
    // numbering, because it looks at the tag just after the last row.
    int folder, k;
    const char* icon;
    // With null here the test expects getTool to return null and moves on, so the remaining
    // columns of that row are not read.
    const char* tool;  // null: the category has only its button
    // Empty is allowed only beside a null tool, since pick() reads an element without looking for
    // an empty list.
    std::vector<float> x, y;  // the tool's centre, (phone, tablet)
    int z;
    // A plain point and not an optional one as in SpaItem: each makeup tool states its point, and
    // there is no fallback to the centre of the picture.
    Vec2 toolPoint;
};

// The expected makeup benches. Within a folder the rows must number their categories 1, 2, 3 and
// so on; a skipped number would send the test looking for a button under a tag that the bench does
// not use.
const std::vector<MakeupItem>& makeupItems() {
    static const std::vector<MakeupItem> all{
        {108, 1, "108/5.png", "108/makeup/tool/lip1/1.png", {490, 590}, {400, 400}, 2, Vec2{7, 262}},  // lip colours, first set
        {108, 2, "108/6.png", "108/makeup/tool/lip2/1.png", {490, 590}, {400, 400}, 2, Vec2{7, 262}},  // lip colours, second set
        {111, 1, "111/5.png", "111/makeup/tool/0.png", {490, 590}, {200, 200}, 2, Vec2{31, 84}},  // blush
        {111, 2, "111/6.png", nullptr, {}, {}, 0, {}},  // accessories
        {112, 1, "112/5.png", nullptr, {}, {}, 0, {}},  // headwear
        {112, 2, "112/6.png", nullptr, {}, {}, 0, {}},  // clothes
        {112, 3, "112/7.png", nullptr, {}, {}, 0, {}},  // shoes
        {113, 1, "113/5.png", "113/makeup/1.png", {490, 590}, {200, 200}, 2, Vec2{14, 35}},  // hand tattoo
        {113, 2, "113/6.png", "113/makeup/2.png", {490, 590}, {200, 200}, 2, Vec2{20, 23}},  // nail polish
        {114, 1, "114/5.png", "114/makeup/1.png", {390, 590}, {200, 200}, 2, Vec2{30, 182}},  // hair colour
        {114, 2, "114/6.png", nullptr, {}, {}, 0, {}},  // head wear
        {116, 1, "116/201.png", "116/makeup/1.png", {390, 590}, {200, 200}, 2, Vec2{15, 103}},  // eye shadow
        {116, 2, "116/202.png", "116/makeup/2.png", {390, 590}, {200, 200}, 2, Vec2{10, 112}},  // eyeliner
        {116, 3, "116/203.png", "116/makeup/3.png", {390, 590}, {200, 200}, 2, Vec2{30, 100}},  // blush
        {116, 4, "116/204.png", "116/makeup/4/1.png", {390, 590}, {200, 200}, 2, Vec2{8, 203}},  // lip colour
    };
    return all;
}

// The value of a coordinate on this device class.
float pick(const std::vector<float>& v, DeviceClass device) {
    // Three values are indexed by the enum itself, which relies on small phone, tall phone and
    // tablet being numbered 0, 1 and 2. From {140, 210, 180} a tall phone takes 210.
    if (v.size() == 3) return v[static_cast<std::size_t>(device)];
    // With two values both phone classes share the first: {17, 27} gives 17 on either phone and 27
    // on a tablet.
    return device == DeviceClass::Tablet ? v[1] : v[0];
}

// Runs each test below once for every device class. The harness is made inside the tests and not
// in a SetUp, so it is already gone when TearDown runs.
class BenchContents : public ::testing::TestWithParam<DeviceClass> {
protected:
    // The default touch sound belongs to the ButtonLayer class and not to one button, so a value
    // left there would carry over into later tests of the same process. TearDown also runs when an
    // ASSERT has ended the test early.
    void TearDown() override { ButtonLayer::setClassDefaultTouchSound(std::nullopt); }
};

// Builds each module's spa bench and holds it against the table in both directions: every row must
// find its tool with the right properties, and the bench table must have no more items than there
// are rows. Most checks are EXPECT, so one run reports all the differences; ASSERT is kept for
// pointers that are used afterwards.
TEST_P(BenchContents, EverySpaToolIsWhereAndWhatItsSceneExpects) {
    const DeviceClass device = GetParam();
    // Declared outside the loop, so the device setup is in place before the first module is
    // initialised and outlasts every bench built below.
    test::Harness h(test::DeviceSetup{.device = device});
    for (const Module& m : modules()) {
        // Comes before the bench is built and before the module's tables are read further down.
        m.initialize();
        // Held for the whole pass, because the tools and shadows fetched below are plain pointers
        // into this bench.
        auto parts = m.createSpaBench();
        // Rows seen for this module, to be matched with the size of its bench table after the
        // loop.
        std::size_t count = 0;
        for (const SpaItem& e : spaItems()) {
            if (e.folder != m.folder) continue;
            ++count;
            // Adds the item to every failure message in this pass, for example "112 4.2" for
            // folder 112, page 4, index 2.
            SCOPED_TRACE(std::to_string(e.folder) + " " + std::to_string(e.page) + "." + std::to_string(e.index));
            ToolLayer* t = parts.bench->getTool(e.page, e.index);
            // Ends the whole test on a missing tool, as all the lines below dereference it.
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(pathOf(t->normalSprite()), e.image);
            EXPECT_EQ(cornerOf(t), (Vec2{pick(e.x, device), pick(e.y, device)}));
            EXPECT_EQ(t->getLocalZOrder(), e.z);
            EXPECT_EQ(t->canPickUp, e.pickUp.can);
            EXPECT_EQ(t->moveOnTouch, e.pickUp.can) << "dragged only when it can be picked up";
            // Compared with a small tolerance because factors such as 1.1 have no exact float
            // value.
            EXPECT_FLOAT_EQ(t->scaleOnPickUp, e.pickUp.scale);
            EXPECT_FLOAT_EQ(t->rotateOnPickUp, e.pickUp.turn);
            // A row without a sound expects the optional to be empty, not to hold the name of the
            // bench click. The test on e.sound also keeps a string from being built from a null
            // pointer.
            EXPECT_EQ(t->touchSound, e.sound ? std::optional<std::string>(e.sound) : std::nullopt);
            const Size s = t->getContentSize();
            // Only an absent point falls back to the centre, half the content size each way: a 200
            // by 100 tool would expect (100, 50). Vec2{0, 0}, as for the wax strip at 108 2.3, is
            // a real point and is compared as it stands.
            EXPECT_EQ(t->toolPointLocal, e.toolPoint.value_or(Vec2{s.width / 2, s.height / 2}));
            // The table counts from 0, so page 6, index 5 is read as at(5).at(4). An entry that is
            // not there makes at() throw, which fails the test instead of reading past the end.
            EXPECT_EQ(m.tables().spaBench.at(static_cast<std::size_t>(e.page - 1)).at(static_cast<std::size_t>(e.index - 1)).tip,
                      e.tip);
            // The same for all spa tools, hence no column for it in the table.
            EXPECT_EQ(t->spriteStateOnPickUp, std::nullopt);
            // Only the presence of a dispatcher is compared here; which object it is stays open.
            EXPECT_EQ(t->getTouchDispatcher() != nullptr, e.touch);
            // The shadow lies under the tool with the same corner.
            Node* shadow = t->getParent()->getChildByTag(game::SpaBenchPage::_SHADOW_TAG_START + e.index);
            // The shadow is a sibling of the tool, tagged with a fixed base plus the tool's index.
            // Without one in the row, that tag must be unused among the siblings.
            if (!e.shadow) {
                EXPECT_EQ(shadow, nullptr);
                continue;
            }
            ASSERT_NE(shadow, nullptr);
            EXPECT_EQ(pathOf(shadow), e.shadow);
            // Below the lowest z order in the table, which is 1, so a shadow is drawn under all
            // the tools beside it and not just its own.
            EXPECT_EQ(shadow->getLocalZOrder(), -1);
            EXPECT_EQ(cornerOf(shadow), cornerOf(t));
        }
        // Nothing more on the bench than the table holds.
        std::size_t built = 0;
        // Adds up the entries of all pages in the module's table. For folder 108 the rows give 5 +
        // 4 + 3 = 12, so a thirteenth entry that has no row fails here, although the loop above
        // never asked for it.
        for (const auto& page : m.tables().spaBench) built += page.size();
        EXPECT_EQ(built, count) << m.folder;
    }
}

// Checks a button for every category and a tool only where the row names one. Properties that all
// makeup tools share are written into the test as constants and have no column in the table.
TEST_P(BenchContents, EveryMakeupCategoryHasItsButtonAndItsTool) {
    const DeviceClass device = GetParam();
    test::Harness h(test::DeviceSetup{.device = device});
    for (const Module& m : modules()) {
        m.initialize();
        auto parts = m.createMakeupBench();
        // All categories sit on page 1, so the one layer serves for the button lookups, for the
        // dispatcher check and for the search for a surplus button.
        game::Layer* page = parts.bench->getPageLayer(1);
        ASSERT_NE(page, nullptr);
        // An int, because it goes into the tag arithmetic after the loop.
        int count = 0;
        for (const MakeupItem& e : makeupItems()) {
            if (e.folder != m.folder) continue;
            ++count;
            SCOPED_TRACE(std::to_string(e.folder) + " category " + std::to_string(e.k));
            // Category 3 has its button under tag 1003. The tag and the tool index below must stay
            // in step, since both come from the same k.
            auto* button = page->getChildByTag<ButtonLayer>(1000 + e.k);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(pathOf(button->normalSprite()), e.icon);
            ToolLayer* t = parts.bench->getTool(1, e.k);
            // A category with only a button must have no tool at all. Leaving here also keeps
            // pick() away from the empty coordinate lists of such rows.
            if (!e.tool) {
                EXPECT_EQ(t, nullptr);
                continue;
            }
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(pathOf(t->normalSprite()), e.tool);
            // Compares the node's position and not its corner as the spa test does, because the
            // makeup table gives centres. The two kinds of coordinates cannot be copied from one
            // table to the other.
            EXPECT_EQ(t->getPosition(), (Vec2{pick(e.x, device), pick(e.y, device)}));
            EXPECT_EQ(t->getLocalZOrder(), e.z);
            EXPECT_EQ(t->toolPointLocal, e.toolPoint);
            EXPECT_TRUE(t->canPickUp);
            // Exact comparison is enough here: 1 and 0 have exact float values.
            EXPECT_EQ(t->scaleOnPickUp, 1.0f);
            EXPECT_EQ(t->rotateOnPickUp, 0.0f);
            // No makeup tool has a sound of its own.
            EXPECT_EQ(t->touchSound, std::nullopt);
            EXPECT_EQ(t->spriteStateOnPickUp, std::nullopt);
            // Stricter than in the spa test: the dispatcher must be the page layer itself, not
            // just any object.
            EXPECT_EQ(t->getTouchDispatcher(), page);
        }
        // The rows run from 1 to count, so the next free tag is 1000 + count + 1. Folder 116 has
        // four categories, and a node under tag 1005 would be a fifth that the table lacks.
        EXPECT_EQ(page->getChildByTag(1000 + count + 1), nullptr) << m.folder << ": no category beyond the table";
    }
}

// Two tests on three device classes make six runs. The label becomes part of the test name, so it
// must be different for each class and hold only letters, digits and underscores, as GoogleTest
// requires.
INSTANTIATE_TEST_SUITE_P(Devices, BenchContents,
                         ::testing::Values(DeviceClass::SmallPhone, DeviceClass::TallPhone, DeviceClass::Tablet),
                         [](const auto& info) { return std::string(deviceLabel(info.param)); });

}  // namespace
