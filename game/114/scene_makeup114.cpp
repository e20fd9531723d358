#include "game/114/scene_makeup114.h"

#include <array>
#include <cmath>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "game/114/config_bench114.h"
#include "game/114/scene_show114.h"
#include "game/benches/DressBench.h"
#include "game/benches/PopItemsLayer.h"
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

namespace game::scene_makeup114 {

namespace {

using engine::Vec2;
using engine::Weak;
namespace config = config_makeup114;

constexpr int kPraiseTrigger = 1;
constexpr int kPraiseCycle = 3;

// One visit's state. Hooks hold it shared and reach nodes only through weak handles, so a
// visit's state never keeps its nodes alive.
struct State {
    Weak<Layer> root;
    Weak<SpriteLayer> model;
    Weak<DressBench> bench;
    Weak<PopItemsLayer> pop;
    Ptr<engine::Node> brushSolid, brushSolidMedium, brushSolidSmall;
    std::vector<DressItemData> dressItemData;
    std::array<bool, kCategories> firstClicked{};
    // Item picks since enter, 0 to 3: praise at the pick that makes it kPraiseTrigger.
    int soundCount = 0;
};

using StatePtr = std::shared_ptr<State>;

host::AdsPopupManager* ads() { return host::AdsPopupManager::sharedManager(); }
engine::Audio& audio() { return engine::Audio::instance(); }

int tagOf(const char* name) { return config::tag()[name]; }

template <class T = engine::Node>
T* part(const State& s, const char* name) {
    SpriteLayer* model = s.model.get();
    return model ? model->getChildByTag<T>(tagOf(name)) : nullptr;
}

void scaleModel(State& s, bool /*zoomed*/) {
    SpriteLayer* model = s.model.get();
    if (!model) return;
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    const engine::Size canvas = G::canvasSize.value_or(engine::Size{});
    const config::ModelPose pose = config::model();
    model->setPosition(origin.x + canvas.width / 2 + pose.offsetX1, origin.y + canvas.height / 2 + pose.offsetY1);
    model->setScale(pose.scale1);
}

void resetModel(const State& s) {
    if (auto* dye = part<ScratchLayer>(s, "scratchHair")) dye->reset();
    if (engine::Node* wear = part(s, "wear")) wear->setVisible(false);
}

// The face of this stage: the spa stage's reaction face, blinking for as long as she is shown.
void sadAction(const State& s) {
    auto* eyelash = part<SpriteLayer>(s, "eyelash");
    if (!eyelash) return;
    eyelash->stopAllActions();
    if (auto* eyebrow = part<SpriteLayer>(s, "eyebrow")) eyebrow->setSprite("114/model/10-1.png");
    if (engine::Node* skin2 = part(s, "skin2")) skin2->setVisible(true);
    const std::string tone = config::toneWord();
    Weak<SpriteLayer> lash(eyelash);
    Weak<SpriteLayer> shadow(part<SpriteLayer>(s, "eyeBallShadow"));
    auto show = [lash, shadow](std::string lashPicture, std::string shadowPicture) {
        return engine::CallFunc::create([lash, shadow, lashPicture, shadowPicture] {
            if (SpriteLayer* l = lash.get()) l->setSprite(lashPicture);
            if (SpriteLayer* sh = shadow.get()) sh->setSprite(shadowPicture);
        });
    };
    engine::ActionList steps{
        show(fillPath("114/model/%s/5-1.png", {tone}), "114/model/8-3.png"), engine::DelayTime::create(2.5f),
        show(fillPath("114/model/%s/5-2.png", {tone}), "114/model/8-2.png"), engine::DelayTime::create(0.08f),
        show(fillPath("114/model/%s/5-3.png", {tone}), "114/model/8-1.png"), engine::DelayTime::create(0.15f)};
    eyelash->runAction(engine::RepeatForever::create(engine::Sequence::create(std::move(steps))));
}

// The irises look toward the finger, on the root's own touches and while the dye tool is
// dragged, and go back to rest when it lifts.
void followEyes(const State& s, ToolLayer* tool) {
    engine::Node* eye = part(s, "eye");
    Layer* root = s.root.get();
    if (!eye || !root) return;
    Weak<engine::Node> weakEye(eye);
    const Vec2 rest = eye->getPosition();
    updateEyesPosition = [weakEye, rest](Vec2 p) {
        engine::Node* e = weakEye.get();
        if (!e) return;
        const float a = std::atan2(p.y - rest.y, p.x - rest.x);
        e->setPosition(rest.x + kEyeRadius * std::cos(a), rest.y + kEyeRadius * std::sin(a));
    };
    auto follow = [](Vec2 p) {
        if (auto update = updateEyesPosition) update(p);
    };
    auto backToRest = [weakEye, rest] {
        if (engine::Node* e = weakEye.get()) e->setPosition(rest);
    };
    root->onTouchBegan = [root, follow](Vec2 p) {
        follow(p);
        root->Layer::touchBegan(p);
        return true;
    };
    root->onTouchMoved = [root, follow](Vec2 p) {
        follow(p);
        root->Layer::touchMoved(p);
    };
    root->onTouchEnded = [root, backToRest](Vec2 p) {
        backToRest();
        root->Layer::touchEnded(p);
    };
    if (tool) {
        tool->addTouchBeganAction([follow](ToolLayer*, Vec2 p) { follow(p); });
        tool->addTouchMovedAction([follow](ToolLayer*, Vec2 p) { follow(p); });
        tool->addTouchEndedAction([backToRest](ToolLayer*, Vec2) { backToRest(); });
    }
}

ToolLayer* configTools(const StatePtr& s) {
    DressBench* bench = s->bench.get();
    auto* dye = part<ScratchLayer>(*s, "scratchHair");
    if (!bench || !dye) return nullptr;
    ToolLayer* tool = bench->getTool(1, 1);
    if (!tool) {
        applog("makeup114: the bench has no dye tool");
        return nullptr;
    }
    config_tools::performScratch(tool, Ptr<ScratchLayer>(dye), false, s->brushSolidMedium,
                                 [](float share) { applog("p:%.1f", share); }, kToolOpacity);
    return tool;
}

void enter(const StatePtr& s, Layer* root) {
    s->firstClicked.fill(false);
    audio().stopAllEffects();
    s->soundCount = 0;
    ads()->showBannerAd();
    if (!config::sounds.enterEffect.empty()) audio().playEffect(config::sounds.enterEffect);
    spa_routines::touchLockout(root, kLockoutSeconds);
    s->brushSolid = engine::Sprite::create("dot-large.png");
    s->brushSolidMedium = engine::Sprite::create("dot-medium.png");
    s->brushSolidSmall = engine::Sprite::create("dot-small.png");
    if (SpriteLayer* model = s->model.get()) config_model::addScratchLayers(config::scratchData(), model, s->brushSolid);
    ToolLayer* tool = configTools(s);
    sadAction(*s);
    scaleModel(*s, false);
    followEyes(*s, tool);
}

void popHandler(const StatePtr& s, ButtonLayer* button) {
    PopItemsLayer* pop = s->pop.get();
    if (!pop || !button) return;
    const makeup_frame::Category category = makeup_frame::categoryOfButtonTag(button->getTag());
    const int position = category.position();
    if (position < 1 || position > static_cast<int>(s->dressItemData.size())) {
        applog("makeup114: no items for the category button tagged %d", button->getTag());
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
    if (targetTag == tagOf("scratchHair")) {
        if (auto* dye = part<ScratchLayer>(*s, "scratchHair")) dye->reset();
    } else if (targetTag == tagOf("wear")) {
        if (engine::Node* wear = part(*s, "wear")) wear->setVisible(false);
    }
}

std::vector<DressItemData> itemRecords(const Ptr<engine::Node>& model) {
    // The character's folder is filled now; the item number stays a %d for the pop-up.
    const std::vector<PathArg> folder{G::characterId, std::string("%d")};
    return {DressItemData{.iconImages = fillPath("114/makeup/icons/hair/%d/%s.png", folder),
                          .layerImages = fillPath("114/makeup/hair/%d/%s.png", folder),
                          .targetParentLayer = model,
                          .targetTag = tagOf("scratchHair"),
                          .itemCount = dyeItemCount(),
                          .layerImagesDefaultIndex = 1,
                          .isSratch = true},
            DressItemData{.iconImages = "114/makeup/icons/wear/%d.png",
                          .layerImages = "114/makeup/wear/%d.png",
                          .targetParentLayer = model,
                          .targetTag = tagOf("wear"),
                          .itemCount = kWearItems,
                          .layerImagesDefaultIndex = 1,
                          .isSratch = false}};
}

void doneHandler(const StatePtr& s) {
    // Storing takes the show scene's hold; a model an earlier show scene left in the slot is
    // let go by the overwrite.
    G::makeup2showLayer = Ptr<Layer>(s->model.get());
    engine::Director::instance().replaceScene(scene_show114::create(), 0.2f);
}

}  // namespace

int dyeItemCount() { return G::CharacterValue(12, 12, 12, 10, 10, 10); }

engine::Ptr<engine::Scene> create() {
    config::reloadConfig(G::characterId);
    auto s = std::make_shared<State>();
    auto background = Layer::create();
    background->layout({{.image = G::iOSValue<std::string>("backgrounds/114/bg-1-1.png", "backgrounds/114/bg-1-2.png",
                                                            "backgrounds/114/bg-1-3.png"),
                         .z = 0, .tag = kBackgroundPictureTag}});

    auto model = SpriteLayer::create();
    model->layout(config::modelData());
    background->addChild(model, 1000);
    s->model = model.get();
    scaleModel(*s, false);

    s->dressItemData = itemRecords(model);

    auto root = Layer::create();
    s->root = root.get();
    auto [bench, pop] = config_bench114::createMakeupBench();
    s->bench = bench.get();
    s->pop = pop.get();
    if (pop) pop->setVisible(false);
    bench->popHandler = [s](DressBench*, ButtonLayer* button) { popHandler(s, button); };
    bench->doneHandler = [s](DressBench*) { doneHandler(s); };
    bench->resetHandler = [s](DressBench*) { resetModel(*s); };
    root->addChild(bench, 2);
    bench->setTouchPriority(10);
    bench->touchThroughTransparent = true;
    // The category page spans the screen; without this it would take every touch the
    // buttons and the tool miss, and the root's own touches (the eyes follow) would never come.
    if (Layer* page = bench->getPageLayer(1)) page->touchThroughTransparent = true;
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

}  // namespace game::scene_makeup114
