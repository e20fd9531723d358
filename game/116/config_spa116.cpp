#include "game/116/config_spa116.h"

#include <map>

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
    const int count = static_cast<int>(xy.size());
    return {.image = image, .xy = std::move(xy), .z = zOrder, .baseTag = baseTag, .cout = count};
}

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

const TagTable& tag() {
    static const TagTable table = [] {
        TagTable t{"hair",  "hair2",  "eyebrow",      "eyelash",     "skin",  "skin2",     "eye",
                   "eyeBall", "eyeBallShadow", "cloth", "waterAnimate", "noseBlackhead",
                   "noseBlackheadAnimate", "finger", "dirt", "soap", "blackEye1", "blackEye2", "water",
                   "speck", "emitter"};
        config_common::generateTag(t);
        return t;
    }();
    return table;
}

int z(const std::string& name) {
    static const std::map<std::string, int> zs{
        {"hair", 65}, {"hair2", 35}, {"eyebrow", 39}, {"eyelash", 38}, {"cloth", 38}, {"skin2", 37},
        {"skin", 36}, {"eyeBallShadow", 35}, {"eye", 34}, {"eyeBall", 33}, {"blackEye1", 49},
        {"blackEye2", 49}, {"dirt", 50}, {"speck", 50}, {"soap", 61}, {"water", 61}, {"waterAnimate", 61},
        {"noseBlackhead", 58}, {"noseBlackheadAnimate", 60}, {"finger", 70}, {"swollen", 42},
        {"pustule", 51}, {"hurt2", 56}, {"hurt3", 56}, {"acne", 56}, {"hurt2cover", 57},
        {"hurt3cover", 57}, {"faceHairRoot", 39}, {"faceHair", 62}, {"forceps", 66}, {"emitter", 100}};
    return zs.at(name);
}

ModelPose model() {
    return {.offsetX1 = G::iOSValue(-40.f, -64.f, 0.f),
            .offsetY1 = G::iOSValue(-10.f, 70.f, -7.f),
            .scale1 = G::iOSValue(0.78f, 0.9f, 0.88f)};
}

void reloadConfig(int) {
    const int v = G::characterId;
    const std::string c = G::CharacterValue<std::string>("white", "gray", "black", "black", "white", "gray");
    const TagTable& t = tag();
    auto rec = [&](const std::string& name, std::string image, float x, float y, bool visible = true) {
        return LayoutRecord{.image = std::move(image), .x = x, .y = y, .z = z(name), .tag = t[name],
                            .visible = visible};
    };
    auto byId = [v](const char* f) { return fillPath(f, {v}); };
    auto byColour = [&c](const std::string& tail) { return "116/model/" + c + tail; };
    // The hair and clothes of the later variants sit a little higher on the figure.
    const float variantLift = v <= 3 ? 0.f : 10.f;
    Data& d = data();
    d.model = {
        rec("hair", byId("116/model/%d/1-1.png"), 60, 380 + variantLift),
        rec("hair2", byId("116/model/%d/1-2.png"), 50, 300 + variantLift),
        rec("eyebrow", "116/model/10-1.png", 200, 560),
        rec("eyelash", byColour("/5-1.png"), 190, 490),
        rec("skin", byColour("/1.png"), 0, 0),
        rec("skin2", byColour("/2.png"), 220, 300),
        rec("eye", byId("116/model/%d/4.png"), 215, 505),
        rec("eyeBall", "116/model/3.png", 205, 500),
        rec("eyeBallShadow", "116/model/8-1-1.png", 200, 495),
        rec("cloth", byId("116/model/%d/5.png"), 40, 0 + variantLift),
        rec("waterAnimate", "116/spa/water9.png", 170, 250, false),
        rec("noseBlackhead", "116/spa/noseBlackhead.png", 285, 390),
        rec("noseBlackheadAnimate", "116/spa/noseBlackheadAnimate/nose1.png", 275, 380, false),
        rec("finger", "116/spa/tools/finger.png", 330, 200, false),
    };
    auto row = [&](const std::string& name, const char* image, bool out, float x, float y) {
        return ScratchRow{.image = image, .scratchOut = out, .x = x, .y = y, .z = z(name), .tag = t[name]};
    };
    d.rows = {
        row("dirt", "116/spa/dirt.png", true, 180, 260),
        row("soap", "116/spa/soap.png", false, 180, 260),
        row("blackEye1", "116/spa/blackEye1.png", true, 200, 460),
        row("blackEye2", "116/spa/blackEye2.png", true, 350, 460),
        // The drops share waterAnimate's corner, so the animation ends on them.
        row("water", "116/spa/water9.png", true, 170, 250),
        row("speck", "116/spa/speck.png", true, 200, 400),
    };
}

const std::vector<LayoutRecord>& modelData() { return data().model; }
const std::vector<ScratchRow>& scratchData() { return data().rows; }

const DropGroup& pustuleData() {
    static const DropGroup g = group("116/spa/pustule/%d.png", {{200, 440}, {420, 440}, {240, 340}, {390, 340}}, 51, 1300);
    return g;
}
const DropGroup& hurt2Data() {
    static const DropGroup g = group("116/spa/hurt2/%d.png", {{180, 500}, {440, 500}, {210, 380}, {410, 380}}, 56, 1400);
    return g;
}
const DropGroup& hurt2CoverData() {
    static const DropGroup g = group("116/spa/hurt2/cover%d.png", hurt2Data().xy, 57, 1500);
    return g;
}
const DropGroup& hurt3Data() {
    // Wound 5 lies on the chin.
    static const DropGroup g =
        group("116/spa/hurt3/%d.png", {{170, 560}, {450, 560}, {190, 330}, {430, 330}, {310, 230}}, 56, 1600);
    return g;
}
const DropGroup& hurt3CoverData() {
    static const DropGroup g = group("116/spa/hurt3/cover%d.png", hurt3Data().xy, 57, 1700);
    return g;
}
const DropGroup& acneData() {
    static const DropGroup g =
        group("116/spa/acne/%d.png", {{250, 600}, {370, 600}, {180, 460}, {450, 460}, {310, 320}}, 56, 1800);
    return g;
}
const DropGroup& faceHairData() {
    static const DropGroup g = group("116/spa/faceHair/%d.png", kHairXY, 62, 1900);
    return g;
}
const DropGroup& faceHairRootData() {
    static const DropGroup g = group("116/spa/faceHair/root/%d.png", shifted(kHairXY, 0, -5), 39, 2000);
    return g;
}
const DropGroup& forcepsData() {
    static const DropGroup g = group("116/spa/faceHair/forceps/%d.png", shifted(kHairXY, -10, 0), 66, 2100);
    return g;
}
const DropGroup& swollenData() {
    static const DropGroup g = group("116/spa/swollen/%d.png", {{200, 380}, {410, 380}, {230, 280}, {380, 280}}, 42, 2200);
    return g;
}

}  // namespace game::config_spa116
