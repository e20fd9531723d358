/*
 * Holds the layer rows of the makeup stage in one function-local static. reloadConfig fills both
 * lists, and the two getters fill them on demand if they are still empty. The model rows take
 * their pictures from model116 for the present character, so they stay as they were until the next
 * reload.
 */
#include "game/116/config_makeup116.h"

#include "game/116/model116.h"
#include "game/base/Globals.h"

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

// Assigns both lists whole, so a repeat visit replaces the rows and never adds to them.
void reloadConfig(int) {
    using model116::Part;
    // Stage::Makeup picks the made-up variant of a part, so the lashes use makeup1.png here.
    auto shared = [](Part p, int t, int zOrder) { return modelRecord(model116::part(p), Stage::Makeup, t, zOrder); };
    rows().model = {
        shared(Part::hair, tag::hair, z::hair),
        shared(Part::hair2, tag::hair2, z::hair2),
        shared(Part::eyebrow, tag::eyebrow, z::eyebrow),
        shared(Part::eyelash, tag::eyelash, z::eyelash),
        shared(Part::eyelash2, tag::eyelash2, z::eyelash2),
        shared(Part::skin, tag::skin, z::skin),
        shared(Part::skin2, tag::skin2, z::skin2),
        shared(Part::eye, tag::eye, z::eye),
        shared(Part::eyeBall, tag::eyeBall, z::eyeBall),
        shared(Part::eyeBallShadow, tag::eyeBallShadow, z::eyeBallShadow),
        shared(Part::cloth, tag::cloth, z::cloth),
    };
    // scratchOut is false because these pictures are painted in by the tool, not rubbed away.
    // Eyeshadow at depth 45 lies between the lash layers at 38 and 46.
    auto paintIn = [](const char* image, float x, float y, int zOrder, int t) {
        return ScratchRow{.image = image, .scratchOut = false, .x = x, .y = y, .z = zOrder, .tag = t, .scale = 1.f};
    };
    // Over the eyelids, the eye lines, the cheeks and the mouth of the face pictures.
    rows().scratch = {
        paintIn("116/makeup/eyeshadow/1.png", 190, 560, z::eyeshadow, tag::eyeshadow),
        paintIn("116/makeup/eyeliner/1.png", 190, 550, z::eyeliner, tag::eyeliner),
        paintIn("116/makeup/blush/1.png", 170, 440, z::blush, tag::blush),
        // On her mouth, below the nose the spa stage puts its blackheads on.
        paintIn("116/makeup/lip/1.png", 270, 302, z::lip, tag::lip),
    };
}

const std::vector<LayoutRecord>& modelData() {
    // Never empty, even for a caller that skipped reloadConfig.
    if (rows().model.empty()) reloadConfig();
    // The reference outlives a reload, but pointers to single rows do not.
    return rows().model;
}

const std::vector<ScratchRow>& scratchData() {
    if (rows().scratch.empty()) reloadConfig();
    return rows().scratch;
}

}  // namespace game::config_makeup116
