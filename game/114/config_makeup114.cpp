#include "game/114/config_makeup114.h"

#include "game/base/Globals.h"
#include "game/base/PathFormat.h"

namespace game::config_makeup114 {

namespace {

struct Rows {
    std::vector<LayoutRecord> model;
    std::vector<ScratchRow> scratch;
};

Rows& rows() {
    static Rows r;
    return r;
}

// The hair picture is drawn at scale 2 about its centre; the dye layer uses the same corner.
constexpr float kHairX = 180 + 137, kHairY = 520 + 179;

std::string character(const char* format) { return fillPath(format, {G::characterId}); }
std::string toned(const char* format) { return fillPath(format, {toneWord()}); }

}  // namespace

const TagTable& tag() {
    static const TagTable table = [] {
        TagTable t{"hair",  "eyebrow",      "eyelash",       "skin",  "skin2", "eyeShadow",  "eye",
                   "eyeBall", "eyeboard",   "eyeBallShadow", "cloth", "wear",  "scratchHair"};
        config_common::generateTag(t, 100);
        return t;
    }();
    return table;
}

const std::map<std::string, int>& z() {
    static const std::map<std::string, int> table{
        {"hair", 40},     {"eyebrow", 39},  {"eyelash", 38},  {"skin", 36},     {"skin2", 37},
        {"eyeShadow", 35}, {"eye", 34},     {"eyeBall", 33},  {"eyeboard", 35}, {"eyeBallShadow", 35},
        {"cloth", 38},    {"wear", 50},     {"scratchHair", 41}};
    return table;
}

ModelPose model() {
    return {.offsetX1 = G::iOSValue(-60.f, -80.f, 0.f),
            .offsetY1 = G::iOSValue(-20.f, 86.f, 74.f),
            .scale1 = G::iOSValue(0.96f, 1.15f, 1.15f)};
}

std::string toneWord() {
    return G::CharacterValue<std::string>("white", "gray", "black", "gray", "gray", "white");
}

void reloadConfig(int) {
    auto row = [](const std::string& name, std::string image, float x, float y) {
        return LayoutRecord{.image = std::move(image), .x = x, .y = y, .z = z().at(name), .tag = tag()[name]};
    };
    LayoutRecord hair = row("hair", character("114/makeup/hair/%d/0.png"), kHairX, kHairY);
    hair.scale = 2.f;
    LayoutRecord wear = row("wear", "114/makeup/wear/1.png", 260, 900);
    wear.visible = false;
    rows().model = {
        hair,
        row("eyebrow", "114/model/10-1.png", 250, 760),
        row("eyelash", toned("114/model/%s/5-1.png"), 240, 700),
        row("skin", toned("114/model/%s/1.png"), 0, 0),
        row("skin2", toned("114/model/%s/2.png"), 220, 600),
        row("eyeShadow", "114/model/1.png", 240, 710),
        row("eye", character("114/model/%d/4.png"), 250, 690),
        row("eyeBall", "114/model/3.png", 240, 680),
        row("eyeboard", "114/model/7.png", 235, 675),
        row("eyeBallShadow", "114/model/8-1.png", 240, 690),
        row("cloth", character("114/model/%d/5.png"), 60, 0),
        wear,
    };
    rows().scratch = {{.image = character("114/makeup/hair/%d/1.png"),
                       .scratchOut = false,
                       .x = kHairX,
                       .y = kHairY,
                       .z = z().at("scratchHair"),
                       .tag = tag()["scratchHair"],
                       .scale = 2.f}};
}

const std::vector<LayoutRecord>& modelData() {
    if (rows().model.empty()) reloadConfig();
    return rows().model;
}

const std::vector<ScratchRow>& scratchData() {
    if (rows().scratch.empty()) reloadConfig();
    return rows().scratch;
}

}  // namespace game::config_makeup114
