/*
 * Builds the face's layers, blink and poses on demand from G::characterId and the device class,
 * keeping no state, so spa and makeup place her alike. Both teeth pictures are the same for each
 * character; face, eyes and hair go through characterPicture.
 */
#include "game/108/model108.h"

#include "game/base/Globals.h"

namespace game::model108 {

ModelPart part(Part p) {
    switch (p) {
    case Part::face: return bothStages(characterPicture("108/spa/model/%d.png"), {0, 0});
    case Part::eyes: return bothStages(characterPicture("108/spa/closeeye/%d-1.png"), {180, 520});
    case Part::filledTooth: return bothStages("108/spa/tooth1.png", {300, 320});
    // Painted in by the spa's toothbrush; the makeup stage shows the clean teeth whole.
    case Part::cleanTeeth: return bothStages("108/spa/tooth.png", {260, 310});
    case Part::hair: return bothStages(characterPicture("108/spa/model/%d-4.png"), {0, 0});
    }
    // Reached only for a value outside the enum; the result is an empty part.
    return {};
}

spa_routines::BlinkPictures blink() { return spa_routines::characterBlink("108/spa/closeeye/%d-%d.png", 0.05f, 0.4f); }

ModelPose normalPose() {
    return {.offsetX1 = G::iOSValue(0.f, 0.f, 80.f), .offsetY1 = G::iOSValue(-80.f, 0.f, -20.f),
            .scale1 = G::iOSValue(0.9f, 1.f, 0.98f)};
}

ModelPose zoomedPose() {
    return {.offsetX1 = G::iOSValue(0.f, 0.f, 100.f), .offsetY1 = G::iOSValue(120.f, 260.f, 160.f),
            .scale1 = G::iOSValue(1.5f, 1.7f, 1.5f)};
}

}  // namespace game::model108
