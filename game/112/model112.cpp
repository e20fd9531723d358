/*
 * Maps each shared body layer to its spa picture, its makeup picture and one corner, so a layer
 * sits at the same place in both stages, and picks the blink frames by stage.
 */
#include "game/112/model112.h"

namespace game::model112 {

ModelPart part(Part p) {
    switch (p) {
    case Part::body:
        return {characterPicture("112/model/%d/1.png"), characterPicture("112/model/%d/2.png"), {0, 0}};
    case Part::eyes:
        return {characterPicture("112/model/%d/1-1.png"), characterPicture("112/model/%d/2-1.png"), {170, 600}};
    case Part::hair:
        return {characterPicture("112/model/%d/1-4.png"), characterPicture("112/model/%d/2-4.png"), {0, 0}};
    case Part::underwear: return {"112/spa/underwear.png", "112/makeup/underwear.png", {120, 230}};
    }
    // Reached only by a value outside the enum; the caller then gets an empty part.
    return {};
}

spa_routines::BlinkPictures blink(Stage stage) {
    return spa_routines::characterBlink(stage == Stage::Spa ? "112/model/%d/1-%d.png" : "112/model/%d/2-%d.png",
                                        std::nullopt, 0.14f);
}

}  // namespace game::model112
