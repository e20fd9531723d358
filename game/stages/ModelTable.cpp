/*
 * Builds the layout record of a model part for one stage, taking the picture by stage but the
 * corner from the part, and fills the character id into picture paths.
 */
#include "game/stages/ModelTable.h"

#include "game/base/Globals.h"
#include "game/base/PathFormat.h"

namespace game {

ModelPart bothStages(std::string image, engine::Vec2 corner) { return {image, image, corner}; }

std::string characterPicture(const char* format) { return fillPath(format, {G::characterId}); }

LayoutRecord modelRecord(const ModelPart& part, Stage stage, int tag, int z, bool visible) {
    return {.image = part.image(stage), .x = part.corner.x, .y = part.corner.y, .z = z, .tag = tag, .visible = visible};
}

}  // namespace game
