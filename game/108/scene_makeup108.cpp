/*
 * Describes a makeup stage to makeup_frame: a fixed folder record plus hooks that share one State
 * made afresh for each visit. Both colour tools paint into the same lip layer. A press raises the
 * tool's stroke count, the release reports how much of the lips is still transparent, and the two
 * together decide whether a progress line plays. Positions and cells arrive counted from 1 and are
 * lowered by one before they index an array or a picture name.
 */
#include "game/108/scene_makeup108.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "game/108/config_bench108.h"
#include "game/108/model108.h"
#include "game/108/scene_show108.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/MakeupFrame.h"
#include "game/stages/SpaRoutines.h"
#include "game/tools/ToolLayer.h"

namespace game::scene_makeup108 {

namespace {

using engine::Vec2;
using model108::Part;

constexpr int kCategories = 2;
constexpr int kItemCount = 24;
constexpr float kToolOpacity = 0.7f;
constexpr const char* kToolPictures[kCategories] = {"108/makeup/tool/lip1/%d.png", "108/makeup/tool/lip2/%d.png"};

// Progress lines of each tool by its stroke count.
struct ProgressLine {
    int count;
    const char* voice[kCategories];
};
constexpr ProgressLine kProgressLines[] = {
    {2, {"sfx/108/makeup/19 I like it.mp3", "sfx/108/makeup/21 I like shiny color.mp3"}},
    {4, {"sfx/108/makeup/20 Dreaming color.mp3", "sfx/108/makeup/22 Perfect.mp3"}},
    {7, {"sfx/108/makeup/23 Try more!.mp3", "sfx/108/makeup/23 Try more!.mp3"}},
};

const makeup_frame::MakeupFolder kFolder{
    .sceneName = kName,
    .backgroundPicture = {"backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png", "backgrounds/bg-2-3.png"},
    .createMakeupBench = config_bench108::createMakeupBench,
    .showScene = scene_show108::create,
    .pose = model108::normalPose,
    .enterPose = model108::zoomedPose,
    .enterPoseSeconds = kZoomSeconds,
    .enterVoice = kEnterVoice,
    .freshEnter = false,
    .setsShowId = true,
};

// One visit's state. Hooks hold it shared and reach nodes only through weak handles.
struct State : makeup_frame::MakeupStage {
    spa_routines::BlinkLoop eyes;
    // Stroke counters of tool 1 and 2: absent until the first pick-up.
    std::array<std::optional<int>, kCategories> useCount;
};

using StatePtr = std::shared_ptr<State>;

// At every release: the lips' transparent share, and a line at some strokes once enough is
// coloured.
void progress(const StatePtr& s, int category, float share) {
    applog("p:%.1f", share);
    // The lips start unpainted, so the share falls as colour goes on and a low share means
    // progress: 0.55 lets a line play, 0.6 or more stays silent.
    if (share >= kProgressShare) return;
    const std::optional<int>& count = s->useCount[category];
    if (!count) return;
    for (const ProgressLine& line : kProgressLines)
        if (line.count == *count) engine::Audio::instance().playEffect(line.voice[category]);
}

// Added after the painting, so the count read at release includes the stroke just ended.
void countStrokes(const StatePtr& s) {
    // Tools are asked for by position from 1, while useCount starts at 0. A tool the bench lacks
    // is skipped and its count stays absent.
    for (int category = 0; category < kCategories; ++category)
        if (ToolLayer* tool = s->categoryTool(category + 1))
            tool->addTouchBeganAction([s, category](ToolLayer*, Vec2) {
                int next = s->useCount[category].value_or(0) + 1;
                // The count runs 1 to 9, then 0, then 1 again, so the lines come round: strokes 2,
                // 4 and 7 can speak first, and stroke 12 is back at count 2.
                if (next > 9) next = 0;
                s->useCount[category] = next;
            });
}

std::vector<LayoutRecord> modelRecords() {
    using model108::part;
    // The lip canvas of paintRows has z 12, so it lies over the face, eyes and teeth and under the
    // hair at 20.
    return {
        modelRecord(part(Part::face), Stage::Makeup, kBodyTag, 1),
        modelRecord(part(Part::eyes), Stage::Makeup, kEyesTag, 3),
        modelRecord(part(Part::filledTooth), Stage::Makeup, kRepairedToothTag, 3),
        modelRecord(part(Part::cleanTeeth), Stage::Makeup, kToothTag, 3),
        modelRecord(part(Part::hair), Stage::Makeup, kHairTag, 20),
    };
}

std::vector<ScratchRow> paintRows() {
    // scratchOut is false because the layer starts clear and the tool brings the picture in. Both
    // tools need this row: itemRecords targets its tag.
    return {{.image = "108/makeup/lip1/1.png", .scratchOut = false, .x = 221, .y = 306, .z = 12, .tag = kLipTag}};
}

std::vector<makeup_frame::MakeupItems> itemRecords(const StatePtr& s) {
    // Read when the frame asks for the items; the model must be built by then, since this handle
    // becomes both tools' parent layer.
    const Ptr<engine::Node> model(s->model.get());
    auto record = [&](const char* name, const char* icons, const char* pictures) {
        return makeup_frame::MakeupItems{.name = name,
                                         .data = {.iconImages = icons,
                                                  .layerImages = pictures,
                                                  .targetParentLayer = model,
                                                  .targetTag = kLipTag,
                                                  .itemCount = kItemCount,
                                                  .layerImagesDefaultIndex = 1,
                                                  .isSratch = true},
                                         .paint = makeup_frame::MakeupItems::Paint{makeup_frame::Brush::Small,
                                                                                   kToolOpacity}};
    };
    return {record("first lip colour tool", "108/makeup/icons/lip1/%d.png", "108/makeup/lip1/%d.png"),
            record("second lip colour tool", "108/makeup/icons/lip2/%d.png", "108/makeup/lip2/%d.png")};
}

// The hooks are made before any node exists, so those that need one look it up inside their
// lambda, when the frame calls them. buildModel has to come before face, which starts the blink
// from the layer and pictures stored there.
makeup_frame::MakeupHooks hooks(const StatePtr& s) {
    return {
        .modelRecords = modelRecords,
        .buildModel =
            [s] {
                s->eyes.layer = s->modelChild<SpriteLayer>(kEyesTag);
                s->eyes.pictures = model108::blink();
            },
        .items = [s] { return itemRecords(s); },
        .paintRows = paintRows,
        .strokeEnded = [s](int position, float share) { progress(s, position - 1, share); },
        .configTools = [s] { countStrokes(s); },
        .face = [s] { spa_routines::winkEyes(s->eyes, true); },
        // The tool in the hand shows the colour it paints.
        .picked =
            [](int position, int cell, ToolLayer* tool) {
                // The range check keeps position inside kToolPictures. Cell 1 at position 2 gives
                // 108/makeup/tool/lip2/0.png.
                if (tool && position >= 1 && position <= kCategories)
                    tool->setStateSprite(fillPath(kToolPictures[position - 1], {cell - 1}), "normal");
            },
    };
}

}  // namespace

engine::Ptr<engine::Scene> create() {
    auto s = std::make_shared<State>();
    return makeup_frame::create(kFolder, s, hooks(s));
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_makeup108
