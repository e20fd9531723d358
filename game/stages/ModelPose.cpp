/*
 * Turns a pose into a point on the current canvas and puts a model there, at once or by a timed
 * action; a null model is ignored.
 */
#include "game/stages/ModelPose.h"

#include "engine/actions/Actions.h"
#include "game/base/Globals.h"

namespace game {

engine::Vec2 poseCentre(const ModelPose& pose) {
    const engine::Vec2 origin = G::canvasOrigin.value_or(engine::Vec2{});
    const engine::Size canvas = G::canvasSize.value_or(engine::Size{});
    // A 960 by 640 canvas at origin (0, 0) with offsets (10, -20) gives (490, 300).
    return {origin.x + canvas.width / 2 + pose.offsetX1, origin.y + canvas.height / 2 + pose.offsetY1};
}

void placeModel(engine::Node* model, const ModelPose& pose) {
    if (!model) return;
    model->setPosition(poseCentre(pose));
    model->setScale(pose.scale1);
}

void moveModel(engine::Node* model, const ModelPose& pose, float seconds) {
    if (!model) return;
    model->runAction(engine::spawn(engine::MoveTo::create(seconds, poseCentre(pose)),
                                   engine::ScaleTo::create(seconds, pose.scale1)));
}

}  // namespace game
