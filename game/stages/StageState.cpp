#include "game/stages/StageState.h"

#include "engine/render/Sprite.h"

namespace game {

void StageState::makeBrushes() {
    brushSolid = engine::Sprite::create("dot-large.png");
    brushSolidMedium = engine::Sprite::create("dot-medium.png");
    brushSolidSmall = engine::Sprite::create("dot-small.png");
}

void StageState::releaseBrushes() {
    brushSolid.reset();
    brushSolidMedium.reset();
    brushSolidSmall.reset();
}

}  // namespace game
