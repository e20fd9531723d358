#include "game/116/config_makeup116.h"

#include "game/base/Globals.h"
#include "game/base/PathFormat.h"

namespace game::config_makeup116 {

namespace {

struct Rows {
    std::vector<LayoutRecord> model;
    std::vector<ScratchRow> scratch;
};

Rows& rows() {
    static Rows r;
    return r;
}

}  // namespace

ModelPose model() {
    return {.offsetX1 = G::iOSValue(-40.f, -32.f, 0.f),
            .offsetY1 = G::iOSValue(-56.f, -12.f, -10.f),
            .scale1 = G::iOSValue(0.78f, 0.88f, 0.88f)};
}

std::string skinTone(int characterId) {
    static const char* const tones[] = {"white", "gray", "black", "black", "white", "gray"};
    // Ids outside 1 to 6 take the first character's tone, as the other per-character values do.
    return tones[characterId >= 1 && characterId <= 6 ? characterId - 1 : 0];
}

void reloadConfig(int characterId) {
    auto byId = [characterId](const char* format) { return fillPath(format, {characterId}); };
    const std::string tone = skinTone(characterId);
    auto byTone = [&tone](const char* format) { return fillPath(format, {tone}); };
    rows().model = {
        {.image = byId("116/model/%d/1-1.png"), .z = z::hair, .tag = tag::hair},
        {.image = byId("116/model/%d/1-2.png"), .z = z::hair2, .tag = tag::hair2},
        {.image = "116/model/10-2.png", .z = z::eyebrow, .tag = tag::eyebrow},
        {.image = "116/model/makeup1.png", .z = z::eyelash, .tag = tag::eyelash},
        {.image = "116/model/makeup2.png", .z = z::eyelash2, .tag = tag::eyelash2},
        {.image = byTone("116/model/%s/1.png"), .z = z::skin, .tag = tag::skin},
        {.image = byTone("116/model/%s/2.png"), .z = z::skin2, .tag = tag::skin2, .visible = true},
        {.image = byId("116/model/%d/4.png"), .z = z::eye, .tag = tag::eye},
        {.image = "116/model/3.png", .z = z::eyeBall, .tag = tag::eyeBall},
        {.image = "116/model/8-1-1.png", .z = z::eyeBallShadow, .tag = tag::eyeBallShadow},
        {.image = byId("116/model/%d/5.png"), .z = z::cloth, .tag = tag::cloth},
    };
    auto paintIn = [](const char* image, float x, float y, int zOrder, int t) {
        return ScratchRow{.image = image, .scratchOut = false, .x = x, .y = y, .z = zOrder, .tag = t, .scale = 1.f};
    };
    // Over the eyelids, the eye lines, the cheeks and the mouth of the face pictures.
    rows().scratch = {
        paintIn("116/makeup/eyeshadow/1.png", 190, 560, z::eyeshadow, tag::eyeshadow),
        paintIn("116/makeup/eyeliner/1.png", 190, 550, z::eyeliner, tag::eyeliner),
        paintIn("116/makeup/blush/1.png", 170, 440, z::blush, tag::blush),
        paintIn("116/makeup/lip/1.png", 270, 380, z::lip, tag::lip),
    };
}

const std::vector<LayoutRecord>& modelData() {
    // Never empty, even for a caller that skipped reloadConfig.
    if (rows().model.empty()) reloadConfig(G::characterId);
    return rows().model;
}

const std::vector<ScratchRow>& scratchData() {
    if (rows().scratch.empty()) reloadConfig(G::characterId);
    return rows().scratch;
}

}  // namespace game::config_makeup116
