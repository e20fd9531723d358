/*
 * Runs the spa stage of folder 108 by handing spa_frame::create a fixed folder table, a fresh
 * State and a set of hooks. The model records and the overlays put the face, the hidden tooth, the
 * braces and the scratch canvases on the model layer, and configTools then ties the bench tools to
 * those children by tag. The callbacks meet in the shared State, which holds the blink loop, the
 * strip sprite and the clips' latches. The bench is held back until the first tap on the
 * background, taken by introTap, which zooms in on her mouth.
 */
#include "game/108/scene_spa108.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/audio/Audio.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/108/config_bench108.h"
#include "game/108/model108.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/SpaFrame.h"
#include "game/stages/SpaRoutines.h"
#include "game/stages/SpaToolWiring.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolHold.h"
#include "game/tools/ToolLayer.h"
#include "game/tools/config_model.h"
#include "game/tools/config_tools.h"

namespace game::scene_spa108 {

namespace {

using engine::Vec2;
using engine::Weak;
using model108::Part;
using spa_tools::pictureWhileHeld;
using spa_tools::setPicture;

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

// Built once at program start and shared by all visits, so the bench and the pose are given as
// functions, to be worked out when they are called. There is no tap-response layer here: the intro
// tap comes through the backgroundTap hook instead.
const spa_frame::SpaFolder kFolder{
    .sceneName = kName,
    .folder = 108,
    .backgroundPicture = {"backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png", "backgrounds/bg-2-3.png"},
    .music = "sfx/bgs/135.mp3",
    .stopEffectsAtEnter = false,
    .storyImage = "story/2.png",
    .storyVoice = "sfx/story/1 - Molli.mp3",
    .createSpaBench = config_bench108::createSpaBench,
    .pose = model108::normalPose,
    .modelZ = 10,
    .backgroundPlace = {-1000, 10},
    .benchPlace = {2, 11},
    .menuPlace = {102, 12},
    .tapResponse = false,
    .backgroundSparkle = false,
};

// One visit's state. Callbacks hold it shared and reach the nodes only through weak handles,
// so nothing of a visit keeps its nodes alive and a later visit never sees an earlier one's.
struct State : spa_frame::SpaStage {
    Weak<SpriteLayer> tapHere;
    Weak<engine::Sprite> stripPull;
    spa_routines::BlinkLoop eyes;
    bool hadShow = false;    // the intro tap has been taken
    bool toothHold = false;  // the tooth clip has done its job for this stroke
    bool bracesHold = false;
};

using StatePtr = std::shared_ptr<State>;

void playEffect(const char* file) { engine::Audio::instance().playEffect(file); }

void winkEyes(State& s, bool enabled) { spa_routines::winkEyes(s.eyes, enabled); }

// Shows the tap hint and holds back the bench, or the reverse. The bench is switched before the
// picture is looked up, so it still comes on if the hint sprite is missing.
void winkTapLayer(State& s, bool wink) {
    s.showBenchAndWaysOn(!wink);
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

// Takes only the first tap of a visit: hadShow is set before anything else, so later taps return
// at once and can't restart the zoom or the voice. The background picture then leaves the touch
// responders.
void introTap(const StatePtr& s) {
    if (s->hadShow) return;
    s->hadShow = true;
    winkTapLayer(*s, false);
    if (Layer* background = s->background.get())
        if (SpriteLayer* picture = s->backgroundPicture.get()) background->removeFromTouchResponders(picture);
    moveModel(s->model.get(), model108::zoomedPose(), 0.5f);
    playEffect(kVoiceIntro);
}

// The transparent share of a canvas at release, logged, and the voice (if any) from the threshold on.
std::function<void(float)> voiceFrom(float threshold, const char* voice) {
    // With 0.9 and a voice, a release at 0.93 plays it and one at 0.85 only logs. The threshold
    // itself counts, and a null voice means the share is logged and nothing is played.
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

std::string pickDevice(const char* phone, const char* tablet) { return G::iOSValue2<std::string>(phone, tablet); }

// The clip puts the tooth in by showing a hidden child of the model, so nothing is created or
// moved, and nothing in the scene hides it again.
void configTooth(const StatePtr& s, ToolLayer* clip) {
    clip->addTouchBeganAction([s](ToolLayer* t, Vec2) {
        playEffect(kVoiceTooth);
        auto* tooth = s->modelChild(kFilledToothTag);
        // Read anew at each pick-up: with the tooth already in, toothHold starts true and the
        // moves of this stroke do nothing.
        s->toothHold = tooth && tooth->isVisible();
        setPicture(t, s->toothHold ? "108/spa/tools/4c.png" : "108/spa/tools/4a.png");
    });
    clip->addTouchMovedAction([s](ToolLayer* t, Vec2) {
        auto* tooth = s->modelChild(kFilledToothTag);
        if (s->toothHold || !tooth || !t->toolPoint || !tool_hold::inGrownBox(tooth, *t->toolPoint, kClipMargin))
            return;
        tooth->setVisible(true);
        setPicture(t, "108/spa/tools/4c.png");
        s->toothHold = true;
    });
    clip->addTouchEndedAction([](ToolLayer* t, Vec2) { setPicture(t, "108/spa/tools/4c.png"); });
}

// Taking the braces off is a swap of two pictures: the set on the model is hidden and a copy
// hanging on the clip is shown until the release. The set on the model stays hidden, so later
// strokes start with bracesHold true.
void configBraces(const StatePtr& s, ToolLayer* clip) {
    clip->addTouchBeganAction([s](ToolLayer* t, Vec2) {
        auto* braces = s->modelChild(kBracesTag);
        s->bracesHold = !braces || !braces->isVisible();
        // The copy is made at the first pick-up and found by its tag after that, so repeated
        // strokes don't pile up children.
        if (!t->getChildByTag(kClipBracesTag)) {
            auto picture = SpriteLayer::create("108/spa/braces.png");
            const engine::Size size = picture->getContentSize();
            picture->setPosition(size.width / 2, 270 + size.height / 2);
            picture->setVisible(false);
            t->addChild(picture, -10, kClipBracesTag);
        }
    });
    clip->addTouchMovedAction([s](ToolLayer* t, Vec2) {
        auto* braces = s->modelChild(kBracesTag);
        if (s->bracesHold || !braces || !t->toolPoint || !tool_hold::inGrownBox(braces, *t->toolPoint, kClipMargin))
            return;
        braces->setVisible(false);
        setPicture(t, "108/spa/tools/5c.png");
        // Without this latch each further move inside the box would play the voice again.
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
    // Asks for 8-1.png to 8-4.png and skips a missing frame, so a partly loaded sheet still gives
    // a shorter animation.
    for (int i = 1; i <= 4; ++i) {
        auto frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(fillPath("8-%d.png", {i}));
        if (frame) frames.push_back(frame);
    }
    if (frames.empty()) return nullptr;
    return engine::Animate::create(engine::Animation::create(std::move(frames), 0.3f));
}

// The strip works on release, not while it moves: one stamp into the lip-hair canvas where it was
// let go, then a short pull-off picture at the same position.
void configWaxStrip(const StatePtr& s, ToolLayer* strip) {
    strip->addTouchBeganAction([](ToolLayer* t, Vec2) { setPicture(t, "108/spa/tools/8a.png"); });
    strip->addTouchEndedAction([s](ToolLayer* t, Vec2) {
        setPicture(t, "108/spa/tools/8f.png");
        auto* brows = s->modelChild<ScratchLayer>(kBrowsTag);
        if (!brows || !t->toolPoint) return;
        // Measured from the overlay's bottom-left corner, as the artwork was tuned to.
        const Vec2 p = brows->convertToNodeSpace(*t->toolPoint);
        const engine::Size size = brows->getContentSize();
        // The test reaches half the overlay's size plus 20 each way from that corner: an overlay
        // 200 wide takes x from -120 to 120. A release outside leaves the hair as it is.
        if (p.x < -size.width / 2 - kStripMargin || p.x > size.width / 2 + kStripMargin ||
            p.y < -size.height / 2 - kStripMargin || p.y > size.height / 2 + kStripMargin)
            return;
        const Vec2 at = t->getPosition();
        spa_routines::eraserStamp(brows, kStripPicture, 1.0f, at);
        engine::Sprite* pull = s->stripPull.get();
        // By now the hair is already erased, so a missing sprite costs only the animation and the
        // voice.
        if (!pull) return;
        // A second strip may come down while the last pull is still playing; the one shared sprite
        // drops that animation and starts over at the new place.
        pull->stopAllActions();
        pull->setPosition(at);
        pull->setVisible(true);
        if (auto animate = stripPullAnimation()) pull->runAction(animate);
        Weak<engine::Sprite> weak(pull);
        // The sprite is held weakly, as a strong hold inside its own timer could keep it alive
        // after the scene has let go.
        pull->scheduleOnce([weak] {
            if (engine::Sprite* sprite = weak.get()) sprite->setVisible(false);
            playEffect(kVoiceOuch);
        }, 0.7f);
    });
}

// Must run after the overlays hook: performScratch is given the canvas found by tag at this
// moment, so an overlay added later would not be reached. A slot that gives no tool is skipped.
void configTools(const StatePtr& s) {
    const Ptr<engine::Node> brush = s->brushSolidSmall;
    auto scratch = [s](int tag) { return Ptr<ScratchLayer>(s->modelChild<ScratchLayer>(tag)); };
    Ptr<engine::Node> background(s->background.get());

    if (ToolLayer* tissue = s->tool(slot::tissue)) {
        // The bool agrees with the row's scratchOut: true rubs the overlay away, false paints it
        // in. The tissue has no line of its own, so its null voice only logs the share.
        config_tools::performScratch(tissue, scratch(kDirtTag), true, brush, voiceFrom(0, nullptr), 0.2f);
        pictureWhileHeld(tissue, "108/spa/tools/3b.png", "108/spa/tools/3d.png");
    }
    if (ToolLayer* clip = s->tool(slot::toothClip)) configTooth(s, clip);
    if (ToolLayer* clip = s->tool(slot::bracesClip)) configBraces(s, clip);
    if (ToolLayer* shower = s->tool(slot::shower)) {
        config_tools::performScratch(shower, scratch(kMouthDirtTag), true, brush, voiceFrom(0.9f, kVoiceShower), 0.4f);
        config_tools::withParticleAnimation(shower, pickDevice("particles/shower.plist", "particles/shower-ipad.plist"),
                                            {.particlePosition = Vec2{16, 906}, .particleZ = 100, .particleLayer = background});
        config_tools::playSoundOnPickup(shower, "sfx/tool/p1_p2_p4_shower.mp3", true);
        shutEyesWhileHeld(s, shower);
    }
    if (ToolLayer* needle = s->tool(slot::pimpleNeedle)) {
        config_tools::performScratch(needle, scratch(kPimplesTag), true, brush, voiceFrom(0.9f, kVoicePimples), 0.4f);
        shutEyesWhileHeld(s, needle);
    }
    if (ToolLayer* strip = s->tool(slot::waxStrip)) configWaxStrip(s, strip);
    if (ToolLayer* mole = s->tool(slot::moleRemover)) {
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
    if (ToolLayer* sponge = s->tool(slot::sponge)) {
        // This is the same canvas the wax strip stamps, so hair the strip has already pulled
        // counts toward the 0.9 that brings the voice.
        config_tools::performScratch(sponge, scratch(kBrowsTag), true, brush, voiceFrom(0.9f, kVoiceSponge), 0.4f);
        shutEyesWhileHeld(s, sponge);
    }
    if (ToolLayer* toothbrush = s->tool(slot::toothbrush)) {
        toothbrush->addTouchBeganAction([s](ToolLayer* t, Vec2) {
            winkEyes(*s, false);
            setPicture(t, "108/spa/tools/7b.png");
            playEffect(kVoiceToothbrush);
        });
        // The one canvas here that is painted in instead of rubbed off. The voice already came at
        // pick-up, so the release only logs.
        config_tools::performScratch(toothbrush, scratch(kCleanTeethTag), false, brush, voiceFrom(0, nullptr), 0.5f);
        toothbrush->addTouchEndedAction([s](ToolLayer* t, Vec2) {
            setPicture(t, "108/spa/tools/7a.png");
            winkEyes(*s, true);
        });
    }
    if (ToolLayer* spray = s->tool(slot::spray)) {
        config_tools::withParticleAnimation(spray, pickDevice("particles/woud.plist", "particles/woud-ipad.plist"),
                                            {.particlePosition = Vec2{2, 246}, .particleZ = 100, .particleLayer = background});
        shutEyesWhileHeld(s, spray);
        spray->addTouchEndedAction([](ToolLayer*, Vec2) { playEffect(kVoiceSpray); });
    }
}

// The overlays, in the order the tools' canvases are laid: dirt, mouth-corner dirt, pimples,
// lip hair, mole, clean teeth.
std::vector<ScratchRow> scratchRows() {
    // Picture and corner depend on G::characterId, so they are asked for at each call and not kept
    // in a constant table.
    const Vec2 teeth = model108::part(Part::cleanTeeth).corner;
    return {
        {.image = "108/spa/dirt.png", .scratchOut = true, .x = 150, .y = 380, .z = 10, .tag = kDirtTag},
        {.image = "108/spa/dirt2.png", .scratchOut = true, .x = 230, .y = 290, .z = 10, .tag = kMouthDirtTag},
        {.image = "108/spa/acne.png", .scratchOut = true, .x = 170, .y = 470, .z = 11, .tag = kPimplesTag},
        {.image = "108/spa/brow.png", .scratchOut = true, .x = 250, .y = 360, .z = 12, .tag = kBrowsTag},
        {.image = "108/spa/mole.png", .scratchOut = true, .x = 390, .y = 430, .z = 13, .tag = kMoleTag},
        {.image = model108::part(Part::cleanTeeth).spaImage, .scratchOut = false, .x = teeth.x, .y = teeth.y, .z = 14,
         .tag = kCleanTeethTag},
    };
}

void overlays(const StatePtr& s) {
    if (SpriteLayer* model = s->model.get()) config_model::addScratchLayers(scratchRows(), model, s->brushSolidSmall);

    if (!engine::SpriteFrameCache::instance().addSpriteFramesWithFile(kStripSheet, kStripTexture))
        applog("the strip-pull frames %s did not load; the pull shows no animation", kStripSheet);
    auto first = engine::SpriteFrameCache::instance().getSpriteFrameByName("8-1.png");
    // With no frame an empty sprite stands in, so a pull still runs its timer and voice without
    // the sheet.
    Ptr<engine::Sprite> pull = first ? engine::Sprite::createWithSpriteFrame(first) : engine::Sprite::create();
    pull->setVisible(false);
    if (Layer* background = s->background.get()) background->addChild(pull, 20, kStripPullTag);
    // The background owns the sprite. With no background it dies at the end of this function and
    // the handle goes empty, which configWaxStrip checks for.
    s->stripPull = pull.get();
}

std::vector<LayoutRecord> modelRecords() {
    using model108::part;
    // The filled tooth starts hidden, which is the state configTooth looks for. The canvases lie
    // at z 10 to 14, so the face, eyes and tooth at 1 to 3 are under them, and the hair at 20 and
    // the braces at 30 are over them.
    return {
        modelRecord(part(Part::face), Stage::Spa, kFaceTag, 1),
        modelRecord(part(Part::eyes), Stage::Spa, kEyesTag, 3),
        modelRecord(part(Part::filledTooth), Stage::Spa, kFilledToothTag, 3, false),
        modelRecord(part(Part::hair), Stage::Spa, kHairTag, 20),
        {.image = "108/spa/braces.png", .x = 255, .y = 315, .z = 30, .tag = kBracesTag},
    };
}

spa_frame::SpaHooks hooks(const StatePtr& s) {
    return {
        .modelRecords = modelRecords,
        .backgroundTap = [s] { introTap(s); },
        .buildModel =
            [s] {
                s->eyes.layer = s->modelChild<SpriteLayer>(kEyesTag);
                s->eyes.pictures = model108::blink();
            },
        .buildRoot =
            [s] {
                Layer* root = s->root.get();
                const Vec2 corner{G::visibleCenter.x - 50, G::visibleCenter.y - 50};
                root->layout({{.image = "menu/tap.png", .x = corner.x, .y = corner.y, .z = 2001, .tag = kTapHereTag,
                               .touch = 1}});
                s->tapHere = root->getChildByTag<SpriteLayer>(kTapHereTag);
            },
        .overlays = [s] { overlays(s); },
        .configTools = [s] { configTools(s); },
        .face = [s] { winkEyes(*s, true); },
        .setUp = [s] { winkTapLayer(*s, true); },
    };
}

}  // namespace

// Makes a new State on each call, so hadShow and the latches start false on every visit.
engine::Ptr<engine::Scene> create() {
    auto s = std::make_shared<State>();
    return spa_frame::create(kFolder, s, hooks(s));
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_spa108
