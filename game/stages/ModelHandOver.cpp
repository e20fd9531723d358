/*
 * Carries a model between stages through two global slots, one from makeup to show and one from
 * spa to makeup. toShow and fromSpa end its transient effects before filling a slot. takeOver
 * leaves its slot filled, so showToMakeup can still send the model back for takeFromSpa.
 */
#include "game/stages/ModelHandOver.h"

#include <utility>

#include "engine/core/Director.h"
#include "game/shell/HandOver.h"
#include "game/tools/Marks.h"

namespace game::hand_over {

namespace {

void stopAll(engine::Node* node) {
    node->stopAllActions();
    node->unscheduleAll();
    for (const Ptr<engine::Node>& child : node->getChildren()) stopAll(child.get());
}

}  // namespace

void endTransients(engine::Node* model) {
    if (!model) return;
    if (const Marks* m = findMarks(model); m && m->isTransient) {
        stopAll(model);
        model->setVisible(false);
        return;
    }
    for (const Ptr<engine::Node>& child : model->getChildren()) endTransients(child.get());
}

void toShow(Layer* model, bool setShowId, engine::Ptr<engine::Scene> (*showScene)()) {
    endTransients(model);
    G::makeup2showLayer = Ptr<Layer>(model);
    if (setShowId) G::showId = G::kShowFromMakeup;
    // showScene() is evaluated before the scene is replaced and may call takeOver, so the slot and
    // the id are set first.
    engine::Director::instance().replaceScene(showScene(), 0.2f);
}

bool cameFromMakeup() { return G::showId == G::kShowFromMakeup; }

Layer* takeOver(Layer* background, int z) {
    Layer* model = G::makeup2showLayer.get();
    if (!background || !model) return nullptr;
    // The slot's own hold keeps the model alive between its two parents.
    model->removeFromParent(false);
    background->addChild(Ptr<engine::Node>(model), z);
    return model;
}

void fromSpa(Layer* model) {
    endTransients(model);
    G::spa2makeupLayer = Ptr<Layer>(model);
}

void showToMakeup() { G::spa2makeupLayer = std::exchange(G::makeup2showLayer, nullptr); }

Ptr<Layer> takeFromSpa() { return std::exchange(G::spa2makeupLayer, nullptr); }

}  // namespace game::hand_over
