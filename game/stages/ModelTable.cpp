#include "game/stages/ModelTable.h"

namespace game {

LayoutRecord modelRecord(const ModelPart& part, Stage stage, int tag, int z, bool visible) {
    return {.image = part.image(stage), .x = part.corner.x, .y = part.corner.y, .z = z, .tag = tag, .visible = visible};
}

}  // namespace game
