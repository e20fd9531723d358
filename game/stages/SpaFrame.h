#pragma once
// The spa scene every folder builds: background, model, bench and bench menu, the tap-response
// layer, the sparkle emitter and the story card, laid out and wired in one order, with one
// enter sequence (story, music, adverts, brushes, the folder's set-up, the eyes following, the
// touch lockout) and one exit. A folder gives its row of values and its hooks; its scene file
// keeps only its treatments.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "game/benches/SpaBench.h"
#include "game/framework/LayoutRecord.h"
#include "game/framework/SpriteLayer.h"
#include "game/framework/StoryBoard.h"
#include "game/stages/BenchSlot.h"
#include "game/stages/EyesFollow.h"
#include "game/stages/ModelPose.h"
#include "game/stages/StageState.h"

namespace game::spa_frame {

// Tags the frame gives its own nodes.
inline constexpr int kBackgroundPictureTag = 0;  // in the background
inline constexpr int kSparkleTag = 9998;         // in the background
inline constexpr int kStoryTag = 9995;           // in the root
inline constexpr int kTapResponseTag = 10001;    // in the root

inline constexpr float kLockoutSeconds = 1.7f;

// A root child's depth and touch priority.
struct Place {
    int z;
    int priority;
};

// Which layer, if any, asks the model layer for touches (it takes only those that land on
// one of its own responders).
enum class ModelResponder { None, OfBackground, OfRoot };

// One folder's row of the frame's table.
struct SpaFolder {
    const char* sceneName;  // "scene_spa108"
    int folder;             // 108: where the bench's done button leads
    std::array<const char*, 3> backgroundPicture;  // small phone, tall phone, tablet
    const char* music;
    bool stopEffectsAtEnter = true;
    const char* storyImage;
    const char* storyVoice;
    SpaBenchParts (*createSpaBench)();
    ModelPose (*pose)();  // the model's normal pose
    int modelZ = 1;
    ModelResponder modelResponder = ModelResponder::None;
    int modelPriority = 1;
    Place backgroundPlace = {1, 11};
    Place benchPlace = {2, 10};
    Place menuPlace = {103, 11};
    // The full-canvas layer that swallows touches while shown; its handlers are the folder's.
    bool tapResponse = true;
    // The stopped sparkle emitter at the top of the background.
    bool backgroundSparkle = true;
    // A stopped sparkle emitter on the model, at the canvas centre, with this tag and z.
    struct Emitter {
        int tag;
        int z;
    };
    std::optional<Emitter> modelEmitter;
    // Set up at enter, after the folder's set-up.
    std::optional<EyesFollow> eyes;
};

// One visit's spa frame parts, for the folder's hooks.
struct SpaStage : StageState {
    Weak<SpriteLayer> backgroundPicture;
    Weak<SpriteLayer> tapResponse;
    Weak<SpaBench> bench;
    Weak<SpaBenchMenuLayer> menu;
    Weak<StoryBoard> story;
    Weak<engine::ParticleSystem> sparkle;

    template <class T = engine::Node>
    T* rootChild(int tag) const {
        Layer* r = root.get();
        return r ? dynamic_cast<T*>(r->getChildByTag(tag)) : nullptr;
    }
    // The bench's tool at the slot; null and a log line when the bench has none there.
    ToolLayer* tool(const BenchSlot& slot) const { return benchTool(bench.get(), slot, sceneName); }
    // The bench and the menu's next and map buttons, shown or hidden together (an intro hides
    // them until it is done; on the first page previous and done are hidden already).
    void showBenchAndWaysOn(bool shown) const;
};

// What a folder adds to the frame, in the order the frame calls it. A hook the frame just calls
// starts as doing nothing (or as the frame's own behaviour); the four whose absence makes the
// frame take another way (the model's and the background's records, the background tap, the
// done handle) start empty.
struct SpaHooks {
    // The model's layers (required).
    std::function<std::vector<LayoutRecord>()> modelRecords;
    // More records for the background after its picture (a hidden strip animation).
    std::function<std::vector<LayoutRecord>()> backgroundRecords;
    // Set: the background picture is a responder (priority 1) whose tap runs this.
    std::function<void()> backgroundTap;
    // The model's children beyond its records (a tool on the model, sub-views).
    std::function<void()> buildModel = [] {};
    // The root's own children (intro sprites, boards).
    std::function<void()> buildRoot = [] {};
    // The tap-response layer's handlers; by default a began that only takes the touch.
    std::function<void(SpriteLayer& tapResponse)> tapResponseHandlers = [](SpriteLayer& layer) {
        layer.onTouchBegan = [](Vec2) { return true; };
    };
    // After every page turn, with the new page.
    std::function<void(int page)> switchHandle = [](int) {};
    // Set: run by the done button before the bench leads on to the makeup stage.
    std::function<void()> doneHandle;
    // Once the root holds everything (a progress bar, a sensor handler).
    std::function<void()> afterBuild = [] {};
    // Enter, after the brushes are made, in this order.
    std::function<void()> overlays = [] {};     // scratch layers and drop targets
    std::function<void()> configTools = [] {};  // the bench tools wired to their treatments
    std::function<void()> face = [] {};         // the face loop starts
    std::function<void()> setUp = [] {};        // intro states and the like
};

// A new spa scene for the folder; `stage` is this visit's state, filled as the scene is built.
engine::Ptr<engine::Scene> create(const SpaFolder& folder, const std::shared_ptr<SpaStage>& stage, SpaHooks hooks);

}  // namespace game::spa_frame
