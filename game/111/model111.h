#pragma once
// Folder 111's face as both her stages draw it: the pictures and corners of the layers that
// spa and makeup share, and her blink.
#include "game/stages/ModelTable.h"
#include "game/stages/SpaRoutines.h"

namespace game::model111 {

enum class Part { face, eyes, hair };

// The part for G::characterId.
ModelPart part(Part p);
// Her eyes open, half shut and shut, for G::characterId.
spa_routines::BlinkPictures blink();

}  // namespace game::model111
