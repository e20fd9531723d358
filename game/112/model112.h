#pragma once
// Folder 112's figure as both her stages draw it: the corners of the layers that spa and
// makeup share (each stage shows its own picture of her there), and her blink.
#include "game/stages/ModelTable.h"
#include "game/stages/SpaRoutines.h"

namespace game::model112 {

// underwear: the makeup stage's underwear and, where it sits, the spa stage's strap marks.
enum class Part { body, eyes, hair, underwear };

// The part for G::characterId.
ModelPart part(Part p);
// Her eyes open and shut as `stage` draws them, for G::characterId.
spa_routines::BlinkPictures blink(Stage stage);

}  // namespace game::model112
