#pragma once
// Where a stage stands its model: the model's centre at the canvas centre plus an offset, at a
// scale, each a value for the device class in use.
#include "engine/core/Node.h"

namespace game {

struct ModelPose {
    float offsetX1 = 0;
    float offsetY1 = 0;
    float scale1 = 1;
};

// The point the pose puts the model's centre on, in scene points.
engine::Vec2 poseCentre(const ModelPose& pose);
// The model in the pose at once.
void placeModel(engine::Node* model, const ModelPose& pose);
// The model moving and scaling into the pose together over `seconds`.
void moveModel(engine::Node* model, const ModelPose& pose, float seconds);

}  // namespace game
