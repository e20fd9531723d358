#include "game/112/scene_makeup112.h"

#include <array>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "game/112/config_bench112.h"
#include "game/112/scene_show112.h"
#include "game/benches/DressBench.h"
#include "game/benches/PopItemsLayer.h"
#include "game/framework/LayoutRecord.h"
#include "game/base/Globals.h"
#include "game/shell/HandOver.h"
#include "game/base/PathFormat.h"
#include "game/shell/SceneModule.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/MakeupSceneFrame.h"
#include "game/stages/SpaRoutines.h"
#include "host/AdsPopupManager.h"

namespace game::scene_makeup112 {

namespace {

using engine::Vec2;
using engine::Weak;
namespace config = config_makeup112;

constexpr int kPraiseTrigger = 1;
constexpr int kPraiseCycle = 3;

// One visit's state. Hooks hold it shared and reach nodes only through weak handles, so a
// visit's state never keeps its nodes alive.
struct State {
    Weak<Layer> root;
    Weak<SpriteLayer> model;
    Weak<DressBench> bench;
    Weak<PopItemsLayer> pop;
    std::vector<DressItemData> dressItemData;
    spa_routines::BlinkLoop eyes;
    std::array<bool, kCategories> firstClicked{};
    // Item picks since enter, 0 to 3: praise at the pick that makes it kPraiseTrigger.
    int soundCount = 0;
};

using StatePtr = std::shared_ptr<State>;

std::string characterPath(const char* format) { return fillPath(format, {G::characterId}); }

host::AdsPopupManager* ads() { return host::AdsPopupManager::sharedManager(); }
engine::Audio& audio() { return engine::Audio::instance(); }

engine::Node* part(const State& s, int tag) {
    SpriteLayer* model = s.model.get();
    return model ? model->getChildByTag(tag) : nullptr;
}

void setShown(const State& s, int tag, bool shown) {
    if (engine::Node* n = part(s, tag)) n->setVisible(shown);
}

void scaleModel(State& s) {
    SpriteLayer* model = s.model.get();
    if (!model) return;
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    const engine::Size canvas = G::canvasSize.value_or(engine::Size{});
    const config::ModelPose pose = config::model();
    model->setPosition(origin.x + canvas.width / 2 + pose.offsetX1, origin.y + canvas.height / 2 + pose.offsetY1);
    model->setScale(pose.scale1);
}

// Back to her underwear; the pictures last picked stay on the hidden parts.
void resetModel(const State& s) {
    setShown(s, config::tag::headwear, false);
    setShown(s, config::tag::cloth, false);
    setShown(s, config::tag::shoes, false);
    setShown(s, config::tag::underwear, true);
}

void enter(const StatePtr& s, Layer* root) {
    s->firstClicked.fill(false);
    audio().stopAllEffects();
    s->soundCount = 0;
    ads()->showBannerAd();
    audio().playEffect(kEnterVoice);
    spa_routines::touchLockout(root, kLockoutSeconds);
    // The loop runs on the overlay itself, so it goes on in the show scene.
    spa_routines::winkEyes(s->eyes, true);
    scaleModel(*s);
}

void popHandler(const StatePtr& s, ButtonLayer* button) {
    PopItemsLayer* pop = s->pop.get();
    if (!pop || !button) return;
    const makeup_frame::Category category = makeup_frame::categoryOfButtonTag(button->getTag());
    const int position = category.position();
    if (position < 1 || position > static_cast<int>(s->dressItemData.size())) {
        applog("makeup112: no items for the category button tagged %d", button->getTag());
        return;
    }
    pop->setVisible(true);
    pop->reloadData(s->dressItemData[position - 1]);
    ads()->hideBannerAd();
    pop->openPage = category.page;
    pop->openIndex = category.index;
    bool& clicked = s->firstClicked[position - 1];
    if (!clicked) {
        clicked = true;
        audio().stopAllEffects();
        audio().playEffect(kFirstClickVoices[position - 1]);
    }
}

void praise(State& s, bool cloth) {
    ++s.soundCount;
    if (s.soundCount == kPraiseTrigger) {
        std::vector<const char*> lines(std::begin(kPraiseVoices), std::end(kPraiseVoices));
        if (cloth) lines.push_back(kClothPraiseVoice);
        std::mt19937 random(makeup_frame::praiseSeed(std::time(nullptr)));
        std::uniform_int_distribution<std::size_t> pick(0, lines.size() - 1);
        audio().playEffect(lines[pick(random)]);
    }
    if (s.soundCount > kPraiseCycle) s.soundCount = 0;
}

void itemsClickHandler(const StatePtr& s, int targetTag) {
    const bool cloth = targetTag == config::tag::cloth;
    if (cloth) setShown(*s, config::tag::underwear, false);
    praise(*s, cloth);
}

void itemsClearHandler(const StatePtr& s, int targetTag) {
    ads()->showBannerAd();
    if (targetTag == config::tag::cloth) setShown(*s, config::tag::underwear, true);
    if (targetTag == config::tag::cloth || targetTag == config::tag::headwear || targetTag == config::tag::shoes)
        setShown(*s, targetTag, false);
}

std::vector<LayoutRecord> modelRecords() {
    auto row = [](std::string image, float x, float y, int z, int tag, bool visible) {
        return LayoutRecord{.image = std::move(image), .x = x, .y = y, .z = z, .tag = tag, .visible = visible};
    };
    return {
        row(characterPath("112/model/%d/2.png"), 0, 0, config::z::model1, config::tag::model1, true),
        row(characterPath("112/model/%d/2-4.png"), 0, 0, config::z::hair, config::tag::hair, true),
        row(characterPath("112/model/%d/2-1.png"), 170, 600, config::z::closeEye, config::tag::closeEye, true),
        row("112/makeup/underwear.png", 120, 230, config::z::underwear, config::tag::underwear, true),
        row("112/makeup/headwear/1.png", 90, 720, config::z::headwear, config::tag::headwear, false),
        row("112/makeup/cloth/1.png", 60, 120, config::z::cloth, config::tag::cloth, false),
        row("112/makeup/shoes/1.png", 110, 0, config::z::shoes, config::tag::shoes, false),
    };
}

std::vector<DressItemData> itemRecords(const Ptr<engine::Node>& model) {
    auto record = [&](const char* icons, const char* pictures, int target) {
        return DressItemData{.iconImages = icons,
                             .layerImages = pictures,
                             .targetParentLayer = model,
                             .targetTag = target,
                             .itemCount = kItemCount,
                             .layerImagesDefaultIndex = 1,
                             .isSratch = false};
    };
    return {record("112/makeup/icons/headwear/%d.png", "112/makeup/headwear/%d.png", config::tag::headwear),
            record("112/makeup/icons/cloth/%d.png", "112/makeup/cloth/%d.png", config::tag::cloth),
            record("112/makeup/icons/shoes/%d.png", "112/makeup/shoes/%d.png", config::tag::shoes)};
}

void doneHandler(const StatePtr& s) {
    // Storing takes the show scene's hold; a model an earlier show scene left in the slot is
    // let go by the overwrite.
    G::makeup2showLayer = Ptr<Layer>(s->model.get());
    G::showId = 2;
    engine::Director::instance().replaceScene(scene_show112::create(), 0.2f);
}

}  // namespace

engine::Ptr<engine::Scene> create() {
    config::reloadConfig(G::characterId);
    auto s = std::make_shared<State>();
    auto background = Layer::create();
    background->layout({{.image = G::iOSValue<std::string>("backgrounds/112/bg-2-1.png",
                                                            "backgrounds/112/bg-2-2.png",
                                                            "backgrounds/112/bg-2-3.png"),
                         .z = 0, .tag = kBackgroundPictureTag}});

    auto model = SpriteLayer::create();
    model->layout(modelRecords());
    background->addChild(model, 1000);
    s->model = model.get();
    s->eyes.layer = model->getChildByTag<SpriteLayer>(config::tag::closeEye);
    s->eyes.pictures = {.open = characterPath("112/model/%d/2-1.png"),
                        .half = std::nullopt,
                        .shut = characterPath("112/model/%d/2-2.png"),
                        .halfTime = 0,
                        .shutTime = 0.14f};
    scaleModel(*s);

    s->dressItemData = itemRecords(model);

    auto root = Layer::create();
    s->root = root.get();
    auto [bench, pop] = config_bench112::createMakeupBench();
    s->bench = bench.get();
    s->pop = pop.get();
    if (pop) pop->setVisible(false);
    bench->popHandler = [s](DressBench*, ButtonLayer* button) { popHandler(s, button); };
    bench->doneHandler = [s](DressBench*) { doneHandler(s); };
    bench->resetHandler = [s](DressBench*) { resetModel(*s); };
    root->addChild(bench, 2);
    bench->setTouchPriority(10);
    root->addToTouchResponders(bench.get());
    if (pop) {
        pop->closeHandler = [](PopItemsLayer* p) {
            p->setVisible(false);
            ads()->showBannerAd();
        };
        pop->itemsClearHandler = [s](PopItemsLayer*, int targetTag) { itemsClearHandler(s, targetTag); };
        pop->itemsClickHandler = [s](PopItemsLayer*, int targetTag, int) { itemsClickHandler(s, targetTag); };
    }

    root->addChild(background, -1000);
    return sceneWithRoot(root, kName, [s](Layer* r) { enter(s, r); });
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_makeup112
