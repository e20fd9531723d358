#include "game/114/config_spa114.h"

#include <map>

#include "game/base/Globals.h"
#include "game/base/PathFormat.h"

namespace game::config_spa114 {

namespace {

struct Data {
    std::vector<LayoutRecord> model;
    std::vector<ScratchRow> rows;
    DropGroup misHair, lice, ointment;
};

Data& data() {
    static Data d;
    return d;
}

// A position that differs per variant, as the art of each variant was drawn.
Vec2 perVariant(Vec2 c1, Vec2 c2, Vec2 c3, Vec2 c4, Vec2 c5, Vec2 c6) { return G::CharacterValue(c1, c2, c3, c4, c5, c6); }

std::string withVariant(const char* format) { return fillPath(format, {G::characterId}); }
std::string withSkin(const char* format) { return fillPath(format, {skinFolder()}); }

}  // namespace

const Sounds& sounds() {
    static const Sounds s{};
    return s;
}

const TagTable& tag() {
    static const TagTable table = [] {
        TagTable t{"hair", "hairAnimate", "eyebrow", "eyelash", "skin", "skin2", "eyeShadow",
                   "eye", "eyeBall", "eyeboard", "eyeBallShadow", "cloth", "liceEgg", "bathCap",
                   "bald", "swollen", "shampoo", "soap", "water", "waterAnimate", "emitter"};
        config_common::generateTag(t);
        return t;
    }();
    return table;
}

int z(const std::string& name) {
    static const std::map<std::string, int> depths{
        {"hair", 40},    {"hairAnimate", 40}, {"eyebrow", 39},  {"eyelash", 38},      {"cloth", 38},
        {"skin2", 37},   {"skin", 36},        {"eyeShadow", 35}, {"eyeboard", 35},    {"eyeBallShadow", 35},
        {"eye", 34},     {"eyeBall", 33},     {"misHair", 42},  {"lice", 42},         {"swollen", 42},
        {"ointment", 43}, {"liceEgg", 41},    {"bald", 41},     {"bathCap", 45},      {"shampoo", 50},
        {"soap", 51},    {"water", 51},       {"waterAnimate", 51}, {"emitter", 100}};
    return depths.at(name);
}

ModelPose model() {
    return {.offsetX1 = G::iOSValue(-40.f, -64.f, 0.f), .offsetY1 = G::iOSValue(40.f, 120.f, 80.f),
            .scale1 = G::iOSValue(0.86f, 1.0f, 1.0f)};
}

std::string skinFolder() {
    return G::CharacterValue<std::string>("white", "gray", "black", "gray", "gray", "white");
}

void reloadConfig() {
    Data& d = data();
    const TagTable& t = tag();
    auto rec = [&](const char* name, std::string image, Vec2 at, bool visible = true) {
        return LayoutRecord{.image = std::move(image), .x = at.x, .y = at.y, .z = z(name), .tag = t[name],
                            .visible = visible};
    };
    const Vec2 hairAt = perVariant({150, 420}, {150, 420}, {140, 410}, {150, 420}, {150, 420}, {150, 420});
    const Vec2 clothAt = perVariant({120, 0}, {120, 0}, {110, 0}, {120, 0}, {120, 0}, {120, 0});
    const Vec2 baldAt = perVariant({300, 860}, {300, 860}, {290, 850}, {300, 860}, {300, 860}, {300, 860});
    const Vec2 swollenAt = perVariant({420, 820}, {420, 820}, {410, 810}, {420, 820}, {420, 820}, {420, 820});
    const Vec2 shampooAt = perVariant({180, 640}, {180, 640}, {170, 630}, {180, 640}, {180, 640}, {180, 640});
    const Vec2 waterAt = perVariant({200, 600}, {200, 600}, {190, 590}, {200, 600}, {200, 600}, {200, 600});
    const Vec2 eggAt = perVariant({220, 700}, {220, 700}, {210, 690}, {220, 700}, {220, 700}, {220, 700});
    d.model = {
        rec("hair", withVariant("114/model/%d/1-1.png"), hairAt),
        rec("hairAnimate", withVariant("114/model/%d/1-1.png"), hairAt, false),
        rec("eyebrow", "114/model/10-1.png", {250, 620}),
        rec("eyelash", withSkin("114/model/%s/5-1.png"), {240, 560}),
        rec("skin", withSkin("114/model/%s/1.png"), {100, 0}),
        rec("skin2", withSkin("114/model/%s/2.png"), {230, 480}),
        rec("eyeShadow", "114/model/1.png", {240, 570}),
        rec("eye", withVariant("114/model/%d/4.png"), {265, 570}),
        rec("eyeBall", "114/model/3.png", {250, 560}),
        rec("eyeboard", "114/model/7.png", {240, 550}),
        rec("eyeBallShadow", "114/model/8-1.png", {245, 565}),
        rec("cloth", withVariant("114/model/%d/5.png"), clothAt),
        rec("bathCap", "114/spa/bathCap.png", {140, 700}, false),
        rec("bald", withVariant("114/spa/bald/%d.png"), baldAt),
        rec("swollen", withVariant("114/spa/swollen/%d.png"), swollenAt),
        rec("shampoo", withVariant("114/spa/shampoo/%d.png"), shampooAt, false),
        rec("waterAnimate", withVariant("114/spa/water/%d.png"), waterAt, false),
        rec("liceEgg", withVariant("114/spa/lice/egg%d.png"), eggAt),
    };
    d.rows = {
        {.image = withVariant("114/spa/soap/%d.png"), .scratchOut = false, .x = shampooAt.x, .y = shampooAt.y,
         .z = z("soap"), .tag = t["soap"]},
        {.image = withVariant("114/spa/water/%d.png"), .scratchOut = true, .x = waterAt.x, .y = waterAt.y,
         .z = z("water"), .tag = t["water"]},
    };
    const int v = G::characterId;
    const std::string group = "114/spa/misHair/" + std::to_string(v) + "/%d.png";
    d.misHair = {.image = group,
                 .xy = {{180, 760}, {260, 840}, {360, 860}, {450, 800}, {500, 700}},
                 .z = z("misHair"), .baseTag = kMisHairBase, .cout = 5};
    // Each blob is drawn over its louse, so both groups share their corners.
    const std::vector<Vec2> lice{{230, 780}, {340, 820}, {430, 740}};
    d.lice = {.image = "114/spa/lice/" + std::to_string(v) + "/lice%d-1.png", .xy = lice, .z = z("lice"),
              .baseTag = kLiceBase, .cout = 3};
    d.ointment = {.image = "114/spa/lice/" + std::to_string(v) + "/ointment%d.png", .xy = lice, .z = z("ointment"),
                  .baseTag = kOintmentBase, .cout = 3};
}

const std::vector<LayoutRecord>& modelData() { return data().model; }
const std::vector<ScratchRow>& scratchData() { return data().rows; }
const DropGroup& misHairData() { return data().misHair; }
const DropGroup& liceData() { return data().lice; }
const DropGroup& ointmentData() { return data().ointment; }

}  // namespace game::config_spa114
