#pragma once
// The makeup scene every folder builds: the model over a background beside the makeup bench
// and its item pop-up; items painted in by their category's tool or swapped onto the model;
// first-click lines, praise, clear and reset; next hands the model to the show stage. A folder
// gives its row of values, its item records and its hooks; its scene file keeps only what is
// its own.
#include <array>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/benches/DressBench.h"
#include "game/benches/PopItemsLayer.h"
#include "game/framework/LayoutRecord.h"
#include "game/framework/SpriteLayer.h"
#include "game/stages/BenchSlot.h"
#include "game/stages/EyesFollow.h"
#include "game/stages/ModelPose.h"
#include "game/stages/StageState.h"
#include "game/tools/config_model.h"

namespace game::makeup_frame {

inline constexpr int kBackgroundPictureTag = 0;  // in the background
inline constexpr int kBackgroundZ = -1000;       // in the root
inline constexpr int kModelZ = 1000;             // in the background
inline constexpr float kLockoutSeconds = 1.7f;

enum class Brush { Large, Medium, Small };

// A category button is tagged 1000 * page + index.
struct Category {
    int page = 0;
    int index = 0;
    // Its place, from 1, in the scene's list of item records.
    int position() const { return (page - 1) + index; }
};
Category categoryOfButtonTag(int tag);

// The praise draw's seed: the time in whole seconds written in decimal, reversed, cut to six
// digits and read back (so two draws in one second pick the same line).
unsigned praiseSeed(std::time_t now);

// One record of the pop-up: the category's items and how they reach the model.
struct MakeupItems {
    const char* name;  // for the log: "hair dye"
    DressItemData data;
    // The category button on page 1 that opens it, and the bench's tool of that button; 0: the
    // record's own place.
    int button = 0;
    // Set: the frame binds the tool to paint the target in, with this brush and opacity.
    struct Paint {
        Brush brush;
        float opacity;
    };
    std::optional<Paint> paint;
    // A line that joins the praise pool when an item of this record is picked.
    const char* extraPraise = nullptr;
};

// One folder's row of the frame's table.
struct MakeupFolder {
    const char* sceneName;  // "scene_makeup114"
    std::array<const char*, 3> backgroundPicture;  // small phone, tall phone, tablet
    MakeupBenchParts (*createMakeupBench)();
    engine::Ptr<engine::Scene> (*showScene)();  // where next leads
    // The model's pose when built and when entered (moving into it over the seconds given);
    // null: the model stays where it is.
    ModelPose (*pose)() = nullptr;
    ModelPose (*enterPose)() = nullptr;
    float enterPoseSeconds = 0;
    const char* enterVoice = nullptr;
    // Entering stops the effects still playing and starts the praise count afresh.
    bool freshEnter = true;
    // By category button (from 1); empty or null: no line.
    std::vector<const char*> firstClickVoices;
    std::vector<const char*> praise;
    int praiseTrigger = 1;
    int benchZ = 2;
    int benchPriority = 10;
    // Only the bench's buttons and tools take touches; the rest goes to the root's own handling.
    bool benchTouchThrough = false;
    Brush paintLayerBrush = Brush::Large;
    // The clear cell hides the category's tool as well.
    bool clearHidesTool = false;
    // Next tells the show stage it comes from a makeup scene.
    bool setsShowId = false;
    std::optional<EyesFollow> eyes;
};

// One visit's makeup frame parts, for the folder's hooks.
struct MakeupStage : StageState {
    Weak<DressBench> bench;
    Weak<PopItemsLayer> pop;
    std::vector<MakeupItems> items;
    std::vector<bool> firstClicked;  // by category button
    int soundCount = 0;              // item picks since enter, 0 to 3

    const Ptr<engine::Node>& brush(Brush b) const;
    // The tool of category button `button`; null when the category has none (no log: many
    // categories have no tool).
    ToolLayer* categoryTool(int button) const;
    // The bench's tool at the slot; null and a log line when the bench has none there.
    ToolLayer* tool(const BenchSlot& slot) const { return benchTool(bench.get(), slot, sceneName); }
    // The record at `position` (from 1), or null.
    const MakeupItems* record(int position) const;
};

// What a folder adds to the frame, in the order the frame calls it. A hook the frame just calls
// starts as doing nothing; those whose absence makes the frame take another way (the model's
// records or a handed-over model, the items, the paint-in rows or layers, the stroke's end, the
// record a button opens) start empty.
struct MakeupHooks {
    // The model's layers, laid out into a new model layer...
    std::function<std::vector<LayoutRecord>()> modelRecords;
    // ...or the model handed over from another stage, added to the background as it is.
    std::function<Ptr<SpriteLayer>()> takeModel;
    // Once the model is in the background (responders on it, earlier visits' leftovers).
    std::function<void()> buildModel = [] {};
    // The pop-up's records (required), with the model or a part of it as their parent.
    std::function<std::vector<MakeupItems>()> items;
    // Once the root holds everything.
    std::function<void()> afterBuild = [] {};
    // Enter: the paint-in layers from these rows on the model with the row's brush...
    std::function<std::vector<ScratchRow>()> paintRows;
    // ...or built by the folder itself.
    std::function<void()> paintLayers;
    // A stroke of record `position`'s tool ended with the target's transparent share; without
    // it, the share is logged.
    std::function<void(int position, float share)> strokeEnded;
    // After the frame bound the records' tools.
    std::function<void()> configTools = [] {};
    std::function<void()> face = [] {};
    // After the pose at enter and the eyes follow.
    std::function<void()> setUp = [] {};
    // A category button was pressed: the record it opens (from 1), or nothing to open nothing;
    // without it, the button's own place.
    std::function<std::optional<int>(int button)> chooseRecord;
    // An item of record `position` was picked (cell = item + 1), before its tool shows.
    std::function<void(int position, int cell, ToolLayer* tool)> picked = [](int, int, ToolLayer*) {};
    // The clear cell of record `position` was chosen, after its target was undone.
    std::function<void(int position)> cleared = [](int) {};
    // The pop-up closed.
    std::function<void()> closed = [] {};
    // Reset, after every target was undone.
    std::function<void()> reset = [] {};
    // Next, before the model is handed on.
    std::function<void()> beforeHandOver = [] {};
};

// A new makeup scene for the folder; `stage` is this visit's state, filled as it is built.
engine::Ptr<engine::Scene> create(const MakeupFolder& folder, const std::shared_ptr<MakeupStage>& stage,
                                  MakeupHooks hooks);

}  // namespace game::makeup_frame
