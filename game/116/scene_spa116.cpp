#include "game/116/scene_spa116.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/116/config_bench116.h"
#include "game/116/config_spa116.h"
#include "game/benches/SpaBench.h"
#include "game/framework/StoryBoard.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/shell/SceneModule.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/SpaRoutines.h"
#include "game/tools/Marks.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolBox.h"
#include "game/tools/ToolLayer.h"
#include "game/tools/config_common.h"
#include "game/tools/config_model.h"
#include "host/AdsPopupManager.h"

namespace game::scene_spa116 {

namespace {

using engine::Vec2;
using engine::Weak;
namespace cfg = config_spa116;

constexpr const char* kMusic = "sfx/bgs/246.mp3";
constexpr float kSmileHold = 1.0f;
constexpr float kChinDrop = 35.f;
constexpr float kWoundDrop = 19.f;
constexpr int kChinHairFirst = 6;
constexpr int kChinWound = 5;

std::string voice(const char* line) { return std::string("sfx/116/spa/") + line; }
std::string toolPicture(const char* n) { return std::string("116/spa/tools/") + n + ".png"; }

// Set while a surprised or eyes-closed face holds, so a pending return to the default face
// leaves it alone.
struct FaceLock : engine::NodeExtension {
    bool expressionLock = false;
};

// One visit's state; callbacks hold it shared and reach the nodes through weak handles.
struct State {
    Weak<Layer> root;
    Weak<SpriteLayer> model;
    Weak<SpaBench> bench;
    Weak<SpaBenchMenuLayer> menu;
    Weak<StoryBoard> story;
    Ptr<engine::Node> brushSolid, brushSolidMedium, brushSolidSmall;
    Ptr<engine::Action> winkingAction;
    std::string colour;  // the skin-colour folder of the variant
};
using StatePtr = std::shared_ptr<State>;

template <class T = engine::Node>
T* modelChild(State& s, const std::string& name) {
    SpriteLayer* model = s.model.get();
    return model ? dynamic_cast<T*>(model->getChildByTag(cfg::tag()[name])) : nullptr;
}

std::string colourPath(const State& s, const char* tail) { return "116/model/" + s.colour + tail; }

void setPicture(SpriteLayer* layer, const std::string& picture) {
    if (layer) layer->setSprite(picture);
}

// Where newOneByOneLayers put sprite `index` of the group: its corner plus half its size.
void placeAtGroup(engine::Node* parent, const DropGroup& group, int index, float drop) {
    engine::Node* n = parent ? parent->getChildByTag(group.baseTag + index) : nullptr;
    if (!n || index < 1 || index > static_cast<int>(group.xy.size())) return;
    const engine::Size size = n->getContentSize();
    const Vec2 corner = group.xy[index - 1];
    n->setPosition(corner.x + size.width / 2, corner.y + size.height / 2 - drop);
}

// The chin sinks when she is surprised, taking the hairs and the band-aid wound on it along.
void faceThingMove(State& s, bool lowered) {
    SpriteLayer* model = s.model.get();
    const float hairDrop = lowered ? kChinDrop : 0.f;
    for (int i = kChinHairFirst; i <= cfg::faceHairData().cout; ++i) {
        placeAtGroup(model, cfg::faceHairData(), i, hairDrop);
        placeAtGroup(model, cfg::faceHairRootData(), i, hairDrop);
        placeAtGroup(model, cfg::forcepsData(), i, hairDrop);
    }
    placeAtGroup(model, cfg::hurt3Data(), kChinWound, lowered ? kWoundDrop : 0.f);
}

engine::Ptr<engine::Action> blinkLoop(const StatePtr& s) {
    Weak<SpriteLayer> lash(modelChild<SpriteLayer>(*s, "eyelash"));
    Weak<SpriteLayer> shadow(modelChild<SpriteLayer>(*s, "eyeBallShadow"));
    auto frame = [&](std::string lid, std::string shade) {
        return engine::CallFunc::create([lash, shadow, lid, shade] {
            setPicture(lash.get(), lid);
            setPicture(shadow.get(), shade);
        });
    };
    return engine::RepeatForever::create(engine::sequence(
        frame(colourPath(*s, "/5-1.png"), "116/model/8-1-1.png"), engine::DelayTime::create(2.5f),
        frame(colourPath(*s, "/5-2.png"), "116/model/8-1-2.png"), engine::DelayTime::create(0.08f),
        frame(colourPath(*s, "/5-3.png"), "116/model/8-1-3.png"), engine::DelayTime::create(0.15f)));
}

void expression(const StatePtr& s, int state) {
    auto* lash = modelChild<SpriteLayer>(*s, "eyelash");
    if (!lash) return;
    FaceLock& lock = lash->extension<FaceLock>();
    lock.expressionLock = true;
    if (s->winkingAction) lash->stopAction(s->winkingAction);
    s->winkingAction.reset();
    auto* skin2 = modelChild<SpriteLayer>(*s, "skin2");
    auto* shadow = modelChild<SpriteLayer>(*s, "eyeBallShadow");
    auto* brow = modelChild<SpriteLayer>(*s, "eyebrow");
    switch (state) {
        case 1:
            if (skin2) skin2->setVisible(false);
            setPicture(brow, "116/model/10-3.png");
            s->winkingAction = lash->runAction(blinkLoop(s));
            break;
        case 2:
            if (skin2) skin2->setVisible(true);
            setPicture(skin2, colourPath(*s, "/2.png"));
            setPicture(lash, "116/model/6-1.png");
            setPicture(shadow, "116/model/8-2.png");
            setPicture(brow, "116/model/10-2.png");
            break;
        case 3:
            if (skin2) skin2->setVisible(true);
            setPicture(skin2, colourPath(*s, "/3.png"));
            setPicture(lash, "116/model/6-2.png");
            setPicture(shadow, "116/model/8-3.png");
            setPicture(brow, "116/model/10-1.png");
            break;
        default:
            if (skin2) skin2->setVisible(false);
            setPicture(lash, colourPath(*s, "/5-3.png"));
            setPicture(shadow, "116/model/8-1-3.png");
            setPicture(brow, "116/model/10-3.png");
            break;
    }
    faceThingMove(*s, state == 3);
    if (state == 1 || state == 2) lock.expressionLock = false;
    if (state == 2) {
        // Each smile books its own return; a face that locks in the meantime cancels it.
        Weak<SpriteLayer> weakLash(lash);
        std::weak_ptr<State> weakState(s);
        lash->scheduleOnce([weakLash, weakState] {
            SpriteLayer* l = weakLash.get();
            StatePtr st = weakState.lock();
            if (l && st && !l->extension<FaceLock>().expressionLock) expression(st, 1);
        }, kSmileHold);
    }
}

void toolResetState(const StatePtr& s) {
    SpaBench* bench = s->bench.get();
    ToolLayer* syringe = bench ? bench->getTool(2, 2) : nullptr;
    if (!syringe) return;
    Ptr<ToolLayer> hold(syringe);
    Marks& m = marks(syringe);
    syringe->moveOnTouch = true;
    syringe->restoreOnTouchEnded = true;
    syringe->isTouchEnabled = true;
    m.hitLock = false;
    if (engine::Node* tube = syringe->getChildByTag(ToolBox::kSyringeTubeTag); tube && m.spritePositionX &&
                                                                                m.spritePositionY)
        tube->setPosition(*m.spritePositionX, *m.spritePositionY);
    if (engine::Node* blood = syringe->getChildByTag(ToolBox::kSyringeBloodTag)) {
        blood->setPosition(126, 10);
        blood->setVisible(false);
        blood->setScaleX(0);
    }
    if (syringe->getRotation() == 90.0f) syringe->runAction(engine::RotateTo::create(0.2f, 0));
    if (!syringe->originalPosition) syringe->originalPosition = syringe->getPosition();
    syringe->onTouchEnded(Vec2{0, 0});
    syringe->runAction(engine::MoveTo::create(0.2f, *syringe->originalPosition));
    if (m.doIndex && *m.doIndex != 0) {
        SpriteLayer* model = s->model.get();
        if (engine::Node* pustule = model ? model->getChildByTag(cfg::pustuleData().baseTag + *m.doIndex) : nullptr) {
            marks(pustule).isDrop = false;
            pustule->setVisible(true);
        }
        syringe->setVisible(true);
        if (engine::Node* temporary = m.newTool.get()) temporary->setVisible(false);
    }
}

void switchHandle(const StatePtr& s, int page) {
    auto* soap = modelChild(*s, "soap");
    auto* water = modelChild(*s, "water");
    switch (page) {
        case 1:
            if (soap) soap->setVisible(true);
            toolResetState(s);
            break;
        case 2:
            if (soap) soap->setVisible(false);
            if (water) water->setVisible(false);
            break;
        case 3:
            toolResetState(s);
            break;
        default:
            break;
    }
}

struct Slot {
    int page, index;
};
constexpr Slot kWiredSlots[] = {{1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 2}, {2, 3},
                                {3, 1}, {3, 2}, {3, 3}, {4, 1}, {4, 3}, {4, 4}};

void configTools(const StatePtr& s) {
    SpaBench* bench = s->bench.get();
    SpriteLayer* model = s->model.get();
    if (!bench || !model) return;
    std::weak_ptr<State> weakState(s);
    auto face = [weakState](int state) {
        return [weakState, state] {
            if (StatePtr st = weakState.lock()) expression(st, state);
        };
    };
    auto scratch = [&](const char* name) { return Ptr<ScratchLayer>(modelChild<ScratchLayer>(*s, name)); };
    auto sprite = [&](const char* name) { return Ptr<SpriteLayer>(modelChild<SpriteLayer>(*s, name)); };
    Ptr<engine::Node> parent(model);
    auto record = [&](int page, int index) {
        ToolBoxData d;
        d.tool = Ptr<ToolLayer>(bench->getTool(page, index));
        d.endCallBack = face(2);
        return d;
    };
    auto wire = [](ToolBoxData d, void (*routine)(const ToolBoxData&)) {
        if (d.tool) routine(d);
    };

    ToolBoxData soap = record(1, 2);
    soap.dirtLayer = scratch("dirt");
    soap.soapLayer = scratch("soap");
    soap.brush = s->brushSolid;
    soap.beganEffect = voice("2 - I like bubbles.mp3");
    soap.beganCallBack = face(4);
    wire(soap, ToolBox::performSoapForDirt);

    ToolBoxData shower = record(1, 3);
    shower.soapLayer = scratch("soap");
    shower.waterLayer = scratch("water");
    shower.waterAnimateLayer = sprite("waterAnimate");
    shower.brush = s->brushSolid;
    shower.beganImg = toolPicture("2b");
    shower.endedImg = toolPicture("2a");
    shower.doneEffect = voice("3 - Cool!.mp3");
    shower.beganCallBack = face(4);
    wire(shower, ToolBox::performShower);

    ToolBoxData towel = record(1, 4);
    towel.waterLayer = scratch("water");
    towel.brush = s->brushSolid;
    towel.beganImg = toolPicture("3b");
    towel.endedImg = toolPicture("3a");
    towel.doneEffect = voice("4 - Fantastic!.mp3");
    towel.beganCallBack = face(4);
    wire(towel, ToolBox::performTowel);

    ToolBoxData circles = record(2, 1);
    circles.blackEyeLayer1 = scratch("blackEye1");
    circles.blackEyeLayer2 = scratch("blackEye2");
    circles.brush = s->brushSolidSmall;
    circles.doneEffect = voice("5 - Wow~.mp3");
    circles.beganCallBack = face(3);
    wire(circles, ToolBox::performBlackEye);

    ToolBoxData syringe = record(2, 2);
    syringe.dropData = cfg::pustuleData();
    syringe.parenLayer = parent;
    syringe.beganEffect = voice("6 - Ugh ! That is disgusting !!!.mp3");
    syringe.beganCallBack = face(3);
    wire(syringe, ToolBox::performSyringe);

    ToolBoxData laser = record(2, 3);
    laser.speckLayer = scratch("speck");
    laser.brush = s->brushSolidMedium;
    laser.beganImg = toolPicture("6b");
    laser.endedImg = toolPicture("6a");
    laser.beganEffect = voice("7 - Woops.mp3");
    laser.beganCallBack = face(3);
    wire(laser, ToolBox::performSpeck);

    ToolBoxData spray = record(3, 1);
    spray.dropData = cfg::swollenData();
    spray.parenLayer = parent;
    spray.beganImg = toolPicture("7b");
    spray.endedImg = toolPicture("7a");
    spray.doneEffect = voice("8 - Gorgious!.mp3");
    wire(spray, ToolBox::performSpray);

    ToolBoxData ointment = record(3, 2);
    ointment.dropData = cfg::hurt2Data();
    ointment.coverData = cfg::hurt2CoverData();
    ointment.parenLayer = parent;
    ointment.beganImg = toolPicture("8b");
    ointment.endedImg = toolPicture("8a");
    ointment.doneEffect = voice("9 - Looks better!.mp3");
    ointment.beganCallBack = face(3);
    wire(ointment, ToolBox::performOintment);

    ToolBoxData needle = record(3, 3);
    needle.dropData = cfg::acneData();
    needle.parenLayer = parent;
    needle.doneEffect = voice("10 - wow, the pimples are gone.mp3");
    wire(needle, ToolBox::performAnce);

    ToolBoxData strip = record(4, 1);
    strip.noseBlackheadLayer = Ptr<engine::Node>(modelChild(*s, "noseBlackhead"));
    strip.noseBlackheadAnimateLayer = sprite("noseBlackheadAnimate");
    strip.beganEffect = voice("11 - Eww, I really need blackhead removal!.mp3");
    strip.beganCallBack = face(3);
    wire(strip, ToolBox::performNoseBlackhead);

    ToolBoxData bandAid = record(4, 3);
    bandAid.dropData = cfg::hurt3Data();
    bandAid.coverData = cfg::hurt3CoverData();
    bandAid.parenLayer = parent;
    bandAid.beganImg = toolPicture("11b");
    bandAid.endedImg = toolPicture("11c");
    wire(bandAid, ToolBox::performBandAid);

    ToolBoxData tweezers = record(4, 4);
    tweezers.hairData = cfg::faceHairData();
    tweezers.hairData2 = cfg::faceHairRootData();
    tweezers.forcepsData = cfg::forcepsData();
    tweezers.fingerLayer = Ptr<engine::Node>(modelChild(*s, "finger"));
    tweezers.parenLayer = parent;
    tweezers.beganEffect = voice("12 - Ouch! it hurts!.mp3");
    tweezers.beganCallBack = face(3);
    wire(tweezers, ToolBox::performForcepsForHair);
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
        config_model::newOneByOneLayers(cfg::hurt2Data(), model);
        config_model::newOneByOneLayers(cfg::hurt2CoverData(), model, true);
        config_model::newOneByOneLayers(cfg::hurt3Data(), model);
        config_model::newOneByOneLayers(cfg::hurt3CoverData(), model, true);
        config_model::newOneByOneLayers(cfg::acneData(), model);
        config_model::addScratchLayers(cfg::scratchData(), model, s->brushSolid);
        if (engine::Node* water = model->getChildByTag(cfg::tag()["water"])) water->setVisible(false);
        config_model::newOneByOneLayers(cfg::pustuleData(), model);
        config_model::newOneByOneLayers(cfg::faceHairData(), model);
        config_model::newOneByOneLayers(cfg::faceHairRootData(), model);
        config_model::newOneByOneLayers(cfg::forcepsData(), model, true);
        config_model::newOneByOneLayers(cfg::swollenData(), model);
    }

