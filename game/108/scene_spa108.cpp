#include "game/108/scene_spa108.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/audio/Audio.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/108/config_bench108.h"
#include "game/benches/SpaBench.h"
#include "game/framework/LayoutRecord.h"
#include "game/framework/StoryBoard.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/shell/SceneModule.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/SpaRoutines.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolLayer.h"
#include "game/tools/config_tools.h"
#include "host/AdsPopupManager.h"

namespace game::scene_spa108 {

namespace {

using engine::Vec2;
using engine::Weak;

constexpr const char* kMusic = "sfx/bgs/135.mp3";
constexpr const char* kStripSheet = "108/spa/brow2.plist";
constexpr const char* kStripTexture = "108/spa/brow2.png";
constexpr const char* kStripPicture = "108/spa/tools/8a.png";

constexpr const char* kVoiceIntro = "sfx/108/spa/9-Oh,my lips! Please help me clean them up.mp3";
constexpr const char* kVoiceShower = "sfx/108/spa/10-Cool, I feel clean and fresh!.mp3";
constexpr const char* kVoiceTooth = "sfx/108/spa/11 Where's my tooth!.mp3";
constexpr const char* kVoiceOuch = "sfx/108/spa/12-Ouch! it hurts!.mp3";
constexpr const char* kVoiceMole = "sfx/108/spa/13-Great!.mp3";
constexpr const char* kVoiceToothbrush = "sfx/108/spa/14-Oops, that's disgusting!.mp3";
constexpr const char* kVoicePimples = "sfx/108/spa/15-Wow! The pimples are gone!.mp3";
constexpr const char* kVoiceSponge = "sfx/108/spa/16-Fantastic!.mp3";
constexpr const char* kVoiceSpray = "sfx/108/spa/17 Humm,smells good now!.mp3";

// How far outside a target's box the clips still catch it.
constexpr float kClipMargin = 10;
// How far from the lip hair's bottom-left corner a released wax strip still pulls.
constexpr float kStripMargin = 20;

// One visit's state. Callbacks hold it shared and reach the nodes only through weak handles,
// so nothing of a visit keeps its nodes alive and a later visit never sees an earlier one's.
struct State {
    Weak<Layer> root;
    Weak<Layer> background;
    Weak<SpriteLayer> backgroundPicture;
    Weak<SpriteLayer> model;
    Weak<SpriteLayer> tapHere;
    Weak<SpaBench> bench;
    Weak<SpaBenchMenuLayer> menu;
    Weak<StoryBoard> story;
    Weak<engine::Sprite> stripPull;
    Ptr<engine::Node> brushSolid, brushSolidMedium, brushSolidSmall;
    spa_routines::BlinkLoop eyes;
    bool hadShow = false;    // the intro tap has been taken
    bool toothHold = false;  // the tooth clip has done its job for this stroke
    bool bracesHold = false;
};

using StatePtr = std::shared_ptr<State>;

std::string characterPath(const char* format) { return fillPath(format, {G::characterId}); }

void playEffect(const char* file) { engine::Audio::instance().playEffect(file); }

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
    model->runAction(engine::spawn(engine::MoveTo::create(0.5f, centre), engine::ScaleTo::create(0.5f, scale)));
}

void winkEyes(State& s, bool enabled) { spa_routines::winkEyes(s.eyes, enabled); }

void setMenuButtonsVisible(State& s, bool visible) {
    if (SpaBenchMenuLayer* menu = s.menu.get()) {
        for (int tag : {SpaBenchMenuLayer::kNextTag, SpaBenchMenuLayer::kMapTag})
            if (engine::Node* button = menu->getChildByTag(tag)) button->setVisible(visible);
    }
}

void winkTapLayer(State& s, bool wink) {
    if (SpaBench* bench = s.bench.get()) bench->setVisible(!wink);
    setMenuButtonsVisible(s, !wink);
    SpriteLayer* tap = s.tapHere.get();
    engine::Sprite* picture = tap ? tap->getSprite() : nullptr;
    if (!picture) return;
    picture->stopAllActions();
    if (wink) {
        picture->setVisible(true);
        picture->runAction(engine::RepeatForever::create(
            engine::sequence(engine::FadeIn::create(1.0f), engine::FadeOut::create(1.0f))));
    } else {
        picture->setVisible(false);
    }
}

void introTap(const StatePtr& s) {
    if (s->hadShow) return;
    s->hadShow = true;
    winkTapLayer(*s, false);
    if (Layer* background = s->background.get())
        if (SpriteLayer* picture = s->backgroundPicture.get()) background->removeFromTouchResponders(picture);
    scaleModel(*s, true);
    playEffect(kVoiceIntro);
}

// The scene's own scratch layers: the picture is held only while the layer is on the running
// scene (the scene is entered once).
void addScratchLayer(const std::string& image, bool scratchOut, const Ptr<engine::Node>& brush, engine::Node* parent,
                     float x, float y, int z, int tag) {
    auto layer = ScratchLayer::create();
    layer->scratchOut = scratchOut;
    layer->scratchSprite = engine::Sprite::create(image);
    layer->brushSprite = brush;
    layer->setupScratch();
    layer->reset();
    const engine::Size size = layer->scratchSprite->getContentSize();
    layer->setPosition(x + size.width / 2, y + size.height / 2);
    ScratchLayer* raw = layer.get();
    auto baseExit = layer->onExit;
    layer->onExit = [raw, baseExit] {
        applog("cleanup the scratch layer (tag %d) on exit", raw->getTag());
        raw->scratchSprite.reset();
        if (baseExit) baseExit();
    };
    parent->addChild(layer, z, tag);
}

template <class T>
T* modelChild(State& s, int tag) {
    SpriteLayer* model = s.model.get();
    return model ? dynamic_cast<T*>(model->getChildByTag(tag)) : nullptr;
}

// The point, taken into the node's space, lies in its box grown by `margin` on every side.
bool inGrownBox(const engine::Node* node, Vec2 worldPoint, float margin) {
    if (!node) return false;
    const Vec2 p = node->convertToNodeSpace(worldPoint);
    const engine::Size size = node->getContentSize();
    return p.x >= -margin && p.y >= -margin && p.x <= size.width + margin && p.y <= size.height + margin;
}

// The transparent share of a canvas at release, logged, and the voice (if any) from the threshold on.
std::function<void(float)> voiceFrom(float threshold, const char* voice) {
    return [threshold, voice](float share) {
        applog("%.2f transparent of mask layer", share);
        if (voice && share >= threshold) playEffect(voice);
    };
}

// The tools that shut her eyes while they are held.
void shutEyesWhileHeld(const StatePtr& s, ToolLayer* tool) {
    tool->addTouchBeganAction([s](ToolLayer*, Vec2) { winkEyes(*s, false); });
    tool->addTouchEndedAction([s](ToolLayer*, Vec2) { winkEyes(*s, true); });
}

void setPicture(ToolLayer* tool, const char* picture) { tool->setStateSprite(picture, "normal"); }

std::string pickDevice(const char* phone, const char* tablet) { return G::iOSValue2<std::string>(phone, tablet); }

void configTooth(const StatePtr& s, ToolLayer* clip) {
    clip->addTouchBeganAction([s](ToolLayer* t, Vec2) {
        playEffect(kVoiceTooth);
        auto* tooth = modelChild<engine::Node>(*s, kFilledToothTag);
        s->toothHold = tooth && tooth->isVisible();
        setPicture(t, s->toothHold ? "108/spa/tools/4c.png" : "108/spa/tools/4a.png");
    });
    clip->addTouchMovedAction([s](ToolLayer* t, Vec2) {
        auto* tooth = modelChild<engine::Node>(*s, kFilledToothTag);
        if (s->toothHold || !tooth || !t->toolPoint || !inGrownBox(tooth, *t->toolPoint, kClipMargin)) return;
        tooth->setVisible(true);
        setPicture(t, "108/spa/tools/4c.png");
        s->toothHold = true;
    });
    clip->addTouchEndedAction([](ToolLayer* t, Vec2) { setPicture(t, "108/spa/tools/4c.png"); });
}

void configBraces(const StatePtr& s, ToolLayer* clip) {
    clip->addTouchBeganAction([s](ToolLayer* t, Vec2) {
        auto* braces = modelChild<engine::Node>(*s, kBracesTag);
        s->bracesHold = !braces || !braces->isVisible();
        if (!t->getChildByTag(kClipBracesTag)) {
            auto picture = SpriteLayer::create("108/spa/braces.png");
            const engine::Size size = picture->getContentSize();
            picture->setPosition(size.width / 2, 270 + size.height / 2);
            picture->setVisible(false);
            t->addChild(picture, -10, kClipBracesTag);
        }
    });
    clip->addTouchMovedAction([s](ToolLayer* t, Vec2) {
        auto* braces = modelChild<engine::Node>(*s, kBracesTag);
        if (s->bracesHold || !braces || !t->toolPoint || !inGrownBox(braces, *t->toolPoint, kClipMargin)) return;
        braces->setVisible(false);
        setPicture(t, "108/spa/tools/5c.png");
        s->bracesHold = true;
        playEffect(kVoiceOuch);
        if (engine::Node* carried = t->getChildByTag(kClipBracesTag)) carried->setVisible(true);
    });
    clip->addTouchEndedAction([](ToolLayer* t, Vec2) {
        setPicture(t, "108/spa/tools/5a.png");
        if (engine::Node* carried = t->getChildByTag(kClipBracesTag)) carried->setVisible(false);
    });
}

// The frames of the strip being pulled off, once; empty when the sheet did not load.
Ptr<engine::Animate> stripPullAnimation() {
    std::vector<Ptr<engine::SpriteFrame>> frames;
    for (int i = 1; i <= 4; ++i) {
        auto frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(fillPath("8-%d.png", {i}));
        if (frame) frames.push_back(frame);
    }
    if (frames.empty()) return nullptr;
    return engine::Animate::create(engine::Animation::create(std::move(frames), 0.3f));
}

void configWaxStrip(const StatePtr& s, ToolLayer* strip) {
    strip->addTouchBeganAction([](ToolLayer* t, Vec2) { setPicture(t, "108/spa/tools/8a.png"); });
    strip->addTouchEndedAction([s](ToolLayer* t, Vec2) {
        setPicture(t, "108/spa/tools/8f.png");
        auto* brows = modelChild<ScratchLayer>(*s, kBrowsTag);
        if (!brows || !t->toolPoint) return;
        // Measured from the overlay's bottom-left corner, as the artwork was tuned to.
        const Vec2 p = brows->convertToNodeSpace(*t->toolPoint);
        const engine::Size size = brows->getContentSize();
        if (p.x < -size.width / 2 - kStripMargin || p.x > size.width / 2 + kStripMargin ||
            p.y < -size.height / 2 - kStripMargin || p.y > size.height / 2 + kStripMargin)
            return;
        const Vec2 at = t->getPosition();
        spa_routines::eraserStamp(brows, kStripPicture, 1.0f, at);
        engine::Sprite* pull = s->stripPull.get();
        if (!pull) return;
        pull->stopAllActions();
        pull->setPosition(at);
        pull->setVisible(true);
        if (auto animate = stripPullAnimation()) pull->runAction(animate);
        Weak<engine::Sprite> weak(pull);
        pull->scheduleOnce([weak] {
            if (engine::Sprite* sprite = weak.get()) sprite->setVisible(false);
            playEffect(kVoiceOuch);
        }, 0.7f);
    });
}

void configTools(const StatePtr& s) {
    SpaBench* bench = s->bench.get();
    if (!bench) return;
    const Ptr<engine::Node> brush = s->brushSolidSmall;
    auto scratch = [s](int tag) { return Ptr<ScratchLayer>(modelChild<ScratchLayer>(*s, tag)); };
    Ptr<engine::Node> background(s->background.get());

    if (ToolLayer* tissue = bench->getTool(1, 2)) {
        config_tools::performScratch(tissue, scratch(kDirtTag), true, brush, voiceFrom(0, nullptr), 0.2f);
        tissue->addTouchBeganAction([](ToolLayer* t, Vec2) { setPicture(t, "108/spa/tools/3b.png"); });
        tissue->addTouchEndedAction([](ToolLayer* t, Vec2) { setPicture(t, "108/spa/tools/3d.png"); });
    }
    if (ToolLayer* clip = bench->getTool(1, 3)) configTooth(s, clip);
    if (ToolLayer* clip = bench->getTool(1, 4)) configBraces(s, clip);
    if (ToolLayer* shower = bench->getTool(1, 5)) {
        config_tools::performScratch(shower, scratch(kMouthDirtTag), true, brush, voiceFrom(0.9f, kVoiceShower), 0.4f);
        config_tools::withParticleAnimation(shower, pickDevice("particles/shower.plist", "particles/shower-ipad.plist"),
                                            {.particlePosition = Vec2{16, 906}, .particleZ = 100, .particleLayer = background});
        config_tools::playSoundOnPickup(shower, "sfx/tool/p1_p2_p4_shower.mp3", true);
        shutEyesWhileHeld(s, shower);
    }
    if (ToolLayer* needle = bench->getTool(2, 1)) {
        config_tools::performScratch(needle, scratch(kPimplesTag), true, brush, voiceFrom(0.9f, kVoicePimples), 0.4f);
        shutEyesWhileHeld(s, needle);
    }
    if (ToolLayer* strip = bench->getTool(2, 3)) configWaxStrip(s, strip);
    if (ToolLayer* mole = bench->getTool(2, 4)) {
        mole->addTouchBeganAction([s](ToolLayer* t, Vec2) {
            applog("addTouchBeganAction");
            winkEyes(*s, false);
            setPicture(t, "108/spa/tools/6b.png");
        });
        config_tools::performScratch(mole, scratch(kMoleTag), true, brush, voiceFrom(0.8f, kVoiceMole), 0.4f);
        mole->addTouchEndedAction([s](ToolLayer* t, Vec2) {
            setPicture(t, "108/spa/tools/6a.png");
            winkEyes(*s, true);
        });
    }
    if (ToolLayer* sponge = bench->getTool(3, 1)) {
        config_tools::performScratch(sponge, scratch(kBrowsTag), true, brush, voiceFrom(0.9f, kVoiceSponge), 0.4f);
        shutEyesWhileHeld(s, sponge);
    }
    if (ToolLayer* toothbrush = bench->getTool(3, 2)) {
        toothbrush->addTouchBeganAction([s](ToolLayer* t, Vec2) {
            winkEyes(*s, false);
            setPicture(t, "108/spa/tools/7b.png");
            playEffect(kVoiceToothbrush);
        });
        config_tools::performScratch(toothbrush, scratch(kCleanTeethTag), false, brush, voiceFrom(0, nullptr), 0.5f);
        toothbrush->addTouchEndedAction([s](ToolLayer* t, Vec2) {
            setPicture(t, "108/spa/tools/7a.png");
            winkEyes(*s, true);
        });
    }
    if (ToolLayer* spray = bench->getTool(3, 3)) {
        config_tools::withParticleAnimation(spray, pickDevice("particles/woud.plist", "particles/woud-ipad.plist"),
                                            {.particlePosition = Vec2{2, 246}, .particleZ = 100, .particleLayer = background});
        shutEyesWhileHeld(s, spray);
        spray->addTouchEndedAction([](ToolLayer*, Vec2) { playEffect(kVoiceSpray); });
    }
}

void enter(const StatePtr& s, Layer* root) {
    Weak<StoryBoard> story = s->story;
    root->scheduleOnce([story] {
        if (StoryBoard* board = story.get()) board->show();
    }, 0.1f);

    auto& audio = engine::Audio::instance();
    audio.stopBackgroundMusic(true);
    audio.playBackgroundMusic(kMusic, true);

    root->scheduleOnce([] { host::AdsPopupManager::sharedManager()->showBannerAd(); }, 0.5f);
    root->scheduleOnce([] { host::AdsPopupManager::sharedManager()->showInterstitial(); }, 1.5f);

    s->brushSolid = engine::Sprite::create("dot-large.png");
    s->brushSolidMedium = engine::Sprite::create("dot-medium.png");
    s->brushSolidSmall = engine::Sprite::create("dot-small.png");

    if (SpriteLayer* model = s->model.get()) {
        const Ptr<engine::Node>& brush = s->brushSolidSmall;
        addScratchLayer("108/spa/dirt.png", true, brush, model, 150, 380, 10, kDirtTag);
        addScratchLayer("108/spa/dirt2.png", true, brush, model, 230, 290, 10, kMouthDirtTag);
        addScratchLayer("108/spa/acne.png", true, brush, model, 170, 470, 11, kPimplesTag);
        addScratchLayer("108/spa/brow.png", true, brush, model, 250, 360, 12, kBrowsTag);
        addScratchLayer("108/spa/mole.png", true, brush, model, 390, 430, 13, kMoleTag);
        addScratchLayer("108/spa/tooth.png", false, brush, model, 260, 310, 14, kCleanTeethTag);
    }

    if (!engine::SpriteFrameCache::instance().addSpriteFramesWithFile(kStripSheet, kStripTexture))
        applog("the strip-pull frames %s did not load; the pull shows no animation", kStripSheet);
    auto first = engine::SpriteFrameCache::instance().getSpriteFrameByName("8-1.png");
    Ptr<engine::Sprite> pull = first ? engine::Sprite::createWithSpriteFrame(first) : engine::Sprite::create();
    pull->setVisible(false);
    if (Layer* background = s->background.get()) background->addChild(pull, 20, kStripPullTag);
    s->stripPull = pull.get();

    configTools(s);
    winkEyes(*s, true);
    winkTapLayer(*s, true);

    spa_routines::touchLockout(root, 1.7f);
}

void leave(State& s) {
    s.brushSolid.reset();
    s.brushSolidMedium.reset();
    s.brushSolidSmall.reset();
}

std::vector<LayoutRecord> modelRecords() {
    const std::string id = std::to_string(G::characterId);
    return {
        {.image = "108/spa/model/" + id + ".png", .x = 0, .y = 0, .z = 1, .tag = kFaceTag},
        {.image = "108/spa/closeeye/" + id + "-1.png", .x = 180, .y = 520, .z = 3, .tag = kEyesTag},
        {.image = "108/spa/tooth1.png", .x = 300, .y = 320, .z = 3, .tag = kFilledToothTag, .visible = false},
        {.image = "108/spa/model/" + id + "-4.png", .x = 0, .y = 0, .z = 20, .tag = kHairTag},
        {.image = "108/spa/braces.png", .x = 255, .y = 315, .z = 30, .tag = kBracesTag},
    };
}

}  // namespace

