/*
 * Sets up folder 114's makeup scene on top of the shared makeup frame, which runs the stage
 * itself. This code supplies what differs: a constant description of the folder, a state object
 * for each visit, and hooks that give the frame the model rows, face, items and dye row. create
 * refreshes the character's rows, makes the state and passes all three to the frame.
 */
#include "game/114/scene_makeup114.h"

#include <memory>
#include <string>
#include <vector>

#include "game/114/config_bench114.h"
#include "game/114/model114.h"
#include "game/114/scene_show114.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/MakeupFrame.h"
#include "game/stages/SpaRoutines.h"

namespace game::scene_makeup114 {

namespace {

namespace config = config_makeup114;
namespace tag = config_makeup114::tag;

// enterVoice keeps a raw pointer into the sounds string. That holds because the string is const
// and lives as long as the program. The same pose function serves for both pose and enterPose, and
// the 1, 1 in the eyes entry goes with the dye tool, the first category's only tool.
const makeup_frame::MakeupFolder kFolder{
    .sceneName = kName,
    .backgroundPicture = {"backgrounds/114/bg-1-1.png", "backgrounds/114/bg-1-2.png", "backgrounds/114/bg-1-3.png"},
    .createMakeupBench = config_bench114::createMakeupBench,
    .showScene = scene_show114::create,
    .pose = config::model,
    .enterPose = config::model,
    .enterVoice = config::sounds.enterEffect.c_str(),
    .firstClickVoices = {std::begin(kFirstClickVoices), std::end(kFirstClickVoices)},
    .praise = {std::begin(kPraiseVoices), std::end(kPraiseVoices)},
    .benchTouchThrough = true,
    .eyes = EyesFollow{.eyeTag = tag::eye, .radius = kEyeRadius, .rootTouches = true, .tools = {{1, 1, "dye tool"}}},
};

// One visit's state. Hooks hold it shared and reach nodes only through weak handles.
struct State : makeup_frame::MakeupStage {
    // Made together with the state, so the hooks can use the pointer without a null check;
    // buildFace fills in its layers later.
    std::shared_ptr<spa_routines::Expression> face = std::make_shared<spa_routines::Expression>();
};

using StatePtr = std::shared_ptr<State>;

// The face of this stage: the spa stage's reaction face, blinking for as long as she is shown.
void buildFace(State& s) {
    // The layers are found by tag among the model's children, so the model has to be built before
    // this runs.
    spa_routines::Expression& f = *s.face;
    const std::string tone = model114::skinTone();
    f.eyelash = s.modelChild<SpriteLayer>(tag::eyelash);
    f.eyebrow = s.modelChild<SpriteLayer>(tag::eyebrow);
    f.eyeBallShadow = s.modelChild<SpriteLayer>(tag::eyeBallShadow);
    f.skin2 = s.modelChild(tag::skin2);
    f.defaultEyebrow = "114/model/10-1.png";
    f.defaultSkin2Shown = true;
    // Each entry pairs an eyelash picture in her skin tone with an eyeball-shadow picture. The
    // tone is filled in once, here: character 3 gets "114/model/black/5-2.png" in the second
    // entry.
    f.loop = {{fillPath("114/model/%s/5-1.png", {tone}), "114/model/8-3.png", 2.5f},
              {fillPath("114/model/%s/5-2.png", {tone}), "114/model/8-2.png", 0.08f},
              {fillPath("114/model/%s/5-3.png", {tone}), "114/model/8-1.png", 0.15f}};
}

std::vector<makeup_frame::MakeupItems> itemRecords(const StatePtr& s) {
    const Ptr<engine::Node> model(s->model.get());
    // The character's folder is filled now; the item number stays a %d for the pop-up.
    const std::vector<PathArg> folder{G::characterId, std::string("%d")};
    // The dye paints into the scratchHair layer, so it has isSratch set and a brush; the ornament
    // replaces the picture of the wear layer and has neither. Default index 1 agrees with the
    // 1.png that the configuration gives both layers. For character 2 the dye pictures become
    // "114/makeup/hair/2/%d.png".
    return {{.name = "dye tool",
             .data = {.iconImages = fillPath("114/makeup/icons/hair/%d/%s.png", folder),
                      .layerImages = fillPath("114/makeup/hair/%d/%s.png", folder),
                      .targetParentLayer = model,
                      .targetTag = tag::scratchHair,
                      .itemCount = dyeItemCount(),
                      .layerImagesDefaultIndex = 1,
                      .isSratch = true},
             .paint = makeup_frame::MakeupItems::Paint{makeup_frame::Brush::Medium, kToolOpacity}},
            {.name = "head ornament",
             .data = {.iconImages = "114/makeup/icons/wear/%d.png",
                      .layerImages = "114/makeup/wear/%d.png",
                      .targetParentLayer = model,
                      .targetTag = tag::wear,
                      .itemCount = kWearItems,
                      .layerImagesDefaultIndex = 1,
                      .isSratch = false}}};
}

// The lambdas capture the shared pointer by value, so the state lives at least as long as any of
// them.
makeup_frame::MakeupHooks hooks(const StatePtr& s) {
    return {
        .modelRecords = config::modelData,
        .buildModel = [s] { buildFace(*s); },
        .items = [s] { return itemRecords(s); },
        .paintRows = config::scratchData,
        .face = [s] { spa_routines::sadAction(s->face, true); },
    };
}

}  // namespace

int dyeItemCount() { return G::CharacterValue(12, 12, 12, 10, 10, 10); }

engine::Ptr<engine::Scene> create() {
    // Must come before the frame is created: modelData and scratchData rebuild only when empty,
    // and would otherwise hand over the previous character's rows.
    config::reloadConfig(G::characterId);
    auto s = std::make_shared<State>();
    return makeup_frame::create(kFolder, s, hooks(s));
}

// The lambda calls create each time it is run, so the character is read then and not at
// registration.
void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_makeup114
