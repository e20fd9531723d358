#pragma once
// Folder 114's face and figure as both her stages draw them: the pictures and corners of the
// layers that spa and makeup share, and her skin-tone word.
#include <string>

#include "game/stages/ModelTable.h"

namespace game::model114 {

enum class Part { hair, eyebrow, eyelash, skin, skin2, eyeShadow, eye, eyeBall, eyeboard, eyeBallShadow, cloth };

// The part for G::characterId. The makeup stage draws its hair at twice the size, so it puts
// that picture's unscaled corner kMakeupHairShift beyond the hair's corner.
ModelPart part(Part p);
inline constexpr engine::Vec2 kMakeupHairShift{137, 179};

// "white", "gray" or "black", for G::characterId.
std::string skinTone();

}  // namespace game::model114