    configTools(s);
    expression(s, 1);

    MovingEyeData eyes{.eyesLayer = Ptr<engine::Node>(modelChild(*s, "eye")), .touchLayers = {Ptr<Layer>(root)}};
    if (SpaBench* bench = s->bench.get())
        for (Slot slot : kWiredSlots)
            if (ToolLayer* tool = bench->getTool(slot.page, slot.index)) eyes.tools.emplace_back(tool);
    if (eyes.eyesLayer) config_common::configMovingEye(eyes);

    spa_routines::touchLockout(root, 1.7f);
}

void leave(State& s) {
    s.brushSolid.reset();
    s.brushSolidMedium.reset();
    s.brushSolidSmall.reset();
}

}  // namespace

engine::Ptr<engine::Scene> create() {
    cfg::reloadConfig(G::characterId);
    auto s = std::make_shared<State>();
    s->colour = G::CharacterValue<std::string>("white", "gray", "black", "black", "white", "gray");

    auto background = Layer::create();
    background->layout({{.image = G::iOSValue<std::string>("backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png",
                                                            "backgrounds/bg-2-3.png"),
                         .z = 0, .tag = kBackgroundPictureTag}});

    auto model = SpriteLayer::create();
    model->layout(cfg::modelData());
    s->model = model.get();
    background->addChild(model, 1);
    const cfg::ModelPose pose = cfg::model();
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    const engine::Size canvas = G::canvasSize.value_or(engine::Size{});
    model->setPosition(origin.x + canvas.width / 2 + pose.offsetX1, origin.y + canvas.height / 2 + pose.offsetY1);
    model->setScale(pose.scale1);

    auto root = Layer::create();
    s->root = root.get();

    auto tapResponse = SpriteLayer::create(canvas.width, canvas.height);
    tapResponse->setPosition(canvas.width / 2, canvas.height / 2);
    tapResponse->setVisible(false);

    auto [bench, menu] = config_bench116::createSpaBench();
    bench->ignoreAnchorPointForPosition(true);
    bench->setPosition(origin);
    std::weak_ptr<State> weakState(s);
    bench->switchHandle = [weakState](SpaBench*, int page) {
        if (StatePtr st = weakState.lock()) switchHandle(st, page);
    };
    s->bench = bench.get();
    s->menu = menu.get();

    root->addChild(tapResponse, 1, kTapResponseTag);
    tapResponse->setTouchPriority(20);
    root->addToTouchResponders(tapResponse.get());
    root->addChild(background, 1);
    background->touchThroughTransparent = true;
    background->setTouchPriority(11);
    root->addToTouchResponders(background.get());
    // The model takes only touches on its own responders: the temporary tweezers.
    model->touchThroughTransparent = true;
    model->setTouchPriority(11);
    root->addToTouchResponders(model.get());
    root->addChild(bench, 2);
    bench->touchThroughTransparent = true;
    bench->setTouchPriority(10);
    root->addToTouchResponders(bench.get());
    root->addChild(menu, 103);
    menu->touchThroughTransparent = true;
    menu->setTouchPriority(11);
    root->addToTouchResponders(menu.get());

    const std::string sparklePicture =
        G::iOSValue2<std::string>("particles/dressblink.plist", "particles/dressblink-ipad.plist");
    auto sparkle = engine::ParticleSystem::create(sparklePicture);
    sparkle->setPosition(G::visibleCenter.x, G::iOSValue(836.f, 1000.f, 869.f));
    background->addChild(sparkle, 8, kSparkleTag);
    sparkle->stopSystem();
    auto modelSparkle = engine::ParticleSystem::create(sparklePicture);
    modelSparkle->setPosition(model->getContentSize().width / 2, model->getContentSize().height / 2);
    model->addChild(modelSparkle, cfg::z("emitter"), cfg::tag()["emitter"]);
    modelSparkle->stopSystem();

    auto story = StoryBoard::create({.storyImage = "story/7.png",
                                     .storyScale = G::iOSValue(0.96f, 1.1f, 1.2f),
                                     .storyClosePos = Vec2{-20, 500},
                                     .storyEffect = std::string("sfx/story/6 - Janet.mp3")});
    root->addChild(story, 10000, kStoryTag);
    story->setTouchPriority(10000);
    root->addToTouchResponders(story.get());
    s->story = story.get();

    root->onExit = [s] { leave(*s); };
    return sceneWithRoot(root, kName, [s](Layer* r) { enter(s, r); });
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_spa116
