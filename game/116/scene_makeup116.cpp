#include "game/116/scene_makeup116.h"

#include <array>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "game/116/config_bench116.h"
#include "game/116/scene_show116.h"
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
#include "game/tools/config_common.h"
#include "game/tools/config_model.h"
#include "game/tools/config_tools.h"
#include "host/AdsPopupManager.h"

namespace game::scene_makeup116 {

namespace {

using engine::Vec2;
using engine::Weak;
namespace config = config_makeup116;

constexpr int kPraiseTrigger = 1;
constexpr int kPraiseCycle = 3;

// The paint-in target and brush of each category, in bench order.
enum class Brush { Small, Medium };
struct CategoryRow {
    int target;
    Brush brush;
    const char* icons;
    const char* pictures;
};
const std::array<CategoryRow, kCategories> kCategoryRows{{
    {config::tag::eyeshadow, Brush::Small, "116/makeup/icons/eyeshadow/%d.png", "116/makeup/eyeshadow/%d.png"},
    {config::tag::eyeliner, Brush::Small, "116/makeup/icons/eyeliner/%d.png", "116/makeup/eyeliner/%d.png"},
    {config::tag::blush, Brush::Medium, "116/makeup/icons/blush/%d.png", "116/makeup/blush/%d.png"},
    {config::tag::lip, Brush::Small, "116/makeup/icons/lip/%d.png", "116/makeup/lip/%d.png"},
}};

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
    // Item picks since enter, 0 to 3: praise at the pick that makes it kPraiseTrigger.
    int soundCount = 0;
};

using StatePtr = std::shared_ptr<State>;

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

ScratchLayer* paintLayer(const State& s, int targetTag) {
    SpriteLayer* model = s.model.get();
    return model ? model->getChildByTag<ScratchLayer>(targetTag) : nullptr;
}

// The category (1 to 4) whose layer is `targetTag`; 0 for none.
int categoryOfTarget(int targetTag) {
    for (int i = 0; i < kCategories; ++i)
        if (kCategoryRows[i].target == targetTag) return i + 1;
    return 0;
}

ToolLayer* tool(const State& s, int category) {
    DressBench* bench = s.bench.get();
    return bench ? bench->getTool(1, category) : nullptr;
}

void resetModel(const State& s) {
    for (int target : {config::tag::blush, config::tag::eyeliner, config::tag::eyeshadow, config::tag::lip})
        if (ScratchLayer* layer = paintLayer(s, target)) layer->reset();
}

void configTools(const StatePtr& s) {
    for (int category = 1; category <= kCategories; ++category) {
        const CategoryRow& row = kCategoryRows[category - 1];
        ToolLayer* t = tool(*s, category);
        ScratchLayer* layer = paintLayer(*s, row.target);
        if (!t || !layer) {
            applog("makeup116: no tool or layer for category %d", category);
            continue;
        }
        const Ptr<engine::Node>& brush = row.brush == Brush::Medium ? s->brushSolidMedium : s->brushSolidSmall;
        config_tools::performScratch(t, Ptr<ScratchLayer>(layer), false, brush,
                                     [](float share) { applog("p:%.1f", share); }, 1.0f);
    }
}

void configEyes(const State& s, Layer* root) {
    SpriteLayer* model = s.model.get();
    engine::Node* eyes = model ? model->getChildByTag(config::tag::eye) : nullptr;
    if (!eyes) return;
    MovingEyeData data{.eyesLayer = Ptr<engine::Node>(eyes), .touchLayers = {Ptr<Layer>(root)}, .tools = {}};
    for (int category = 1; category <= kCategories; ++category)
        if (ToolLayer* t = tool(s, category)) data.tools.push_back(Ptr<ToolLayer>(t));
    config_common::configMovingEye(data);
}

void enter(const StatePtr& s, Layer* root) {
    audio().stopAllEffects();
    s->soundCount = 0;
    ads()->showBannerAd();
    spa_routines::touchLockout(root, kLockoutSeconds);
    s->brushSolid = engine::Sprite::create("dot-large.png");
    s->brushSolidMedium = engine::Sprite::create("dot-medium.png");
    s->brushSolidSmall = engine::Sprite::create("dot-small.png");
    if (SpriteLayer* model = s->model.get()) config_model::addScratchLayers(config::scratchData(), model, s->brushSolid);
    configTools(s);
    scaleModel(*s, false);
    configEyes(*s, root);
}

void popHandler(const StatePtr& s, ButtonLayer* button) {
    PopItemsLayer* pop = s->pop.get();
    if (!pop || !button) return;
    const makeup_frame::Category category = makeup_frame::categoryOfButtonTag(button->getTag());
    const int position = category.position();
    if (position < 1 || position > static_cast<int>(s->dressItemData.size())) {
        applog("makeup116: no items for the category button tagged %d", button->getTag());
        return;
    }
    pop->setVisible(true);
    pop->reloadData(s->dressItemData[position - 1]);
    ads()->hideBannerAd();
    pop->openPage = category.page;
    pop->openIndex = category.index;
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

void itemsClickHandler(const StatePtr& s, int targetTag, int cell) {
    const int category = categoryOfTarget(targetTag);
    if (ToolLayer* t = category ? tool(*s, category) : nullptr) {
        // The lip tool in the hand shows the colour it paints.
        if (category == kLipCategory) t->setStateSprite(fillPath(kLipToolPicture, {cell - 1}), "normal");
        t->setVisible(true);
    }
    praise(*s);
}

void itemsClearHandler(const StatePtr& s, int targetTag) {
    ads()->showBannerAd();
    if (ScratchLayer* layer = paintLayer(*s, targetTag)) layer->reset();
    const int category = categoryOfTarget(targetTag);
    if (ToolLayer* t = category ? tool(*s, category) : nullptr) t->setVisible(false);
}

std::vector<DressItemData> itemRecords(const Ptr<engine::Node>& model) {
    std::vector<DressItemData> records;
    for (const CategoryRow& row : kCategoryRows)
        records.push_back(DressItemData{.iconImages = row.icons,
                                        .layerImages = row.pictures,
                                        .targetParentLayer = model,
                                        .targetTag = row.target,
                                        .itemCount = kItemCount,
                                        .layerImagesDefaultIndex = 1,
                                        .isSratch = true});
    return records;
}

void doneHandler(const StatePtr& s) {
    // The show scene takes the model over inside its create; the show id is left alone.
    G::makeup2showLayer = Ptr<Layer>(s->model.get());
    engine::Director::instance().replaceScene(scene_show116::create(), 0.2f);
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
    model->layout(config::modelData());
    background->addChild(model, 1000);
    s->model = model.get();
    scaleModel(*s, false);

    s->dressItemData = itemRecords(model);

    auto root = Layer::create();
    s->root = root.get();
    auto [bench, pop] = config_bench116::createMakeupBench();
    s->bench = bench.get();
    s->pop = pop.get();
    if (pop) pop->setVisible(false);
    bench->popHandler = [s](DressBench*, ButtonLayer* button) { popHandler(s, button); };
    bench->doneHandler = [s](DressBench*) { doneHandler(s); };
    bench->resetHandler = [s](DressBench*) { resetModel(*s); };
    root->addChild(bench, 2);
    bench->setTouchPriority(10);
    bench->touchThroughTransparent = true;
    // The category page spans the screen; touch-through too, or it would take every touch the
    // buttons and tools miss and the root's own touches (the eyes follow) would never come.
    if (Layer* page = bench->getPageLayer(1)) page->touchThroughTransparent = true;
    root->addToTouchResponders(bench.get());
    if (pop) {
        pop->closeHandler = [](PopItemsLayer* p) {
            p->setVisible(false);
            ads()->showBannerAd();
        };
        pop->itemsClearHandler = [s](PopItemsLayer*, int targetTag) { itemsClearHandler(s, targetTag); };
        pop->itemsClickHandler = [s](PopItemsLayer*, int targetTag, int cell) { itemsClickHandler(s, targetTag, cell); };
    }

    root->addChild(background, -1000);
    return sceneWithRoot(root, kName, [s](Layer* r) { enter(s, r); });
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_makeup116
