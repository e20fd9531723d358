#pragma once
// Folder 116's face and figure as both her stages draw them: the pictures and corners of the
// layers that spa and makeup share, and her skin-tone word.
#include <string>

#include "game/stages/ModelTable.h"

namespace game::model116 {

enum class Part { hair, hair2, eyebrow, eyelash, eyelash2, skin, skin2, eye, eyeBall, eyeBallShadow, cloth };

// The part for G::characterId.
ModelPart part(Part p);

// "white", "gray" or "black", for G::characterId.
std::string skinTone();

}  // namespace game::model116
