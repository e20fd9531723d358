#pragma once
// A folder's model as every stage of the folder draws it: for each layer the picture the spa
// stage and the makeup stage first show and the one bottom-left corner both put it at, so the
// same face lines up in both (the show stage takes the makeup stage's model as it is).
#include <string>

#include "game/framework/LayoutRecord.h"

namespace game {

enum class Stage { Spa, Makeup };

struct ModelPart {
    std::string spaImage;     // empty: the spa stage has no such layer
    std::string makeupImage;  // empty: the makeup stage has none
    engine::Vec2 corner;

    const std::string& image(Stage stage) const { return stage == Stage::Spa ? spaImage : makeupImage; }
};

// A part both stages show with the same picture.
ModelPart bothStages(std::string image, engine::Vec2 corner);
// `format` with its %d filled with G::characterId.
std::string characterPicture(const char* format);

// The layout record that draws `part` as `stage` shows it, with the stage's tag and z for it.
LayoutRecord modelRecord(const ModelPart& part, Stage stage, int tag, int z, bool visible = true);

}  // namespace game
