#pragma once
// Folder 113's face model as her spa stage hands it to her makeup stage, built from her model
// tables without the spa scene: the back of the hand shown, the first wound bandaged and the
// first abrasion wiped, stored in G::spa2makeupLayer with the hold the spa stage takes.
#include "engine/render/Sprite.h"
#include "game/113/config_spa113.h"
#include "game/113/model113.h"
#include "game/113/scene_makeup113.h"
#include "game/base/Globals.h"
#include "game/stages/ModelHandOver.h"
#include "game/stages/ModelPose.h"
#include "game/tools/Marks.h"

namespace test::hand113 {

inline constexpr int kBandagedWound = game::config_spa113::kHurt3Base + 1;
inline constexpr int kOpenWound = game::config_spa113::kHurt3Base + 2;
inline constexpr int kWipedAbrasion = game::config_spa113::kHurt4Base + 1;

// The model in the slot; the slot's hold is all that keeps it alive.
inline game::SpriteLayer* storeSpaModel() {
    G::characterId = 1;
    game::config_spa113::reloadConfig();
    auto face = game::SpriteLayer::create();
    face->setName("model");
    face->layout(game::model113::faceRecords());
    game::model113::addViews(face.get());
    game::model113::addTreatments(face.get(), engine::Sprite::create("dot-large.png"));
    game::placeModel(face.get(), game::config_spa113::model());
    game::model113::showBackView(face.get(), true);
    game::SpriteLayer* back = game::model113::backView(face.get());
    if (engine::Node* wound = back->getChildByTag(kBandagedWound)) {
        wound->setVisible(false);
        game::marks(wound).isDrop = true;
    }
    if (engine::Node* abrasion = back->getChildByTag(kWipedAbrasion)) abrasion->setOpacity(0);
    game::hand_over::fromSpa(face.get());
    return face.get();
}

// Her makeup scene, entered from the spa stage.
inline engine::Ptr<engine::Scene> makeupFromSpa() {
    storeSpaModel();
    return game::scene_makeup113::create();
}

}  // namespace test::hand113
