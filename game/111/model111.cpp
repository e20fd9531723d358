/*
 * Maps the three face layers to pictures and corners for the current character, so both stages
 * draw them from one table, and supplies the blink pictures to match.
 */
#include "game/111/model111.h"

namespace game::model111 {

ModelPart part(Part p) {
    switch (p) {
    case Part::face: return bothStages(characterPicture("111/model/%d/1.png"), {0, 0});
    case Part::eyes: return bothStages(characterPicture("111/model/%d/1-1.png"), {220, 640});
    case Part::hair: return bothStages(characterPicture("111/model/%d/2.png"), {0, 0});
    }
    return {};
}

spa_routines::BlinkPictures blink() { return spa_routines::characterBlink("111/model/%d/1-%d.png", 0.05f, 0.4f); }

}  // namespace game::model111
