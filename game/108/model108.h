#pragma once
// Folder 108's face as both her stages draw it: the pictures and corners of the layers that
// spa and makeup share, her blink and her two poses.
#include "game/stages/ModelPose.h"
#include "game/stages/ModelTable.h"
#include "game/stages/SpaRoutines.h"

namespace game::model108 {

enum class Part { face, eyes, filledTooth, cleanTeeth, hair };

// The part for G::characterId.
ModelPart part(Part p);
// Her eyes open, half shut and shut, for G::characterId.
spa_routines::BlinkPictures blink();
// Her face as it first stands, and close up on her mouth.
ModelPose normalPose();
ModelPose zoomedPose();

}  // namespace game::model108
