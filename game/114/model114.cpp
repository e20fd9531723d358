/*
 * Gives the picture and corner of each layer that folder 114's spa and makeup stages share, so
 * both draw the same figure. A part is looked up afresh on each call from the current character,
 * and nothing is cached; callers that keep the result must ask again when the character changes.
 */
#include "game/114/model114.h"

#include "game/base/Globals.h"
#include "game/base/PathFormat.h"

namespace game::model114 {

namespace {

// Fills the format's %s with the tone word: for character 3, "114/model/%s/1.png" becomes
// "114/model/black/1.png".
std::string ofTone(const char* format) { return fillPath(format, {skinTone()}); }

// A corner that differs per character, as each one's art was drawn.
engine::Vec2 perCharacter(engine::Vec2 c1, engine::Vec2 c2, engine::Vec2 c3, engine::Vec2 c4, engine::Vec2 c5,
                          engine::Vec2 c6) {
    return G::CharacterValue(c1, c2, c3, c4, c5, c6);
}

}  // namespace

std::string skinTone() { return G::CharacterValue<std::string>("white", "gray", "black", "gray", "gray", "white"); }

// Hair is the one part with a different picture for each stage; the others go through bothStages.
ModelPart part(Part p) {
    switch (p) {
    case Part::hair:
        return {characterPicture("114/model/%d/1-1.png"), characterPicture("114/makeup/hair/%d/0.png"),
                perCharacter({150, 420}, {150, 420}, {140, 410}, {150, 420}, {150, 420}, {150, 420})};
    case Part::eyebrow: return bothStages("114/model/10-1.png", {250, 620});
    case Part::eyelash: return bothStages(ofTone("114/model/%s/5-1.png"), {240, 560});
    case Part::skin: return bothStages(ofTone("114/model/%s/1.png"), {100, 0});
    case Part::skin2: return bothStages(ofTone("114/model/%s/2.png"), {230, 480});
    case Part::eyeShadow: return bothStages("114/model/1.png", {240, 570});
    case Part::eye: return bothStages(characterPicture("114/model/%d/4.png"), {265, 570});
    case Part::eyeBall: return bothStages("114/model/3.png", {250, 560});
    case Part::eyeboard: return bothStages("114/model/7.png", {240, 550});
    case Part::eyeBallShadow: return bothStages("114/model/8-1.png", {245, 565});
    case Part::cloth:
        return bothStages(characterPicture("114/model/%d/5.png"),
                    perCharacter({120, 0}, {120, 0}, {110, 0}, {120, 0}, {120, 0}, {120, 0}));
    }
    // Reached only by a value outside the enum, which yields an empty part.
    return {};
}

}  // namespace game::model114
