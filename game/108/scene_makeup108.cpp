#include "game/108/scene_makeup108.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "game/108/config_bench108.h"
#include "game/108/scene_show108.h"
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
#include "game/tools/config_tools.h"
#include "host/AdsPopupManager.h"

namespace game::scene_makeup108 {

namespace {

using engine::Vec2;
using engine::Weak;

constexpr int kCategories = 2;
constexpr int kItemCount = 24;
constexpr float kToolOpacity = 0.7f;
constexpr const char* kLipFirstPicture = "108/makeup/lip1/1.png";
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

// One visit's state. Hooks hold it shared and reach nodes only through weak handles, so a
// visit's state never keeps its nodes alive.
struct State {
    Weak<Layer> root;
    Weak<Layer> background;
    Weak<SpriteLayer> model;
    Weak<DressBench> bench;
    Weak<PopItemsLayer> pop;
    Weak<ScratchLayer> lip;
    Ptr<engine::Node> brushSolid, brushSolidMedium, brushSolidSmall;
    std::vector<DressItemData> dressItemData;
    spa_routines::BlinkLoop eyes;
    // Stroke counters of tool 1 and 2: absent until the first pick-up.
    std::array<std::optional<int>, kCategories> useCount;
};

using StatePtr = std::shared_ptr<State>;

std::string characterPath(const char* format) { return fillPath(format, {G::characterId}); }

host::AdsPopupManager* ads() { return host::AdsPopupManager::sharedManager(); }

void scaleModel(State& s, bool zoomed) {
    SpriteLayer* model = s.model.get();
    if (!model) return;
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    const engine::Size canvas = G::canvasSize.value_or(engine::Size{});
    const float dx = zoomed ? G::iOSValue(0.f, 0.f, 100.f) : G::iOSValue(0.f, 0.f, 80.f);
    const float dy = zoomed ? G::iOSValue(120.f, 260.f, 160.f) : G::iOSValue(-80.f, 0.f, -20.f);
    const float scale = zoomed ? G::iOSValue(1.5f, 1.7f, 1.5f) : G::iOSValue(0.9f, 1.f, 0.98f);
    const Vec2 centre{origin.x + canvas.width / 2 + dx, origin.y + canvas.height / 2 + dy};
    if (!zoomed) {
        model->setPosition(centre);
        model->setScale(scale);
        return;
    }
    model->runAction(engine::spawn(engine::MoveTo::create(kZoomSeconds, centre),
                                   engine::ScaleTo::create(kZoomSeconds, scale)));
}

void resetLip(State& s) {
    if (ScratchLayer* lip = s.lip.get()) lip->reset();
}

// At every release: the lips' transparent share, and a line at some strokes once enough is
// coloured.
void progress(const StatePtr& s, int category, float share) {
    applog("p:%.1f", share);
    if (share >= kProgressShare) return;
    const std::optional<int>& count = s->useCount[category];
    if (!count) return;
    for (const ProgressLine& line : kProgressLines)
        if (line.count == *count) engine::Audio::instance().playEffect(line.voice[category]);
}

void configTools(const StatePtr& s) {
    DressBench* bench = s->bench.get();
    if (!bench || !s->lip) return;
    Ptr<ScratchLayer> lip(s->lip.get());
    for (int category = 0; category < kCategories; ++category) {
        ToolLayer* tool = bench->getTool(1, category + 1);
        if (!tool) {
            applog("makeup108: the bench has no tool for category %d", category + 1);
            continue;
        }
        config_tools::performScratch(tool, lip, false, s->brushSolidSmall,
                                     [s, category](float share) { progress(s, category, share); }, kToolOpacity);
        tool->addTouchBeganAction([s, category](ToolLayer*, Vec2) {
            int next = s->useCount[category].value_or(0) + 1;
            if (next > 9) next = 0;
            s->useCount[category] = next;
        });
    }
}

void enter(const StatePtr& s, Layer* root) {
    ads()->showBannerAd();
    engine::Audio::instance().playEffect(kEnterVoice);
    spa_routines::touchLockout(root, kLockoutSeconds);
    s->brushSolid = engine::Sprite::create("dot-large.png");
    s->brushSolidMedium = engine::Sprite::create("dot-medium.png");
    s->brushSolidSmall = engine::Sprite::create("dot-small.png");
    if (SpriteLayer* model = s->model.get()) {
        s->lip = makeup_frame::addScratchLayer(kLipFirstPicture, false, s->brushSolid, model, 221, 306, 12, kLipTag);
    }
    configTools(s);
    spa_routines::winkEyes(s->eyes, true);
    scaleModel(*s, true);
}

// The category of a button tagged 1000 * page + index.
void popHandler(const StatePtr& s, ButtonLayer* button) {
    PopItemsLayer* pop = s->pop.get();
    if (!pop || !button) return;
    const makeup_frame::Category category = makeup_frame::categoryOfButtonTag(button->getTag());
    const int position = category.position();
    if (position < 1 || position > static_cast<int>(s->dressItemData.size())) {
        applog("makeup108: no items for the category button tagged %d", button->getTag());
        return;
    }
    pop->setVisible(true);
    pop->reloadData(s->dressItemData[position - 1]);
    ads()->hideBannerAd();
    pop->openPage = category.page;
    pop->openIndex = category.index;
}

void itemsClickHandler(const StatePtr& s, PopItemsLayer* pop, int cell) {
    DressBench* bench = s->bench.get();
    const int index = pop->openIndex;
    ToolLayer* tool = bench ? bench->getTool(pop->openPage, index) : nullptr;
    if (!tool || index < 1 || index > kCategories) return;
    tool->setStateSprite(fillPath(kToolPictures[index - 1], {cell - 1}), "normal");
    tool->setVisible(true);
}

std::vector<LayoutRecord> modelRecords() {
    return {
        {.image = characterPath("108/spa/model/%d.png"), .x = 0, .y = 0, .z = 1, .tag = kBodyTag},
        {.image = characterPath("108/spa/closeeye/%d-1.png"), .x = 180, .y = 520, .z = 3, .tag = kEyesTag},
        {.image = "108/spa/tooth1.png", .x = 300, .y = 320, .z = 3, .tag = kRepairedToothTag},
        {.image = "108/spa/tooth.png", .x = 260, .y = 310, .z = 3, .tag = kToothTag},
        {.image = characterPath("108/spa/model/%d-4.png"), .x = 0, .y = 0, .z = 20, .tag = kHairTag},
    };
}

std::vector<DressItemData> itemRecords(const Ptr<engine::Node>& model) {
    auto record = [&](const char* icons, const char* pictures) {
        return DressItemData{.iconImages = icons,
                             .layerImages = pictures,
                             .targetParentLayer = model,
                             .targetTag = kLipTag,
                             .itemCount = kItemCount,
                             .layerImagesDefaultIndex = 1,
                             .isSratch = true};
    };
    return {record("108/makeup/icons/lip1/%d.png", "108/makeup/lip1/%d.png"),
            record("108/makeup/icons/lip2/%d.png", "108/makeup/lip2/%d.png")};
}

void doneHandler(const StatePtr& s) {
    // A model still in the slot is an earlier visit's, held for its show scene: let it go.
    if (G::makeup2showLayer) G::makeup2showLayer.reset();
    G::makeup2showLayer = Ptr<Layer>(s->model.get());
    G::showId = 2;
    engine::Director::instance().replaceScene(scene_show108::create(), 0.2f);
}

}  // namespace

engine::Ptr<engine::Scene> create() {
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
    s->eyes.layer = model->getChildByTag<SpriteLayer>(kEyesTag);
    s->eyes.pictures = {.open = characterPath("108/spa/closeeye/%d-1.png"),
                        .half = characterPath("108/spa/closeeye/%d-2.png"),
                        .shut = characterPath("108/spa/closeeye/%d-3.png"),
                        .halfTime = 0.05f,
                        .shutTime = 0.4f};
    scaleModel(*s, false);

    s->dressItemData = itemRecords(model);

    auto root = Layer::create();
    s->root = root.get();
    auto [bench, pop] = config_bench108::createMakeupBench();
    s->bench = bench.get();
    s->pop = pop.get();
    root->addChild(bench, 2);
    bench->setTouchPriority(10);
    root->addToTouchResponders(bench.get());
    if (pop) pop->setVisible(false);
    bench->popHandler = [s](DressBench*, ButtonLayer* button) { popHandler(s, button); };
    bench->doneHandler = [s](DressBench*) { doneHandler(s); };
    bench->resetHandler = [s](DressBench*) { resetLip(*s); };
    if (pop) {
        pop->closeHandler = [](PopItemsLayer* p) {
            p->setVisible(false);
            ads()->showBannerAd();
        };
        pop->itemsClearHandler = [s](PopItemsLayer*, int) {
            ads()->showBannerAd();
            resetLip(*s);
        };
        pop->itemsClickHandler = [s](PopItemsLayer* p, int, int cell) { itemsClickHandler(s, p, cell); };
    }

    root->addChild(background, -1000);
    return sceneWithRoot(root, kName, [s](Layer* r) { enter(s, r); });
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_makeup108
