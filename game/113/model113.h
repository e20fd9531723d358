#pragma once
// Folder 113's model as all her stages have it: the face model, with her hand drawn over it
// in two views, the palm (the spa stage's pages 1 to 3) and the back (pages 4 and 5, the
// makeup stage, the show). The spa stage builds it once a visit; the makeup and show stages
// take that same model over, so every layer here keeps its tag and place for the whole visit.
// Both views are the face model's size and share its origin: a point in either view is the
// same point of the face model.
#include <memory>
#include <optional>
#include <vector>

#include "game/framework/LayoutRecord.h"
#include "game/framework/SpriteLayer.h"
#include "game/stages/ModelTable.h"
#include "game/stages/SpaRoutines.h"

namespace game::model113 {

enum class Part { hair, eyebrow, eyelash, skin2, skin, eyeShadow, eye, eyeBall, palm, back };

// The part for G::characterId.
ModelPart part(Part p);

// The back view's size; its bottom-left corner lies at the face model's origin.
inline constexpr engine::Size kBackViewSize{701, 886};

// The face's layers as they first show.
std::vector<LayoutRecord> faceRecords();
// Adds the palm view (shown) and the back view (hidden), each with the layers it is built
// with, to the face model.
void addViews(SpriteLayer* face);
// Adds what the spa stage treats: the palm's scratch layers (painted with `brush`) and
// targets (the burn spots hidden), and the back's wounds and abrasions.
void addTreatments(SpriteLayer* face, const Ptr<engine::Node>& brush);

SpriteLayer* palmView(const engine::Node* face);
SpriteLayer* backView(const engine::Node* face);
// The back of the hand shown and the palm hidden, or the other way round.
void showBackView(const engine::Node* face, bool back);

// Her face: sad by default, with its lids blinking on a loop, and happy as the reaction; the
// sad face comes back `returnAfter` seconds after a reaction, or never.
std::shared_ptr<spa_routines::Expression> expression(SpriteLayer* face, std::optional<float> returnAfter);

}  // namespace game::model113
