/*
 * Moves a model between stages through two global slots, one filled for the show and one for the
 * makeup scene.
 */
#include "game/stages/ModelHandOver.h"

#include <utility>

#include "engine/core/Director.h"
#include "game/shell/HandOver.h"

namespace game::hand_over {

void toShow(Layer* model, bool setShowId, engine::Ptr<engine::Scene> (*showScene)()) {
    G::makeup2showLayer = Ptr<Layer>(model);
    if (setShowId) G::showId = 2;
    // showScene() is called only now because a show scene may read the slot and the show id while
    // it is built.
    engine::Director::instance().replaceScene(showScene(), 0.2f);
}

Layer* takeOver(Layer* background, int z) {
    Layer* model = G::makeup2showLayer.get();
    if (!background || !model) return nullptr;
    model->removeFromParent(false);
    background->addChild(Ptr<engine::Node>(model), z);
    return model;
}

void fromSpa(Layer* model) { G::spa2makeupLayer = Ptr<Layer>(model); }

void showToMakeup() { G::spa2makeupLayer = std::exchange(G::makeup2showLayer, nullptr); }

Ptr<Layer> takeFromSpa() { return std::exchange(G::spa2makeupLayer, nullptr); }

}  // namespace game::hand_over
