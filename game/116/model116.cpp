#include "game/116/model116.h"

#include "game/base/Globals.h"
#include "game/base/PathFormat.h"

namespace game::model116 {

namespace {

std::string ofTone(const char* format) { return fillPath(format, {skinTone()}); }

// The hair and clothes of the later characters sit a little higher on the figure.
float lift() { return G::characterId <= 3 ? 0.f : 10.f; }

}  // namespace

std::string skinTone() { return G::CharacterValue<std::string>("white", "gray", "black", "black", "white", "gray"); }

ModelPart part(Part p) {
    switch (p) {
    case Part::hair: return bothStages(characterPicture("116/model/%d/1-1.png"), {60, 380 + lift()});
    case Part::hair2: return bothStages(characterPicture("116/model/%d/1-2.png"), {50, 300 + lift()});
    case Part::eyebrow: return {"116/model/10-1.png", "116/model/10-2.png", {200, 560}};
    // Made up, the lashes show in two layers, over and under the eyeshadow.
    case Part::eyelash: return {ofTone("116/model/%s/5-1.png"), "116/model/makeup1.png", {190, 490}};
    case Part::eyelash2: return {"", "116/model/makeup2.png", {190, 490}};
    case Part::skin: return bothStages(ofTone("116/model/%s/1.png"), {0, 0});
    case Part::skin2: return bothStages(ofTone("116/model/%s/2.png"), {220, 300});
    case Part::eye: return bothStages(characterPicture("116/model/%d/4.png"), {215, 505});
    case Part::eyeBall: return bothStages("116/model/3.png", {205, 500});
    case Part::eyeBallShadow: return bothStages("116/model/8-1-1.png", {200, 495});
    case Part::cloth: return bothStages(characterPicture("116/model/%d/5.png"), {40, lift()});
    }
    return {};
}

}  // namespace game::model116
