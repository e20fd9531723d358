#pragma once
// How the spa scenes wire a bench tool to the model: the picture it shows while carried, the
// strokes it paints over the model's overlays, the spray that follows it, and pimples that fade
// as it touches them.
#include <optional>
#include <string>

#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolLayer.h"
#include "game/tools/config_model.h"

namespace game::spa_tools {

// The tool's picture from now on, as it lies and as it is carried.
void setPicture(ToolLayer* tool, const std::string& picture);
// `held` from each pick-up; `put`, when given, from each release.
void pictureWhileHeld(ToolLayer* tool, const char* held, const char* put);
// Each drag paints `overlay` in (erase false) or erases it (erase true) at nine tenths, with the
// brush; each release logs the overlay's clear share ("%.2f transparent of mask layer").
void stroke(ToolLayer* tool, ScratchLayer* overlay, bool erase, const Ptr<engine::Node>& brush);
// The spray of `phone` (tablets: `tablet`) runs over the bench, one below the tool, at the
// tool's point `at` while it is held; `repeat`: restarted that often.
void spray(ToolLayer* tool, engine::Node* bench, const char* phone, const char* tablet, engine::Vec2 at,
           std::optional<float> repeat = std::nullopt);
// Each of the group's pimples fades out over 1 s when the tool first touches it; `allGone`
// plays when the last one is touched.
void popPimples(ToolLayer* tool, engine::Node* model, const DropGroup& pimples, const char* allGone);

}  // namespace game::spa_tools
