#pragma once
// How the spa scenes wire a bench tool to the model: the picture it shows while carried, the
// strokes it paints over the model's overlays, the spray that follows it, and pimples that fade
// as it touches them.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/stages/BenchSlot.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolBoxData.h"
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

// One bench tool a scene wires by hand: where it lies and the folder's routine that wires it.
template <class Stage>
struct ToolRow {
    BenchSlot slot;
    void (*wire)(const std::shared_ptr<Stage>& stage, ToolLayer* tool);
};

// Wires each row's tool, in the rows' order; a slot the bench lacks is logged and skipped.
template <class Stage, std::size_t N>
void wireTools(const std::shared_ptr<Stage>& stage, const ToolRow<Stage> (&rows)[N]) {
    for (const ToolRow<Stage>& row : rows)
        if (ToolLayer* tool = stage->tool(row.slot)) row.wire(stage, tool);
}

// One bench tool wired by a tool box routine: where it lies, the routine, and its record but
// for the tool and the end reaction, which the loop fills in.
struct ToolBoxRow {
    BenchSlot slot;
    void (*routine)(const ToolBoxData& data);
    ToolBoxData data;
};

// Each row's record gets the slot's tool and `ended` as its end reaction and goes to the row's
// routine, in the rows' order; a slot the bench lacks is logged and skipped.
template <class Stage>
void wireToolBoxes(const Stage& stage, std::vector<ToolBoxRow> rows, const std::function<void()>& ended) {
    for (ToolBoxRow& row : rows) {
        row.data.tool = Ptr<ToolLayer>(stage.tool(row.slot));
        if (!row.data.tool) continue;
        row.data.endCallBack = ended;
        row.routine(row.data);
    }
}

}  // namespace game::spa_tools
