/*
 * Provides the spa stage's data in two kinds. The model records and scratch rows depend on the
 * character and are rebuilt by reloadConfig, while the drop groups are built once, on first use,
 * and stay the same. Groups that belong together, such as wounds and covers or hairs, roots and
 * forceps, derive their positions from one list, so moving a target moves its companions with it.
 */
#include "game/116/config_spa116.h"

#include "game/116/model116.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"

namespace game::config_spa116 {

namespace {

struct Data {
    std::vector<LayoutRecord> model;
    std::vector<ScratchRow> rows;
};

Data& data() {
    static Data d;
    return d;
}

// Eight hairs: 1..5 on the cheeks, 6..8 on the chin (which drops when she is surprised).
const std::vector<Vec2> kHairXY{{190, 420}, {230, 400}, {400, 400}, {440, 420}, {320, 470},
                                {280, 250}, {320, 240}, {360, 250}};

DropGroup group(const char* image, std::vector<Vec2> xy, int zOrder, int baseTag) {
    // Taken before xy is moved from: the initialisers run in order, so a size read at cout would
    // come from the emptied vector. Base tags lie 100 apart, far more than the eight entries of
    // the largest group, and well above the model's own tags from 100 to 120.
    const int count = static_cast<int>(xy.size());
    return {.image = image, .xy = std::move(xy), .z = zOrder, .baseTag = baseTag, .cout = count};
}

// Keeps order and length, so entry i still belongs to hair i. The first hair at {190, 420} gets
// its root at {190, 415} and its forceps at {180, 420}.
std::vector<Vec2> shifted(const std::vector<Vec2>& xy, float dx, float dy) {
    std::vector<Vec2> out;
    for (Vec2 p : xy) out.push_back({p.x + dx, p.y + dy});
    return out;
}

}  // namespace

const Sounds& sounds() {
    static const Sounds s{};
    return s;
}

ModelPose model() {
    return {.offsetX1 = G::iOSValue(-40.f, -64.f, 0.f),
            .offsetY1 = G::iOSValue(-10.f, 70.f, -7.f),
            .scale1 = G::iOSValue(0.78f, 0.9f, 0.88f)};
}

void reloadConfig(int) {
    using model116::Part;
    // Stage::Spa picks the untreated variant of a part, for example the lashes in her skin tone.
    auto shared = [](Part p, int t, int zOrder) { return modelRecord(model116::part(p), Stage::Spa, t, zOrder); };
    // Visible unless told otherwise; the water animation, the nose animation and the finger start
    // hidden.
    auto rec = [](int t, int zOrder, std::string image, float x, float y, bool visible = true) {
        return LayoutRecord{.image = std::move(image), .x = x, .y = y, .z = zOrder, .tag = t, .visible = visible};
    };
    Data& d = data();
    d.model = {
        shared(Part::hair, tag::hair, z::hair),
        shared(Part::hair2, tag::hair2, z::hair2),
        shared(Part::eyebrow, tag::eyebrow, z::eyebrow),
        shared(Part::eyelash, tag::eyelash, z::eyelash),
        shared(Part::skin, tag::skin, z::skin),
        shared(Part::skin2, tag::skin2, z::skin2),
        shared(Part::eye, tag::eye, z::eye),
        shared(Part::eyeBall, tag::eyeBall, z::eyeBall),
        shared(Part::eyeBallShadow, tag::eyeBallShadow, z::eyeBallShadow),
        shared(Part::cloth, tag::cloth, z::cloth),
        rec(tag::waterAnimate, z::waterAnimate, "116/spa/water9.png", 170, 250, false),
        rec(tag::noseBlackhead, z::noseBlackhead, "116/spa/noseBlackhead.png", 285, 390),
        rec(tag::noseBlackheadAnimate, z::noseBlackheadAnimate, "116/spa/noseBlackheadAnimate/nose1.png", 275, 380,
            false),
        rec(tag::finger, z::finger, "116/spa/tools/finger.png", 330, 200, false),
    };
    // With out true the picture is there from the start and gets rubbed away; the soap alone is
    // false and is painted in. It shares the dirt's corner at 180, 260, so the lather lies over
    // the dirt.
    auto row = [](int t, int zOrder, const char* image, bool out, float x, float y) {
        return ScratchRow{.image = image, .scratchOut = out, .x = x, .y = y, .z = zOrder, .tag = t};
    };
    d.rows = {
        row(tag::dirt, z::dirt, "116/spa/dirt.png", true, 180, 260),
        row(tag::soap, z::soap, "116/spa/soap.png", false, 180, 260),
        row(tag::blackEye1, z::blackEye1, "116/spa/blackEye1.png", true, 200, 460),
        row(tag::blackEye2, z::blackEye2, "116/spa/blackEye2.png", true, 350, 460),
        // The drops share waterAnimate's corner, so the animation ends on them.
        row(tag::water, z::water, "116/spa/water9.png", true, 170, 250),
        row(tag::speck, z::speck, "116/spa/speck.png", true, 200, 400),
    };
}

// Empty until reloadConfig has run, as neither this getter nor the next rebuilds on demand.
const std::vector<LayoutRecord>& modelData() { return data().model; }
const std::vector<ScratchRow>& scratchData() { return data().rows; }

const DropGroup& pustuleData() {
    static const DropGroup g = group("116/spa/pustule/%d.png", {{200, 440}, {420, 440}, {240, 340}, {390, 340}}, z::pustule, 1300);
    return g;
}
const DropGroup& hurt2Data() {
    static const DropGroup g = group("116/spa/hurt2/%d.png", {{180, 500}, {440, 500}, {210, 380}, {410, 380}}, z::hurt2, 1400);
    return g;
}
// Copies the wounds' positions, so cover i lies on wound i, one depth above it at 57 against 56.
const DropGroup& hurt2CoverData() {
    static const DropGroup g = group("116/spa/hurt2/cover%d.png", hurt2Data().xy, z::hurt2cover, 1500);
    return g;
}
const DropGroup& hurt3Data() {
    // Wound 5 lies on the chin.
    static const DropGroup g =
        group("116/spa/hurt3/%d.png", {{170, 560}, {450, 560}, {190, 330}, {430, 330}, {310, 230}}, z::hurt3, 1600);
    return g;
}
// Follows the third wound group in the same way, including the one on the chin.
const DropGroup& hurt3CoverData() {
    static const DropGroup g = group("116/spa/hurt3/cover%d.png", hurt3Data().xy, z::hurt3cover, 1700);
    return g;
}
const DropGroup& acneData() {
    static const DropGroup g =
        group("116/spa/acne/%d.png", {{250, 600}, {370, 600}, {180, 460}, {450, 460}, {310, 320}}, z::acne, 1800);
    return g;
}
const DropGroup& faceHairData() {
    static const DropGroup g = group("116/spa/faceHair/%d.png", kHairXY, z::faceHair, 1900);
    return g;
}
// At depth 39 the roots lie far below the hairs at 62.
const DropGroup& faceHairRootData() {
    static const DropGroup g = group("116/spa/faceHair/root/%d.png", shifted(kHairXY, 0, -5), z::faceHairRoot, 2000);
    return g;
}
// Depth 66 puts the forceps above both the face hairs at 62 and her own hair at 65.
const DropGroup& forcepsData() {
    static const DropGroup g = group("116/spa/faceHair/forceps/%d.png", shifted(kHairXY, -10, 0), z::forceps, 2100);
    return g;
}
// Depth 42 is above the skin but below the pustules at 51.
const DropGroup& swollenData() {
    static const DropGroup g = group("116/spa/swollen/%d.png", {{200, 380}, {410, 380}, {230, 280}, {380, 280}}, z::swollen, 2200);
    return g;
}

}  // namespace game::config_spa116
