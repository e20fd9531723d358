#include "game/111/model111.h"

#include "game/base/Globals.h"
#include "game/base/PathFormat.h"

namespace game::model111 {

namespace {

std::string ofCharacter(const char* format) { return fillPath(format, {G::characterId}); }

}  // namespace

ModelPart part(Part p) {
    switch (p) {
    case Part::face: {
        const std::string face = ofCharacter("111/model/%d/1.png");
        return {face, face, {0, 0}};
    }
    case Part::eyes: {
        const std::string open = ofCharacter("111/model/%d/1-1.png");
        return {open, open, {220, 640}};
    }
    case Part::hair: {
        const std::string hair = ofCharacter("111/model/%d/2.png");
        return {hair, hair, {0, 0}};
    }
    }
    return {};
}

spa_routines::BlinkPictures blink() {
    return {.open = ofCharacter("111/model/%d/1-1.png"),
            .half = ofCharacter("111/model/%d/1-2.png"),
            .shut = ofCharacter("111/model/%d/1-3.png"),
            .halfTime = 0.05f,
            .shutTime = 0.4f};
}

}  // namespace game::model111
