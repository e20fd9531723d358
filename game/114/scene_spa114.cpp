#include "game/114/scene_spa114.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/audio/Audio.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/114/config_bench114.h"
#include "game/114/config_spa114.h"
#include "game/benches/SpaBench.h"
#include "game/framework/StoryBoard.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/shell/SceneModule.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/SpaRoutines.h"
#include "game/tools/Marks.h"
#include "game/tools/ToolBox.h"
#include "game/tools/ToolLayer.h"
#include "game/tools/config_model.h"
#include "host/AdsPopupManager.h"

namespace game::scene_spa114 {

namespace {

using engine::Vec2;
using engine::Weak;
namespace cfg = config_spa114;

constexpr const char* kMusic = "sfx/bgs/135.mp3";
constexpr float kReactionTime = 1.7f;
constexpr float kSparkleTime = 1.2f;
constexpr float kEyeRadius = 10;

// One visit's state. Callbacks hold it shared and reach nodes only through weak handles.
struct State {
    Weak<Layer> root;
    Weak<SpriteLayer> model;
    Weak<SpriteLayer> tapResponse;
    Weak<SpaBench> bench;
    Weak<StoryBoard> story;
    Ptr<engine::Node> brushSolid, brushSolidMedium, brushSolidSmall;
    Ptr<engine::Action> winkingAction;  // the blink loop on the eyelash layer
};

using StatePtr = std::shared_ptr<State>;

std::string voice(const char* file) { return std::string("sfx/114/spa/") + file; }
std::string toolPicture(int n, int state) {
    return "114/spa/tools/" + std::to_string(n) + "-" + std::to_string(state) + ".png";
}

template <class T = engine::Node>
T* modelChild(State& s, const std::string& name) {
    SpriteLayer* model = s.model.get();
    return model ? dynamic_cast<T*>(model->getChildByTag(cfg::tag()[name])) : nullptr;
}

void setVisible(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

void setPicture(SpriteLayer* layer, const std::string& picture) {
    if (layer) layer->setSprite(picture);
}

void scaleModel(State& s) {
    SpriteLayer* model = s.model.get();
    if (!model) return;
    const cfg::ModelPose pose = cfg::model();
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    const engine::Size canvas = G::canvasSize.value_or(engine::Size{});
    model->setPosition(origin.x + canvas.width / 2 + pose.offsetX1, origin.y + canvas.height / 2 + pose.offsetY1);
    model->setScale(pose.scale1);
}

std::string skinPath(const char* format) { return fillPath(format, {cfg::skinFolder()}); }

// true: the default face, blinking for ever; false: the reaction face, back to the default
// 1.7 s later (a pending return is neither cancelled nor moved by a later reaction).
void sadAction(const StatePtr& s, bool enabled) {
    auto* eyelash = modelChild<SpriteLayer>(*s, "eyelash");
    auto* shadow = modelChild<SpriteLayer>(*s, "eyeBallShadow");
    if (eyelash && s->winkingAction) eyelash->stopAction(s->winkingAction);
    s->winkingAction.reset();
    if (!enabled) {
        setPicture(eyelash, skinPath("114/model/%s/5-1.png"));
        setPicture(modelChild<SpriteLayer>(*s, "eyebrow"), "114/model/10-1.png");
        setVisible(modelChild(*s, "skin2"), true);
        if (SpriteLayer* model = s->model.get()) {
            std::weak_ptr<State> weak(s);
            model->scheduleOnce([weak] {
                if (StatePtr st = weak.lock()) sadAction(st, true);
            }, kReactionTime);
        }
        return;
    }
    setPicture(modelChild<SpriteLayer>(*s, "eyebrow"), "114/model/10-2.png");
    setVisible(modelChild(*s, "skin2"), false);
    if (!eyelash) return;
    Weak<SpriteLayer> lash(eyelash), shade(shadow);
    auto step = [lash, shade](std::string lid, std::string shadowPicture) {
        return engine::CallFunc::create([lash, shade, lid, shadowPicture] {
            setPicture(lash.get(), lid);
            setPicture(shade.get(), shadowPicture);
        });
    };
    s->winkingAction = eyelash->runAction(engine::RepeatForever::create(engine::sequence(
        step("114/model/6.png", "114/model/8-3.png"), engine::DelayTime::create(2.5f),
        step(skinPath("114/model/%s/5-2.png"), "114/model/8-2.png"), engine::DelayTime::create(0.08f),
        step(skinPath("114/model/%s/5-3.png"), "114/model/8-1.png"), engine::DelayTime::create(0.15f))));
}

void liceAnimate(State& s, bool enabled) {
    SpriteLayer* model = s.model.get();
    if (!enabled || !model) return;
    const int v = G::characterId;
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(fillPath("114/spa/lice/%d/lice.plist", {v}),
                                                                 fillPath("114/spa/lice/%d/lice.png", {v}));
    const auto lice = config_model::getOneByOneLayers(cfg::liceData(), model);
    for (int i = 1; i <= static_cast<int>(lice.size()); ++i) {
        Weak<engine::Node> louse(lice[i - 1].get());
        model->scheduleOnce([louse, i] {
            engine::Node* node = louse.get();
            engine::Sprite* sprite = dynamic_cast<engine::Sprite*>(node);
            if (!sprite)
                if (auto* layer = dynamic_cast<SpriteLayer*>(node)) sprite = layer->getSprite();
            if (!sprite) return;
            std::vector<Ptr<engine::SpriteFrame>> frames;
            for (int k = 1; k <= 8; ++k) {
                auto frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(fillPath("lice%d-%d.png", {i, k}));
                if (!frame) {
                    applog("spa114: missing louse frame lice%d-%d.png", i, k);
                    return;
                }
                frames.push_back(frame);
            }
            sprite->runAction(engine::RepeatForever::create(engine::Animate::create(
                engine::Animation::create(std::move(frames), 0.4f))));
        }, 0.1f + 0.2f * i);
    }
}

void ointmentHideAll(State& s) {
    if (SpriteLayer* model = s.model.get())
        for (const auto& blob : config_model::getOneByOneLayers(cfg::ointmentData(), model)) blob->setVisible(false);
}

// Drying or combing ends every problem still on her.
void hideStateLayers(State& s) {
    SpriteLayer* model = s.model.get();
    if (!model) return;
    for (const DropGroup* group : {&cfg::misHairData(), &cfg::liceData(), &cfg::ointmentData()})
        for (const auto& sprite : config_model::getOneByOneLayers(*group, model)) {
            marks(sprite.get()).isDrop = true;
            sprite->setVisible(false);
        }
    setVisible(modelChild(s, "liceEgg"), false);
    for (const char* name : {"bald", "swollen"})
        if (engine::Node* n = modelChild(s, name)) {
            n->setVisible(false);
            marks(n).isDrop = true;
        }
    if (engine::Node* shampoo = modelChild(s, "shampoo")) {
        shampoo->setVisible(false);
        marks(shampoo).isDone = true;
    }
    setVisible(modelChild(s, "soap"), false);
}

// The model's sparkle for 1.2 s; the stop is not re-armed by a later burst.
void blinkCallBack(State& s) {
    SpriteLayer* model = s.model.get();
    auto* emitter = modelChild<engine::ParticleSystem>(s, "emitter");
    if (!model || !emitter) return;
    emitter->resetSystem();
    Weak<engine::ParticleSystem> weak(emitter);
    model->scheduleOnce([weak] {
        if (engine::ParticleSystem* e = weak.get()) e->stopSystem();
    }, kSparkleTime);
}

std::vector<Ptr<ToolLayer>> configTools(const StatePtr& s) {
    std::vector<Ptr<ToolLayer>> tools;
    SpaBench* bench = s->bench.get();
    SpriteLayer* model = s->model.get();
    if (!bench || !model) return tools;
    const Ptr<engine::Node> parent(model);
    auto layer = [&](const char* name) { return Ptr<SpriteLayer>(modelChild<SpriteLayer>(*s, name)); };
    auto node = [&](const char* name) { return Ptr<engine::Node>(modelChild(*s, name)); };
    auto scratch = [&](const char* name) { return Ptr<ScratchLayer>(modelChild<ScratchLayer>(*s, name)); };
    std::weak_ptr<State> weak(s);
    auto react = [weak] {
        if (StatePtr st = weak.lock()) sadAction(st, false);
    };
    auto endState = [weak] {
        if (StatePtr st = weak.lock()) hideStateLayers(*st);
    };
    auto wire = [&](int page, int index, ToolBoxData data, void (*routine)(const ToolBoxData&)) {
        ToolLayer* tool = bench->getTool(page, index);
        if (!tool) {
            applog("spa114: no bench tool at page %d, index %d", page, index);
            return;
        }
        data.tool = tool;
        data.endCallBack = react;
        routine(data);
        tools.emplace_back(tool);
    };

    wire(1, 1, {.parenLayer = parent, .dropData = cfg::misHairData(), .beganImg = toolPicture(100, 2),
                .endedImg = toolPicture(100, 1), .cutImg = toolPicture(100, 3), .normalImg = toolPicture(100, 2),
                .moveToY = 100.f,
                .beganEffect = voice("2 - Whoops, did you accidentally snip off too much hair.mp3")},
         ToolBox::performMisHair);
    wire(1, 2, {.parenLayer = parent, .dropData = cfg::liceData(), .coverData = cfg::ointmentData(),
                .beganImg = toolPicture(101, 2), .endedImg = toolPicture(101, 1),
                .beganEffect = voice("3 - Oops, that's disgusting!.mp3")},
         ToolBox::performOintment);
    wire(1, 3, {.bathCapLayer = node("bathCap"), .liceEggLayer = node("liceEgg"), .parenLayer = parent,
                .ointmentData = cfg::ointmentData(), .liceData = cfg::liceData(),
                .doneEffect = voice("4 - Fantastic!.mp3")},
         ToolBox::performBathCap);
    wire(2, 1, {.baldLayer = layer("bald"), .beganImg = toolPicture(103, 2), .endedImg = toolPicture(103, 1),
                .animateImg = toolPicture(103, 3), .doneEffect = voice("5 - Perfect.mp3")},
         ToolBox::performTonicWater);
    wire(2, 2, {.baldLayer = layer("swollen"), .beganImg = toolPicture(104, 2), .endedImg = toolPicture(104, 1),
                .doneEffect = voice("6 - Amazing.mp3")},
         ToolBox::performIcePacks);
    wire(3, 1, {.shampooLayer = layer("shampoo"), .beganImg = toolPicture(105, 2), .endedImg = toolPicture(105, 1),
                .beganEffect = voice("7 - Hum, pleasant shampoo!.mp3")},
         ToolBox::performShampoo);
    wire(3, 2, {.brush = s->brushSolidMedium, .soapLayer = scratch("soap"), .shampooLayer = layer("shampoo"),
                .beganEffect = voice("8 - I like bubbles.mp3")},
         ToolBox::performSoap);
    wire(4, 1, {.brush = s->brushSolidMedium, .soapLayer = scratch("soap"), .waterLayer = scratch("water"),
                .waterAnimateLayer = layer("waterAnimate"), .beganImg = toolPicture(107, 2),
                .endedImg = toolPicture(107, 1), .doneEffect = voice("9 - Cool!.mp3")},
         ToolBox::performShower);
    wire(4, 2, {.brush = s->brushSolid, .waterLayer = scratch("water"), .beganImg = toolPicture(108, 2),
                .endedImg = toolPicture(108, 1), .doneEffect = voice("10 - I feel clean and fresh.mp3")},
         ToolBox::performTowel);
    ToolBoxData blower{.waterLayer = scratch("water"), .hairLayer = layer("hair"),
                       .hairAnimateLayer = layer("hairAnimate"), .beganImg = toolPicture(109, 2),
                       .endedImg = toolPicture(109, 1),
                       .beganEffect = voice("11 - The blower is so hot anyway.mp3")};
    blower.doneCallBack = endState;
    wire(5, 1, blower, ToolBox::performBlower);
    ToolBoxData comb{.waterLayer = scratch("water"), .hairLayer = layer("hair"),
                     .hairAnimateLayer = layer("hairAnimate"), .beganImg = toolPicture(110, 2),
                     .endedImg = toolPicture(110, 1), .doneEffect = voice("12 - Gorgious!.mp3")};
    comb.doneCallBack = endState;
    wire(5, 2, comb, ToolBox::performComb);
    ToolBoxData perfume{.beganImg = toolPicture(111, 2), .endedImg = toolPicture(111, 1),
                        .doneEffect = voice("13 - Smells good.mp3")};
    perfume.doneCallBack = [weak] {
        if (StatePtr st = weak.lock()) blinkCallBack(*st);
    };
    wire(5, 3, perfume, ToolBox::performPerfume);
    return tools;
}

// The eyes lean up to 10 points toward the finger: on a held tool and on touches that only
// the root takes; they rest again when the finger lifts.
void configMovingEye(State& s, Layer* root, const std::vector<Ptr<ToolLayer>>& tools) {
    engine::Node* eye = modelChild(s, "eye");
    if (!eye) return;
    const Weak<engine::Node> weakEye(eye);
    const Vec2 rest = eye->getPosition();
    auto follow = [weakEye, rest](Vec2 p) {
        engine::Node* e = weakEye.get();
        if (!e) return;
        const float a = std::atan2(p.y - rest.y, p.x - rest.x);
        e->setPosition(rest.x + kEyeRadius * std::cos(a), rest.y + kEyeRadius * std::sin(a));
    };
    auto backToRest = [weakEye, rest] {
        if (engine::Node* e = weakEye.get()) e->setPosition(rest);
    };
    for (const auto& tool : tools) {
        tool->addTouchBeganAction([follow](ToolLayer*, Vec2 p) { follow(p); });
        tool->addTouchMovedAction([follow](ToolLayer*, Vec2 p) { follow(p); });
        tool->addTouchEndedAction([backToRest](ToolLayer*, Vec2) { backToRest(); });
    }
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
}

void enter(const StatePtr& s, Layer* root) {
    Weak<StoryBoard> story = s->story;
    root->scheduleOnce([story] {
        if (StoryBoard* board = story.get()) board->show();
    }, 0.1f);

    auto& audio = engine::Audio::instance();
    audio.stopAllEffects();
    audio.stopBackgroundMusic(true);
    audio.playBackgroundMusic(kMusic, true);

    root->scheduleOnce([] { host::AdsPopupManager::sharedManager()->showBannerAd(); }, 0.5f);
    root->scheduleOnce([] { host::AdsPopupManager::sharedManager()->showInterstitial(); }, 1.5f);

    s->brushSolid = engine::Sprite::create("dot-large.png");
    s->brushSolidMedium = engine::Sprite::create("dot-medium.png");
    s->brushSolidSmall = engine::Sprite::create("dot-small.png");

    if (SpriteLayer* model = s->model.get()) {
        config_model::newOneByOneLayers(cfg::misHairData(), model);
        config_model::newOneByOneLayers(cfg::liceData(), model);
        config_model::newOneByOneLayers(cfg::ointmentData(), model);
        config_model::addScratchLayers(cfg::scratchData(), model, s->brushSolid);
        setVisible(modelChild(*s, "water"), false);
    }

    const std::vector<Ptr<ToolLayer>> tools = configTools(s);
    sadAction(s, true);
    liceAnimate(*s, true);
    ointmentHideAll(*s);
    configMovingEye(*s, root, tools);
    setVisible(s->tapResponse.get(), false);

    spa_routines::touchLockout(root, 1.7f);
}

void leave(State& s) {
    s.brushSolid.reset();
    s.brushSolidMedium.reset();
    s.brushSolidSmall.reset();
}

}  // namespace

engine::Ptr<engine::Scene> create() {
    cfg::reloadConfig();
    auto s = std::make_shared<State>();

    auto background = Layer::create();
    background->layout({{.image = G::iOSValue<std::string>("backgrounds/114/bg-1-1.png", "backgrounds/114/bg-1-2.png",
                                                            "backgrounds/114/bg-1-3.png"),
                         .z = 0, .tag = kBackgroundPictureTag}});

    auto model = SpriteLayer::create();
    model->layout(cfg::modelData());
    s->model = model.get();
    auto emitter = engine::ParticleSystem::create(
        G::iOSValue2<std::string>("particles/dressblink.plist", "particles/dressblink-ipad.plist"));
    emitter->setPosition(G::canvasCenter.value_or(Vec2{}));
    model->addChild(emitter, cfg::z("emitter"), cfg::tag()["emitter"]);
    emitter->stopSystem();
    background->addChild(model, 1);
    scaleModel(*s);

    auto root = Layer::create();
    s->root = root.get();

    const engine::Size canvas = G::canvasSize.value_or(engine::Size{});
    auto tapResponse = SpriteLayer::create(canvas.width, canvas.height);
    tapResponse->setPosition(canvas.width / 2, canvas.height / 2);
    // Never shown in this scene; while it were, it would only swallow touches.
    tapResponse->onTouchBegan = [](Vec2) { return true; };
    s->tapResponse = tapResponse.get();

    auto [bench, menu] = config_bench114::createSpaBench();
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    bench->ignoreAnchorPointForPosition(true);
    bench->setPosition(origin);
    bench->switchHandle = [](SpaBench*, int) {};
    bench->doneHandle = [] {};
    s->bench = bench.get();

    root->addChild(tapResponse, 1, kTapResponseTag);
    tapResponse->setTouchPriority(20);
    root->addToTouchResponders(tapResponse.get());
    root->addChild(background, 1);
    background->touchThroughTransparent = true;
    background->setTouchPriority(11);
    root->addToTouchResponders(background.get());
    root->addChild(bench, 2);
    bench->touchThroughTransparent = true;
    bench->setTouchPriority(10);
    root->addToTouchResponders(bench.get());
    root->addChild(menu, 103);
    menu->touchThroughTransparent = true;
    menu->setTouchPriority(11);
    root->addToTouchResponders(menu.get());

    auto sparkle = engine::ParticleSystem::create(
        G::iOSValue2<std::string>("particles/dressblink.plist", "particles/dressblink-ipad.plist"));
    sparkle->setPosition(G::visibleCenter.x, G::iOSValue(836.f, 1000.f, 869.f));
    background->addChild(sparkle, 8, kSparkleTag);
    sparkle->stopSystem();

    auto story = StoryBoard::create({.storyImage = "story/6.png",
                                     .storyScale = G::iOSValue(0.96f, 1.1f, 1.2f),
                                     .storyClosePos = Vec2{-20, 500},
                                     .storyEffect = std::string("sfx/story/5 - Patty.mp3")});
    root->addChild(story, 10000, kStoryTag);
    story->setTouchPriority(10000);
    root->addToTouchResponders(story.get());
    s->story = story.get();

    root->onExit = [s] { leave(*s); };
    return sceneWithRoot(root, kName, [s](Layer* r) { enter(s, r); });
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_spa114