engine::Ptr<engine::Scene> create() {
    auto s = std::make_shared<State>();

    auto background = Layer::create();
    background->layout({{.image = G::iOSValue<std::string>("backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png",
                                                            "backgrounds/bg-2-3.png"),
                         .z = 0, .tag = kBackgroundPictureTag, .touch = 1,
                         .attributes = attributesOf<SpriteLayer>([s](SpriteLayer& picture) {
                             picture.tapHandler = [s](Layer*) { introTap(s); };
                         })}});
    s->background = background.get();
    s->backgroundPicture = background->getChildByTag<SpriteLayer>(kBackgroundPictureTag);

    auto model = SpriteLayer::create();
    model->layout(modelRecords());
    background->addChild(model, 10);
    s->model = model.get();
    s->eyes.layer = model->getChildByTag<SpriteLayer>(kEyesTag);
    s->eyes.pictures = {.open = characterPath("108/spa/closeeye/%d-1.png"),
                        .half = characterPath("108/spa/closeeye/%d-2.png"),
                        .shut = characterPath("108/spa/closeeye/%d-3.png"),
                        .halfTime = 0.05f,
                        .shutTime = 0.4f};
    scaleModel(*s, false);

    auto root = Layer::create();
    const Vec2 tapCorner{G::visibleCenter.x - 50, G::visibleCenter.y - 50};
    root->layout({{.image = "menu/tap.png", .x = tapCorner.x, .y = tapCorner.y, .z = 2001, .tag = kTapHereTag,
                   .touch = 1}});
    s->root = root.get();
    s->tapHere = root->getChildByTag<SpriteLayer>(kTapHereTag);

    auto [bench, menu] = config_bench108::createSpaBench();
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    bench->ignoreAnchorPointForPosition(true);
    bench->setPosition(origin);
    bench->switchHandle = [](SpaBench*, int) {};
    s->bench = bench.get();
    s->menu = menu.get();

    root->addChild(background, -1000);
    background->touchThroughTransparent = true;
    background->setTouchPriority(10);
    root->addToTouchResponders(background.get());
    root->addChild(bench, 2);
    bench->touchThroughTransparent = true;
    bench->setTouchPriority(11);
    root->addToTouchResponders(bench.get());
    root->addChild(menu, 102);
    menu->touchThroughTransparent = true;
    menu->setTouchPriority(12);
    root->addToTouchResponders(menu.get());

    auto story = StoryBoard::create({.storyImage = "story/2.png",
                                     .storyScale = G::iOSValue(0.96f, 1.1f, 1.2f),
                                     .storyClosePos = Vec2{-20, 500},
                                     .storyEffect = std::string("sfx/story/1 - Molli.mp3")});
    root->addChild(story, 10000, kStoryTag);
    story->setTouchPriority(10000);
    root->addToTouchResponders(story.get());
    s->story = story.get();

    root->onExit = [s] { leave(*s); };
    return sceneWithRoot(root, kName, [s](Layer* r) { enter(s, r); });
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_spa108
