/*
 * Builds the makeup scene by handing a fixed folder description, one visit's State and a set of
 * hooks to the shared makeup frame. create refreshes the configuration first; the hooks then
 * supply the layers, items and paint rows and react to strokes. Blush strokes are counted when the
 * tool is pressed and judged when it is released, which drives the spoken progress lines. The
 * hooks share ownership of the State, so it lasts as long as they do.
 */
#include "game/111/scene_makeup111.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "game/111/config_bench111.h"
#include "game/111/model111.h"
#include "game/111/scene_show111.h"
#include "game/base/Globals.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/MakeupFrame.h"
#include "game/stages/SpaRoutines.h"
#include "game/tools/ToolLayer.h"

namespace game::scene_makeup111 {

namespace {

using engine::Vec2;
namespace config = config_makeup111;
namespace tag = config_makeup111::tag;

const makeup_frame::MakeupFolder kFolder{
    .sceneName = kName,
    .backgroundPicture = {"backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png", "backgrounds/bg-2-3.png"},
    .createMakeupBench = config_bench111::createMakeupBench,
    .showScene = scene_show111::create,
    .pose = config::model,
    .enterPose = config::model,
    .enterVoice = kEnterVoice,
    .firstClickVoices = {std::begin(kFirstClickVoices), std::end(kFirstClickVoices)},
    .praise = {std::begin(kPraiseVoices), std::end(kPraiseVoices)},
    .setsShowId = true,
};

// One visit's state. Hooks hold it shared and reach nodes only through weak handles.
struct State : makeup_frame::MakeupStage {
    spa_routines::BlinkLoop eyes;
    // Strokes of the blush tool: absent until the first pick-up.
    std::optional<int> useCount;
};

using StatePtr = std::shared_ptr<State>;

// At every release of the blush tool: a line at some strokes once enough is painted.
void progress(const StatePtr& s, float share) {
    applog("p:%.1f", share);
    // share is the transparent part, so a high value means little blush is down: at 0.6 or more
    // nothing is said, at 0.55 the stroke count decides.
    if (share >= kProgressShare || !s->useCount) return;
    for (const ProgressLine& line : kProgressLines)
        if (line.count == *s->useCount) engine::Audio::instance().playEffect(line.voice);
}

// Added after the painting, so the count read at release includes the stroke just ended.
void countStrokes(const StatePtr& s) {
    if (ToolLayer* tool = s->categoryTool(1))
        tool->addTouchBeganAction([s](ToolLayer*, Vec2) {
            // Counts 1 to 9, then 0, then 1 again, so the lines for 2, 4 and 7 come round every
            // ten presses: at strokes 2, 4, 7, 12, 14, 17.
            int next = s->useCount.value_or(0) + 1;
            if (next > 9) next = 0;
            s->useCount = next;
        });
}

std::vector<LayoutRecord> modelRecords() {
    using model111::part;
    using model111::Part;
    // The accessory layer starts hidden but present, because the nose decoration item finds its
    // target by this tag.
    return {
        modelRecord(part(Part::face), Stage::Makeup, tag::model1, 1),
        modelRecord(part(Part::eyes), Stage::Makeup, tag::closeEye, 3),
        {.image = "111/makeup/accessories/1.png", .x = 250, .y = 470, .z = config::z::accessories,
         .tag = tag::accessories, .visible = false},
        modelRecord(part(Part::hair), Stage::Makeup, tag::hair, config::z::hair),
    };
}

std::vector<makeup_frame::MakeupItems> itemRecords(const StatePtr& s) {
    const Ptr<engine::Node> model(s->model.get());
    auto data = [&](const char* icons, const char* pictures, int target, bool paintIn) {
        return DressItemData{.iconImages = icons,
                             .layerImages = pictures,
                             .targetParentLayer = model,
                             .targetTag = target,
                             .itemCount = kItemCount,
                             .layerImagesDefaultIndex = 1,
                             .isSratch = paintIn};
    };
    // The order defines the categories: countStrokes expects the blush tool under category 1, and
    // kFirstClickVoices lists its lines in the same order.
    return {{.name = "blush tool",
             .data = data("111/makeup/icons/blush/%d.png", "111/makeup/blush/%d.png", tag::scratchBlush, true),
             .paint = makeup_frame::MakeupItems::Paint{makeup_frame::Brush::Large, kToolOpacity}},
            {.name = "nose decoration",
             .data = data("111/makeup/icons/accessories/%d.png", "111/makeup/accessories/%d.png", tag::accessories,
                          false)}};
}

makeup_frame::MakeupHooks hooks(const StatePtr& s) {
    return {
        .modelRecords = modelRecords,
        .buildModel =
            [s] {
                // Looked up by tag, so the closeEye record must already be laid out when this hook
                // runs.
                s->eyes.layer = s->modelChild<SpriteLayer>(tag::closeEye);
                s->eyes.pictures = model111::blink();
            },
        .items = [s] { return itemRecords(s); },
        .paintRows = config::scratchData,
        .strokeEnded = [s](int, float share) { progress(s, share); },
        .configTools = [s] { countStrokes(s); },
        .face = [s] { spa_routines::winkEyes(s->eyes, true); },
    };
}

}  // namespace

engine::Ptr<engine::Scene> create() {
    config::reloadConfig(G::characterId);
    auto s = std::make_shared<State>();
    return makeup_frame::create(kFolder, s, hooks(s));
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_makeup111
