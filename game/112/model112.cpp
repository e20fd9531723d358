#include "game/112/model112.h"

#include "game/base/Globals.h"
#include "game/base/PathFormat.h"

namespace game::model112 {

namespace {

std::string ofCharacter(const char* format) { return fillPath(format, {G::characterId}); }

}  // namespace

ModelPart part(Part p) {
    switch (p) {
    case Part::body: return {ofCharacter("112/model/%d/1.png"), ofCharacter("112/model/%d/2.png"), {0, 0}};
    case Part::eyes: return {ofCharacter("112/model/%d/1-1.png"), ofCharacter("112/model/%d/2-1.png"), {170, 600}};
    case Part::hair: return {ofCharacter("112/model/%d/1-4.png"), ofCharacter("112/model/%d/2-4.png"), {0, 0}};
    }
    return {};
}

spa_routines::BlinkPictures blink(Stage stage) {
    const bool spa = stage == Stage::Spa;
    return {.open = ofCharacter(spa ? "112/model/%d/1-1.png" : "112/model/%d/2-1.png"),
            .half = std::nullopt,
            .shut = ofCharacter(spa ? "112/model/%d/1-2.png" : "112/model/%d/2-2.png"),
            .halfTime = 0,
            .shutTime = 0.14f};
}

}  // namespace game::model112
