#include "game/108/model108.h"

#include "game/base/Globals.h"
#include "game/base/PathFormat.h"

namespace game::model108 {

namespace {

std::string ofCharacter(const char* format) { return fillPath(format, {G::characterId}); }

}  // namespace

ModelPart part(Part p) {
    switch (p) {
    case Part::face: {
        const std::string face = ofCharacter("108/spa/model/%d.png");
        return {face, face, {0, 0}};
    }
    case Part::eyes: {
        const std::string open = ofCharacter("108/spa/closeeye/%d-1.png");
        return {open, open, {180, 520}};
    }
    case Part::filledTooth: return {"108/spa/tooth1.png", "108/spa/tooth1.png", {300, 320}};
    // Painted in by the spa's toothbrush; the makeup stage shows the clean teeth whole.
    case Part::cleanTeeth: return {"108/spa/tooth.png", "108/spa/tooth.png", {260, 310}};
    case Part::hair: {
        const std::string hair = ofCharacter("108/spa/model/%d-4.png");
        return {hair, hair, {0, 0}};
    }
    }
    return {};
}

spa_routines::BlinkPictures blink() {
    return {.open = ofCharacter("108/spa/closeeye/%d-1.png"),
            .half = ofCharacter("108/spa/closeeye/%d-2.png"),
            .shut = ofCharacter("108/spa/closeeye/%d-3.png"),
            .halfTime = 0.05f,
            .shutTime = 0.4f};
}

}  // namespace game::model108
