/*
 * Runs the dress-up stage by filling in a table of settings and hooks and handing both to
 * makeup_frame, which drives them. The model's layers are laid out first, with the wardrobe layers
 * hidden. The item records then name those same layers by tag, and a pick swaps the picture on the
 * tagged layer. The picked, cleared and reset hooks keep the underwear hidden exactly while a
 * dress is on. Each visit has its own State, shared by its hooks.
 */
#include "game/112/scene_makeup112.h"

#include <memory>
#include <string>
#include <vector>

#include "game/112/config_bench112.h"
#include "game/112/model112.h"
#include "game/112/scene_show112.h"
#include "game/base/Globals.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/MakeupFrame.h"
#include "game/stages/SpaRoutines.h"

namespace game::scene_makeup112 {

namespace {

namespace config = config_makeup112;
namespace tag = config_makeup112::tag;

// Positions passed to the picked and cleared hooks count from 1 in the order of itemRecords:
// headwear 1, dress 2, shoes 3. Reordering that list means changing this number too.
constexpr int kClothRecord = 2;

const makeup_frame::MakeupFolder kFolder{
    .sceneName = kName,
    .backgroundPicture = {"backgrounds/112/bg-2-1.png", "backgrounds/112/bg-2-2.png", "backgrounds/112/bg-2-3.png"},
    .createMakeupBench = config_bench112::createMakeupBench,
    .showScene = scene_show112::create,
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
};

using StatePtr = std::shared_ptr<State>;

// A tag with no child on the model is passed over silently.
void setShown(const State& s, int t, bool shown) {
    if (engine::Node* n = s.modelChild(t)) n->setVisible(shown);
}

// Headwear, dress and shoes start hidden but already hold their first picture, so their layers
// exist under the tags that itemRecords targets.
std::vector<LayoutRecord> modelRecords() {
    using model112::part;
    using model112::Part;
    auto row = [](std::string image, float x, float y, int z, int t, bool visible) {
        return LayoutRecord{.image = std::move(image), .x = x, .y = y, .z = z, .tag = t, .visible = visible};
    };
    return {
        modelRecord(part(Part::body), Stage::Makeup, tag::model1, config::z::model1),
        modelRecord(part(Part::hair), Stage::Makeup, tag::hair, config::z::hair),
        modelRecord(part(Part::eyes), Stage::Makeup, tag::closeEye, config::z::closeEye),
        modelRecord(part(Part::underwear), Stage::Makeup, tag::underwear, config::z::underwear),
        row("112/makeup/headwear/1.png", 90, 720, config::z::headwear, tag::headwear, false),
        row("112/makeup/cloth/1.png", 60, 120, config::z::cloth, tag::cloth, false),
        row("112/makeup/shoes/1.png", 110, 0, config::z::shoes, tag::shoes, false),
    };
}

// Must run after the model is built, since each record takes hold of the model node here. The
// order is also that of kFirstClickVoices, so the two lists have to be changed together.
std::vector<makeup_frame::MakeupItems> itemRecords(const StatePtr& s) {
    const Ptr<engine::Node> model(s->model.get());
    auto record = [&](const char* name, const char* icons, const char* pictures, int target) {
        return makeup_frame::MakeupItems{.name = name,
                                         .data = {.iconImages = icons,
                                                  .layerImages = pictures,
                                                  .targetParentLayer = model,
                                                  .targetTag = target,
                                                  .itemCount = kItemCount,
                                                  .layerImagesDefaultIndex = 1,
                                                  .isSratch = false}};
    };
    auto cloth = record("dress", "112/makeup/icons/cloth/%d.png", "112/makeup/cloth/%d.png", tag::cloth);
    cloth.extraPraise = kClothPraiseVoice;
    return {record("headwear", "112/makeup/icons/headwear/%d.png", "112/makeup/headwear/%d.png", tag::headwear),
            cloth,
            record("shoes", "112/makeup/icons/shoes/%d.png", "112/makeup/shoes/%d.png", tag::shoes)};
}

makeup_frame::MakeupHooks hooks(const StatePtr& s) {
    return {
        .modelRecords = modelRecords,
        .buildModel =
            [s] {
                // The layer is found by tag, so this can only work once modelRecords has been laid
                // out; the face hook then starts the blink on it.
                s->eyes.layer = s->modelChild<SpriteLayer>(tag::closeEye);
                s->eyes.pictures = model112::blink(Stage::Makeup);
            },
        .items = [s] { return itemRecords(s); },
        // The loop runs on the eyes layer itself, so it goes on in the show scene.
        .face = [s] { spa_routines::winkEyes(s->eyes, true); },
        // A dress covers the underwear; clearing it or a reset shows the underwear again.
        .picked =
            [s](int position, int, ToolLayer*) {
                if (position == kClothRecord) setShown(*s, tag::underwear, false);
            },
        .cleared =
            [s](int position) {
                if (position == kClothRecord) setShown(*s, tag::underwear, true);
            },
        .reset = [s] { setShown(*s, tag::underwear, true); },
    };
}

}  // namespace

// A fresh State for each call keeps one visit's blink and handles apart from the next one's.
engine::Ptr<engine::Scene> create() {
    config::reloadConfig(G::characterId);
    auto s = std::make_shared<State>();
    return makeup_frame::create(kFolder, s, hooks(s));
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_makeup112
