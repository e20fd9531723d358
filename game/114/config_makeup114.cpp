/*
 * Holds the picture rows from which the makeup stage draws folder 114's model, plus the one row
 * for painting dye onto her hair. reloadConfig fills both lists from the shared part table for the
 * current character, and the two getters hand them out by reference, filling them first if they
 * are empty. The scene calls reloadConfig before it builds anything, so that a list left by an
 * earlier character is not used again.
 */
#include "game/114/config_makeup114.h"

#include "game/114/model114.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"

namespace game::config_makeup114 {

namespace {

struct Rows {
    std::vector<LayoutRecord> model;
    std::vector<ScratchRow> scratch;
};

// Created on first call and kept until the program ends, which is why the getters can return
// references into it.
Rows& rows() {
    static Rows r;
    return r;
}

// The undyed hair and the dye are drawn at twice their size over the hair of the spa stage.
constexpr float kHairScale = 2;

}  // namespace

ModelPose model() {
    return {.offsetX1 = G::iOSValue(-60.f, -80.f, 0.f),
            .offsetY1 = G::iOSValue(-20.f, 86.f, 74.f),
            .scale1 = G::iOSValue(0.96f, 1.15f, 1.15f)};
}

// Assigns both lists afresh instead of appending, so repeated calls don't pile up rows. References
// to single rows from before the call are no longer valid.
void reloadConfig(int) {
    using model114::Part;
    auto shared = [](Part p, int t, int zOrder) { return modelRecord(model114::part(p), Stage::Makeup, t, zOrder); };
    const ModelPart hairPart = model114::part(Part::hair);
    // For character 1 the corner is {150, 420} + {137, 179} = {287, 599}; for character 3, whose
    // hair sits 10 lower and further left, it is {277, 589}.
    const Vec2 hairCorner = hairPart.corner + model114::kMakeupHairShift;
    LayoutRecord hair{.image = hairPart.makeupImage, .x = hairCorner.x, .y = hairCorner.y, .z = z::hair,
                      .tag = tag::hair, .scale = kHairScale};
    rows().model = {
        hair,
        shared(Part::eyebrow, tag::eyebrow, z::eyebrow),
        shared(Part::eyelash, tag::eyelash, z::eyelash),
        shared(Part::skin, tag::skin, z::skin),
        shared(Part::skin2, tag::skin2, z::skin2),
        shared(Part::eyeShadow, tag::eyeShadow, z::eyeShadow),
        shared(Part::eye, tag::eye, z::eye),
        shared(Part::eyeBall, tag::eyeBall, z::eyeBall),
        shared(Part::eyeboard, tag::eyeboard, z::eyeboard),
        shared(Part::eyeBallShadow, tag::eyeBallShadow, z::eyeBallShadow),
        shared(Part::cloth, tag::cloth, z::cloth),
        // Above her brows, on top of the hair.
        {.image = "114/makeup/wear/1.png", .x = 260, .y = 760, .z = z::wear, .tag = tag::wear, .visible = false},
    };
    // The dye shares the hair's corner and scale so that the two pictures line up, and its z of 41
    // puts it just above the hair at 40. Change one placement and the other must follow.
    rows().scratch = {{.image = fillPath("114/makeup/hair/%d/1.png", {G::characterId}),
                       .scratchOut = false,
                       .x = hairCorner.x,
                       .y = hairCorner.y,
                       .z = z::scratchHair,
                       .tag = tag::scratchHair,
                       .scale = kHairScale}};
}

// Fills the rows only when there are none. After a change of character it keeps returning the old
// rows until reloadConfig runs.
const std::vector<LayoutRecord>& modelData() {
    if (rows().model.empty()) reloadConfig();
    return rows().model;
}

const std::vector<ScratchRow>& scratchData() {
    if (rows().scratch.empty()) reloadConfig();
    return rows().scratch;
}

}  // namespace game::config_makeup114
