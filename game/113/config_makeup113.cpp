/*
 * Answers lookups about the five nails and serves the six paint-in rows of the makeup stage. The
 * per-nail functions share one index helper, and the rows live in a single static list that is
 * filled on first read and can be rebuilt on demand.
 */
#include "game/113/config_makeup113.h"

#include <array>

#include "game/base/Globals.h"

namespace game::config_makeup113 {

namespace {

using engine::Vec2;

// Listed one by one because the finger tags skip 124: nail 3 is 125, which counting up from
// finger1 would miss.
constexpr std::array<int, kNails> kFingerTags{tag::finger1, tag::finger2, tag::finger3, tag::finger4, tag::finger5};
constexpr std::array<Vec2, kNails> kHandPoints{{{26, 431}, {161, 732}, {364, 819}, {545, 772}, {651, 629}}};

// Nail n's place in a list of five; out of range reads nail 1's.
std::size_t at(int nail) { return nail >= 1 && nail <= kNails ? static_cast<std::size_t>(nail - 1) : 0; }

std::vector<ScratchRow>& rows() {
    static std::vector<ScratchRow> r;
    return r;
}

ScratchRow paintIn(const char* image, Vec2 corner, int t, int zOrder = z::polish) {
    return {.image = image, .scratchOut = false, .x = corner.x, .y = corner.y, .z = zOrder, .tag = t};
}

}  // namespace

// Adds a zero-based index to the first tag, so nail 3 gives 130 + 2 = 132; polish1 to polish5 must
// stay consecutive.
int tag::polish(int nail) { return polish1 + static_cast<int>(at(nail)); }
int tag::finger(int nail) { return kFingerTags[at(nail)]; }
int tag::touchtip(int nail) { return touchtip1 + static_cast<int>(at(nail)); }
int tag::tiptouch(int nail) { return tiptouch1 + static_cast<int>(at(nail)); }

Vec2 handPoint(int nail) { return kHandPoints[at(nail)]; }

// Replaces the contents of the shared list, so a reference to a single row taken earlier must not
// be used afterwards.
void reloadConfig(int) {
    rows() = {
        paintIn("113/makeup/tattoo/1.png", {216, 105}, tag::tattoo, z::tattoo),
        paintIn("113/makeup/polish/1/4.png", {243, 539}, tag::polish1),
        paintIn("113/makeup/polish/2/4.png", {235, 510}, tag::polish2),
        paintIn("113/makeup/polish/3/4.png", {271, 480}, tag::polish3),
        paintIn("113/makeup/polish/4/4.png", {263, 488}, tag::polish4),
        paintIn("113/makeup/polish/5/4.png", {238, 514}, tag::polish5),
    };
}

const std::vector<ScratchRow>& scratchData() {
    if (rows().empty()) reloadConfig();
    return rows();
}

Vec2 closeUpPoint(int nail) {
    // Row 0 is the tattoo, so nail 3 reads row 3, {271, 480}; the row order has to stay as it is.
    const ScratchRow& row = scratchData()[1 + at(nail)];
    return {row.x, row.y};
}

Vec2 boardCorner() { return {0, 0}; }

Vec2 closeButtonCorner() { return {500, G::iOSValue(780.f, 840.f, 800.f)}; }

}  // namespace game::config_makeup113
