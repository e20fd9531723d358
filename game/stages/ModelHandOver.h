#pragma once
// How a folder's model travels between its stages through the hand-over slots. A slot holds
// the model it names; each step that gives that hold up or hands it on empties the slot in the
// same step, so no hold is ever given up twice.
#include "engine/core/Scene.h"
#include "game/framework/Layer.h"

namespace game::hand_over {

// What the model shows only while an effect runs (nodes marked `isTransient`) ends as it is
// handed on: each such node stops its actions and timers, those of its children too, and hides.
// The effects' own ends are bound to the stage it leaves and would never come.
void endTransients(engine::Node* model);

// Makeup to show: the model's transient effects end, the slot takes it (an earlier visit's
// model still in it is let go), the show id says the show comes from a makeup scene where the
// folder uses it, and the show scene, built now while the makeup scene still holds the model,
// fades in over 0.2 s.
void toShow(Layer* model, bool setShowId, engine::Ptr<engine::Scene> (*showScene)());

// Whether a makeup scene that sets the show id has handed a model to the show since start-up
// (nothing sets the id back). A show row with onlyFromMakeup takes the model over only then.
bool cameFromMakeup();

// The show scene's take-over: the model the slot names moves into `background` at `z`
// without cleanup, so its actions and delayed calls run on there; null when the slot is empty.
Layer* takeOver(Layer* background, int z);

// Spa to makeup: the slot takes the spa model, which stays where it is until its scene ends;
// its transient effects end now.
void fromSpa(Layer* model);
// Show back to makeup: the model and its hold move from the show slot to the spa slot.
void showToMakeup();
// The makeup scene's take: the model of the spa slot, the slot emptied (the caller's scene
// keeps the model from now on); null when the slot is empty.
Ptr<Layer> takeFromSpa();

}  // namespace game::hand_over
