#include "game/111/scene_makeup111.h"

#include <array>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "game/111/config_bench111.h"
#include "game/111/scene_show111.h"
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
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolLayer.h"
#include "game/tools/config_model.h"
#include "game/tools/config_tools.h"
#include "host/AdsPopupManager.h"

namespace game::scene_makeup111 {

namespace {

using engine::Vec2;
using engine::Weak;
namespace config = config_makeup111;

constexpr int kPraiseTrigger = 1;
constexpr int kPraiseCycle = 3;

// One visit's state. Hooks hold it shared and reach nodes only through weak handles, so a
// visit's state never keeps its nodes alive.
struct State {
    Weak<Layer> root;
    Weak<Layer> background;
    Weak<SpriteLayer> model;
    Weak<DressBench> bench;
    Weak<PopItemsLayer> pop;
    Ptr<engine::Node> brushSolid, brushSolidMedium, brushSolidSmall;
    std::vector<DressItemData> dressItemData;
    spa_routines::BlinkLoop eyes;
    std::array<bool, kCategories> firstClicked{};
    // Item picks since enter, 0 to 3: praise at the pick that makes it kPraiseTrigger.
    int soundCount = 0;
    // Strokes of the blush tool: absent until the first pick-up.
    std::optional<int> useCount;
};

using StatePtr = std::shared_ptr<State>;

std::string characterPath(const char* format) { return fillPath(format, {G::characterId}); }

host::AdsPopupManager* ads() { return host::AdsPopupManager::sharedManager(); }
engine::Audio& audio() { return engine::Audio::instance(); }

void scaleModel(State& s, bool /*zoomed*/) {
    SpriteLayer* model = s.model.get();
    if (!model) return;
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    const engine::Size canvas = G::canvasSize.value_or(engine::Size{});
    const config::ModelPose pose = config::model();
    model->setPosition(origin.x + canvas.width / 2 + pose.offsetX1, origin.y + canvas.height / 2 + pose.offsetY1);
    model->setScale(pose.scale1);
}

ScratchLayer* blush(const State& s) {
    SpriteLayer* model = s.model.get();
    return model ? model->getChildByTag<ScratchLayer>(config::tag::scratchBlush) : nullptr;
}

engine::Node* accessories(const State& s) {
    SpriteLayer* model = s.model.get();
    return model ? model->getChildByTag(config::tag::accessories) : nullptr;
}

void resetModel(const State& s) {
    if (ScratchLayer* layer = blush(s)) layer->reset();
    if (engine::Node* decoration = accessories(s)) decoration->setVisible(false);
}

// At every release of the blush tool: a line at some strokes once enough is painted.
void progress(const StatePtr& s, float share) {
    applog("p:%.1f", share);
    if (share >= kProgressShare || !s->useCount) return;
    for (const ProgressLine& line : kProgressLines)
        if (line.count == *s->useCount) audio().playEffect(line.voice);
}

void configTools(const StatePtr& s) {
    DressBench* bench = s->bench.get();
    ScratchLayer* layer = blush(*s);
    if (!bench || !layer) return;
    ToolLayer* tool = bench->getTool(1, 1);
    if (!tool) {
        applog("makeup111: the bench has no blush tool");
        return;
    }
    config_tools::performScratch(tool, Ptr<ScratchLayer>(layer), false, s->brushSolid,
                                 [s](float share) { progress(s, share); }, kToolOpacity);
    // Added after the painting, so the count read at release includes the stroke just ended.
    tool->addTouchBeganAction([s](ToolLayer*, Vec2) {
        int next = s->useCount.value_or(0) + 1;
        if (next > 9) next = 0;
        s->useCount = next;
    });
}

void enter(const StatePtr& s, Layer* root) {
    s->firstClicked.fill(false);
    audio().stopAllEffects();
    s->soundCount = 0;
    ads()->showBannerAd();
    audio().playEffect(kEnterVoice);
    spa_routines::touchLockout(root, kLockoutSeconds);
    s->brushSolid = engine::Sprite::create("dot-large.png");
    s->brushSolidMedium = engine::Sprite::create("dot-medium.png");
    s->brushSolidSmall = engine::Sprite::create("dot-small.png");
    if (SpriteLayer* model = s->model.get()) config_model::addScratchLayers(config::scratchData(), model, s->brushSolid);
    configTools(s);
    spa_routines::winkEyes(s->eyes, true);
    scaleModel(*s, false);
}

void popHandler(const StatePtr& s, ButtonLayer* button) {
    PopItemsLayer* pop = s->pop.get();
    if (!pop || !button) return;
    const makeup_frame::Category category = makeup_frame::categoryOfButtonTag(button->getTag());
    const int position = category.position();
    if (position < 1 || position > static_cast<int>(s->dressItemData.size())) {
        applog("makeup111: no items for the category button tagged %d", button->getTag());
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

void praise(State& s) {
    ++s.soundCount;
    if (s.soundCount == kPraiseTrigger) {
        std::mt19937 random(makeup_frame::praiseSeed(std::time(nullptr)));
        std::uniform_int_distribution<std::size_t> pick(0, std::size(kPraiseVoices) - 1);
        audio().playEffect(kPraiseVoices[pick(random)]);
    }
    if (s.soundCount > kPraiseCycle) s.soundCount = 0;
}

void itemsClickHandler(const StatePtr& s, PopItemsLayer* pop) {
    DressBench* bench = s->bench.get();
    if (ToolLayer* tool = bench ? bench->getTool(pop->openPage, pop->openIndex) : nullptr) tool->setVisible(true);
    praise(*s);
}

void itemsClearHandler(const StatePtr& s, int targetTag) {
    ads()->showBannerAd();
    if (targetTag == config::tag::scratchBlush) {
        if (ScratchLayer* layer = blush(*s)) layer->reset();
    } else if (targetTag == config::tag::accessories) {
        if (engine::Node* decoration = accessories(*s)) decoration->setVisible(false);
    }
}

std::vector<LayoutRecord> modelRecords() {
    return {
        {.image = characterPath("111/model/%d/1.png"), .x = 0, .y = 0, .z = 1, .tag = config::tag::model1},
        {.image = characterPath("111/model/%d/1-1.png"), .x = 170, .y = 560, .z = 3, .tag = config::tag::closeEye},
        {.image = "111/makeup/accessories/1.png", .x = 250, .y = 470, .z = config::z::accessories,
         .tag = config::tag::accessories, .visible = false},
        {.image = characterPath("111/model/%d/2.png"), .x = 0, .y = 0, .z = config::z::hair, .tag = config::tag::hair},
    };
}

std::vector<DressItemData> itemRecords(const Ptr<engine::Node>& model) {
    auto record = [&](const char* icons, const char* pictures, int target, bool paintIn) {
        return DressItemData{.iconImages = icons,
                             .layerImages = pictures,
                             .targetParentLayer = model,
                             .targetTag = target,
                             .itemCount = kItemCount,
                             .layerImagesDefaultIndex = 1,
                             .isSratch = paintIn};
    };
    return {record("111/makeup/icons/blush/%d.png", "111/makeup/blush/%d.png", config::tag::scratchBlush, true),
            record("111/makeup/icons/accessories/%d.png", "111/makeup/accessories/%d.png", config::tag::accessories,
                   false)};
}

void doneHandler(const StatePtr& s) {
    // Storing takes the show scene's hold; a model an earlier show scene left in the slot is
    // let go by the overwrite.
    G::makeup2showLayer = Ptr<Layer>(s->model.get());
    G::showId = 2;
    engine::Director::instance().replaceScene(scene_show111::create(), 0.2f);
}

}  // namespace

engine::Ptr<engine::Scene> create() {
    config::reloadConfig(G::characterId);
    auto s = std::make_shared<State>();
    auto background = Layer::create();
    background->layout({{.image = G::iOSValue<std::string>("backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png",
                                                            "backgrounds/bg-2-3.png"),
                         .z = 0, .tag = kBackgroundPictureTag}});
    s->background = background.get();

    auto model = SpriteLayer::create();
    model->layout(modelRecords());
    background->addChild(model, 1000);
    s->model = model.get();
    s->eyes.layer = model->getChildByTag<SpriteLayer>(config::tag::closeEye);
    s->eyes.pictures = {.open = characterPath("111/model/%d/1-1.png"),
                        .half = characterPath("111/model/%d/1-2.png"),
                        .shut = characterPath("111/model/%d/1-3.png"),
                        .halfTime = 0.05f,
                        .shutTime = 0.4f};
    scaleModel(*s, false);

    s->dressItemData = itemRecords(model);

    auto root = Layer::create();
    s->root = root.get();
    auto [bench, pop] = config_bench111::createMakeupBench();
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
        pop->itemsClickHandler = [s](PopItemsLayer* p, int, int) { itemsClickHandler(s, p); };
    }

    root->addChild(background, -1000);
    return sceneWithRoot(root, kName, [s](Layer* r) { enter(s, r); });
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_makeup111
