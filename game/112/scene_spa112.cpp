#include "game/112/scene_spa112.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "game/112/config_bench112.h"
#include "game/112/config_spa112.h"
#include "game/112/model112.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/framework/NodeVisibility.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/SpaFrame.h"
#include "game/stages/SpaRoutines.h"
#include "game/stages/SpaToolWiring.h"
#include "game/tools/Marks.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolHold.h"
#include "game/tools/ToolLayer.h"
#include "game/tools/config_model.h"
#include "game/tools/config_tools.h"

namespace game::scene_spa112 {

namespace {

using engine::Vec2;
using engine::Weak;
using spa_tools::pictureWhileHeld;
using spa_tools::setPicture;
namespace cfg = config_spa112;
namespace tag = config_spa112::tag;
namespace z = config_spa112::z;

constexpr const char* kVoiceBetter = "sfx/112/spa/2 - Looks better!.mp3";
constexpr const char* kVoiceBubbles = "sfx/112/spa/3 - I like bubbles.mp3";
constexpr const char* kVoiceMask = "sfx/112/spa/4 - Back mask, that's really impressive.mp3";
constexpr const char* kVoiceOuch = "sfx/112/spa/5 - Ouch!.mp3";
constexpr const char* kVoiceClean = "sfx/112/spa/6 - I feel clean and fresh.mp3";
constexpr const char* kVoiceSunburn = "sfx/112/spa/7 - I like sunshine, but not the sunburn!.mp3";
constexpr const char* kVoiceBones = "sfx/112/spa/8 - Wow, my bones looks healthy.mp3";
constexpr const char* kVoiceMassage = "sfx/112/spa/9 - Massage is the best way to release my stress!.mp3";
constexpr const char* kVoiceStones = "sfx/112/spa/10 - Warm stones, feel better!.mp3";
constexpr const char* kVoiceCool = "sfx/112/spa/11 - Cool!.mp3";
constexpr const char* kVoiceFantastic = "sfx/112/spa/12 - Fantastic!.mp3";
constexpr const char* kVoicePimples = "sfx/112/spa/13 - Wow,pimples are gone.mp3";
constexpr const char* kClick = "sfx/common/bottom icon click.mp3";
constexpr const char* kShowerLoop = "sfx/tool/power.mp3";

constexpr float kSparkleSeconds = 1.7f;
// The massage: a tick every half second of holding, each adding this much to the bar.
constexpr float kTickSeconds = 0.5f;
constexpr int kTickStep = 10;
// Each placed stone fills a fifth of the bar; a stone catches this far outside its spot.
constexpr int kStoneStep = 20;
constexpr float kStoneMargin = 10;
// The X-ray's steps, from the hit.
constexpr float kFrameShows = 0.7f, kBonesShow = 1.0f, kXRayEnds = 4.0f;

constexpr int kSpringTag = 16;  // on the X-ray tool

// In the order the spots are filled; findStone walks this list and modelRecords places the
// pictures by the same index.
constexpr std::array<int, 5> kStoneTags{tag::stone1, tag::stone2, tag::stone3, tag::stone4, tag::stone5};

const spa_frame::SpaFolder kFolder{
    .sceneName = kName,
    .folder = 112,
    .backgroundPicture = {"backgrounds/112/bg-1-1.png", "backgrounds/112/bg-1-2.png", "backgrounds/112/bg-1-3.png"},
    .music = "sfx/bgs/135.mp3",
    .storyImage = "story/4.png",
    .storyVoice = "sfx/story/3 - Carmen.mp3",
    .createSpaBench = config_bench112::createSpaBench,
    .pose = cfg::model,
    .modelResponder = spa_frame::ModelResponder::OfBackground,
};

// A massaging hand: where it rests and the loop of each phase it runs.
struct Hand {
    Weak<SpriteLayer> layer;
    // Read once in setUp, while the hands have not moved yet; every stroke target is measured from
    // it.
    Vec2 rest;  // its layout position
    // The running loop of phase 1 and of phase 2, null when none runs. runPhase needs them to stop
    // its own loop before it starts another.
    Ptr<engine::Action> do1, do2;
};

// One visit's state. Callbacks hold it shared and reach the nodes only through weak handles,
// so nothing of a visit keeps its nodes alive and a later visit never sees an earlier one's.
struct State : spa_frame::SpaStage {
    spa_routines::BlinkLoop eyes;
    Weak<SpriteLayer> shavingCream;
    Weak<engine::Node> barBackground;
    Weak<engine::ProgressTimer> bar;
    std::array<Hand, 2> hands;
    // The armed massage phase: 1 or 2, 0 for none.
    int process = 0;
    // The scene's first massage tick has come (it only starts the bar at 0).
    bool process1Val = false;
    // One tick timer for each phase, empty while that phase is not ticking; stopTicks cancels and
    // clears them.
    std::optional<engine::TimerId> timer1, timer2;
    // The spot each stone tool aims at, from its last pick-up.
    std::array<Weak<engine::Node>, 5> stoneTargets;
};

using StatePtr = std::shared_ptr<State>;

void playEffect(const char* file) { engine::Audio::instance().playEffect(file); }

void sparkleBurst(State& s) { spa_routines::sparkleBurst(s.sparkle.get(), kSparkleSeconds, s.root.get()); }

void showMenu(const State& s, bool shown) { setVisible(s.menu.get(), shown); }

// Callers use 0 to set the bar back to the start, 10 or 20 to add to it and 100 to fill it. finish
// is what should follow once the bar is full, so a step without it ends nothing.
void stepBar(const StatePtr& s, int n, std::function<void()> finish = {}) {
    config_tools::progressStep(n, s->bar.get(), std::move(finish));
}

void showBar(const State& s, bool shown) {
    setVisible(s.bar.get(), shown);
    setVisible(s.barBackground.get(), shown);
}

// Hides or shows the running water and the drops overlay together. They are hidden at set-up and
// whenever soap or mask is picked up, and come back when a shower head is let go.
void watersHide(const State& s, bool isHide) {
    spa_routines::watersHide({.animation = Weak<SpriteLayer>(s.modelChild<SpriteLayer>(tag::water)),
                              .parent = Weak<engine::Node>(s.model.get()),
                              .dropsTag = tag::scratchWater,
                              .frames = "112/spa/water/%d.png"},
                             isHide);
}

// --- stones -------------------------------------------------------------------------------

// The first stone spot still free, in order; 0 when all five hold a stone.
int findStone(const State& s) {
    for (int t : kStoneTags)
        if (engine::Node* spot = s.modelChild(t); spot && !spot->isVisible()) return t;
    return 0;
}

// Moves both circles onto the next free spot and starts them there, one fading in and one winking.
// When disabled, or when findStone returns 0 and that tag finds no child, both are switched off
// instead.
void winkCircle(const State& s, bool enabled) {
    auto* circle1 = s.modelChild<SpriteLayer>(tag::circle1);
    auto* circle2 = s.modelChild<SpriteLayer>(tag::circle2);
    engine::Node* next = enabled ? s.modelChild(findStone(s)) : nullptr;
    if (!next) {
        config_tools::fadeInLayer(false, circle1);
        config_tools::winkLayer(false, circle2);
        return;
    }
    for (SpriteLayer* circle : {circle1, circle2})
        if (circle) circle->setPosition(next->getPosition());
    config_tools::fadeInLayer(true, circle1, 1);
    config_tools::winkLayer(true, circle2, 1);
}

void stonesFinish(const StatePtr& s) {
    showMenu(*s, true);
    playEffect(kClick);
    sparkleBurst(*s);
}

// Wires stone tool i. The tool is not tied to spot i: each pick-up aims it at the first spot free
// at that moment, so the spots fill in order whichever stones the player takes.
void configStone(const StatePtr& s, ToolLayer* stone, std::size_t i) {
    stone->addTouchBeganAction([s, i](ToolLayer*, Vec2) {
        const int next = findStone(*s);
        // The third spot is next exactly while two stones lie.
        if (next == tag::stone3) playEffect(kVoiceStones);
        if (next) s->stoneTargets[i] = s->modelChild(next);
    });
    stone->addTouchMovedAction([s, i](ToolLayer* t, Vec2) {
        // The target outlives the placing, and move events can go on while the finger is down.
        // Without the isDrop test each further move inside the spot would add another 20 to the
        // bar.
        engine::Node* spot = s->stoneTargets[i].get();
        if (!spot || !t->toolPoint || marks(spot).isDrop || !tool_hold::inGrownBox(spot, *t->toolPoint, kStoneMargin))
            return;
        // Five stones at 20 each make 100, so the step of the fifth one leads to stonesFinish.
        stepBar(s, kStoneStep, [s] { stonesFinish(s); });
        marks(spot).isDrop = true;
        t->setVisible(false);
        // Has to come before winkCircle, which asks findStone for the next spot and would
        // otherwise get this one again.
        spot->setVisible(true);
        winkCircle(*s, true);
    });
}

// --- massage ------------------------------------------------------------------------------

Ptr<engine::FiniteTimeAction> moveTo(Vec2 to) { return engine::MoveTo::create(0.5f, to); }

// Phase 1 strokes down her back beside the spine and back; phase 2 straight down and back.
Ptr<engine::Action> strokeLoop(int phase, Vec2 p, float side) {
    using engine::DelayTime;
    // Targets are absolute, measured from the rest point. A loop restarted after a release
    // therefore runs to the same places and the hands never drift, however often the massage is
    // interrupted.
    auto at = [p](float dx, float dy) { return Vec2{p.x + dx, p.y + dy}; };
    // With side -40 and 40 the hands part, go down to 300 below their rest point and come back. A
    // phase 1 cycle lasts four moves of 0.5 s plus 0.25 s, 2.25 s in all; a phase 2 cycle lasts
    // 1.25 s.
    Ptr<engine::Sequence> cycle =
        phase == 1 ? engine::sequence(moveTo(at(side, -100)), moveTo(at(side, -300)), DelayTime::create(0.25f),
                                      moveTo(at(side, -100)), moveTo(p))
                   : engine::sequence(moveTo(at(0, -300)), DelayTime::create(0.25f), moveTo(p));
    return engine::RepeatForever::create(cycle);
}

// Does nothing for an empty timer, so a release after the phase has already finished may call it
// again. The handle is cleared even when the root is gone.
void stopTicks(const State& s, std::optional<engine::TimerId>& timer) {
    if (timer)
        if (Layer* root = s.root.get()) root->unschedule(*timer);
    timer.reset();
}

// Every action of both hands, both phases' loops among them.
void stopHands(State& s) {
    // The handles are cleared with the actions, so a later runPhase does not try to stop a loop
    // that has already ended.
    for (Hand& hand : s.hands) {
        if (SpriteLayer* layer = hand.layer.get()) layer->stopAllActions();
        hand.do1 = hand.do2 = nullptr;
    }
}

void phase1Finish(const StatePtr& s);
void phase2Finish(const StatePtr& s);

// run true: the hands loop from wherever they are and the bar ticks, the first tick half a
// second on; false: both stop where they are, the bar keeps its value.
void runPhase(const StatePtr& s, int phase, bool run) {
    std::optional<engine::TimerId>& timer = phase == 1 ? s->timer1 : s->timer2;
    for (std::size_t i = 0; i < s->hands.size(); ++i) {
        Hand& hand = s->hands[i];
        Ptr<engine::Action>& loop = phase == 1 ? hand.do1 : hand.do2;
        SpriteLayer* layer = hand.layer.get();
        // Stops only this phase's earlier loop, so a second start cannot leave two loops pulling
        // at the same hand.
        if (layer && loop) layer->stopAction(loop);
        loop = nullptr;
        if (run && layer) loop = layer->runAction(strokeLoop(phase, hand.rest, i == 0 ? -40.f : 40.f));
    }
    // Cancels the old timer before a new one is set, so the bar never fills at double speed. It
    // also means the half second begins anew with each press: a hold of 0.4 s adds nothing.
    stopTicks(*s, timer);
    if (!run) return;
    Layer* root = s->root.get();
    if (!root) return;
    // The timer lives on the root and runs until stopTicks; the callback shares the State and so
    // reads the present bar and flags at each tick.
    timer = root->schedule([s, phase](float) {
        if (!s->process1Val) {
            // The scene's very first tick only starts the bar, where it already stands.
            s->process1Val = true;
            stepBar(s, 0);
            return;
        }
        // Ten steps of 10 fill the bar. The first phase 1 of a visit needs eleven ticks, 5.5 s of
        // holding, because its first tick adds nothing; phase 2 needs ten, 5 s.
        stepBar(s, kTickStep, [s, phase] { phase == 1 ? phase1Finish(s) : phase2Finish(s); });
    }, kTickSeconds);
}

// Runs from inside a tick, possibly with the finger still down. The hands stop where they are, the
// bar goes back to 0 for phase 2, and a new press is needed to start that phase; the winking
// second arrow asks for it.
void phase1Finish(const StatePtr& s) {
    config_tools::winkLayer(true, s->modelChild<SpriteLayer>(tag::arrow2));
    stopHands(*s);
    stopTicks(*s, s->timer1);
    s->process = 2;
    stepBar(s, 0);
    playEffect(kClick);
    playEffect(kVoiceFantastic);
    sparkleBurst(*s);
}

// Ends the massage and turns the page itself, since the menu is hidden during this step and offers
// no other way on.
void phase2Finish(const StatePtr& s) {
    config_bench112::toolTipAnimate(false, kMassageTip);
    stopHands(*s);
    stopTicks(*s, s->timer2);
    if (SpaBenchMenuLayer* menu = s->menu.get())
        if (auto next = menu->nextCall) next();
    s->process = 0;
    playEffect(kClick);
    playEffect(kVoiceFantastic);
    sparkleBurst(*s);
    // With all five spots already filled no stone is left to reach stonesFinish, so the menu and
    // the full bar are brought back here.
    if (findStone(*s) == 0) {
        showMenu(*s, true);
        stepBar(s, 100);
    }
}

void massageHandlers(const StatePtr& s, SpriteLayer& surface) {
    // The phase picks both the loop and the arrow to switch off. With process 0 the touch is still
    // claimed but starts nothing, which is what lets the surface serve as a plain shield
    // elsewhere.
    surface.touchBeganHandler = [s](Layer*, Vec2) -> std::optional<bool> {
        if (s->process == 1 || s->process == 2) {
            runPhase(s, s->process, true);
            config_bench112::toolTipAnimate(true, kMassageTip);
            config_tools::winkLayer(false, s->modelChild<SpriteLayer>(s->process == 1 ? tag::arrow1 : tag::arrow2));
        }
        return true;
    };
    // The phase is read anew: a finger held across the end of phase 1 ends as a phase-2 touch.
    surface.touchEndedHandler = [s](Layer*, Vec2) {
        if (s->process != 1 && s->process != 2) return;
        runPhase(s, s->process, false);
        config_bench112::toolTipAnimate(false, kMassageTip);
    };
}

// --- page hook ----------------------------------------------------------------------------

void switchHandle(const StatePtr& s, int page) {
    const bool massage = page == kMassagePage;
    const bool stones = page == kStonesPage;
    winkCircle(*s, stones);
    config_tools::winkLayer(massage, s->modelChild<SpriteLayer>(tag::arrow1));
    config_tools::winkLayer(false, s->modelChild<SpriteLayer>(tag::arrow2));
    if (massage) playEffect(kVoiceMassage);
    // On these two pages the menu stays away until phase2Finish turns the page or stonesFinish
    // shows it again.
    showMenu(*s, !massage && !stones);
    // Armed on the massage page alone: the surface also swallows touches during the X-ray run.
    s->process = massage ? 1 : 0;
    if (massage || stones) stepBar(s, 0);
    showBar(*s, massage || stones);
    for (const Hand& hand : s->hands) setVisible(hand.layer.get(), massage);
    setVisible(s->tapResponse.get(), massage);
    // Coming back after all stones were placed: stonesFinish will not run again, so without this
    // the menu would stay hidden and the bar empty.
    if (stones && findStone(*s) == 0) {
        showMenu(*s, true);
        stepBar(s, 100);
    }
}

// --- treatments ---------------------------------------------------------------------------

engine::Rect bodyArea() {
    return G::iOSValue(engine::Rect{160, 150, 400, 500}, engine::Rect{160, 150, 400, 600},
                       engine::Rect{160, 150, 460, 550});
}

// A position is given in the parent's space, so the parent does the converting. A node without a
// parent has its position returned unchanged.
Vec2 worldPosition(const engine::Node* node) {
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// The strip on the skin and its pull: shown at once, "Ouch!" a second later, then three
// frames of the pull and gone 1.32 s after the release.
void stripPull(const State& s, Vec2 at, float scale) {
    SpriteLayer* layer = s.shavingCream.get();
    if (!layer) return;
    // A second strip may land before the first pull is over; the old run's pending hide would
    // otherwise make the new strip vanish early.
    layer->stopAllActions();
    // The point comes in world space because the tool and this layer have different parents.
    if (engine::Node* parent = layer->getParent()) layer->setPosition(parent->convertToNodeSpace(at));
    layer->setScale(scale);
    layer->setSprite("112/spa/shavingcream/1.png");
    layer->setVisible(true);
    // The layer owns the actions that hold this handle, so a strong one would make the layer keep
    // itself alive.
    Weak<SpriteLayer> weak(layer);
    auto frame = [weak](int i) {
        return engine::CallFunc::create([weak, i] {
            if (SpriteLayer* l = weak.get()) l->setSprite(fillPath("112/spa/shavingcream/%d.png", {i}));
        });
    };
    engine::ActionList steps{engine::DelayTime::create(1.0f), engine::CallFunc::create([] { playEffect(kVoiceOuch); })};
    for (int i = 2; i <= 4; ++i) {
        steps.push_back(engine::DelayTime::create(0.08f));
        steps.push_back(frame(i));
    }
    steps.push_back(engine::DelayTime::create(0.08f));
    steps.push_back(engine::CallFunc::create([weak] {
        if (SpriteLayer* l = weak.get()) l->setVisible(false);
    }));
    // Put back to the first frame only after the layer is hidden, so the change is not seen.
    steps.push_back(frame(1));
    layer->runAction(engine::Sequence::create(std::move(steps)));
}

void configWaxStrip(const StatePtr& s, ToolLayer* strip) {
    // No put-down picture is given, because the release handler below must decide whether the
    // strip was used before the picture goes back.
    pictureWhileHeld(strip, "112/spa/tools/15b.png", nullptr);
    strip->addTouchEndedAction([s](ToolLayer* t, Vec2 p) {
        // Beside her body the strip only goes back, still showing its pick-up picture.
        if (!bodyArea().containsPoint(p)) return;
        setPicture(t, "112/spa/tools/15f.png");
        // Still at its pick-up scale: the put-down's shrink has only just begun.
        const float scale = t->getScale();
        // The hair is erased with the strip's own shape at the very place and scale at which
        // stripPull shows it, so the bare patch matches the strip seen on the skin.
        const Vec2 at = worldPosition(t);
        spa_routines::eraserStamp(s->modelChild<ScratchLayer>(tag::scratchBodyHair), "112/spa/tools/15b.png", scale, at);
        stripPull(*s, at, scale);
    });
}

// The X-ray's spring, fixed to the tool's right edge at its first pick-up and kept.
void addSpring(ToolLayer* tool) {
    // Every pick-up comes through here; the tag lookup keeps a second spring from being added.
    if (tool->getChildByTag(kSpringTag)) return;
    auto spring = engine::Sprite::create("112/spa/tools/16b.png");
    const engine::Size t = tool->getContentSize();
    // The position is the spring's centre, hence half its width. On a tool 200 wide, a spring 40
    // wide is centred at x 220 and begins exactly at the edge.
    spring->setPosition(t.width + spring->getContentSize().width / 2, t.height / 2);
    tool->addChild(spring, 0, kSpringTag);
}

// The run after the tool reaches the frame: for 4 s every other touch is taken and ignored;
// the frame with its spring, then her bones, then the tool goes back to the bench.
void xRayRun(const StatePtr& s, ToolLayer* tool, Vec2 lastPoint) {
    // Raised before the timers are set so that no touch slips in. Away from the massage page
    // process is 0, so the surface takes touches without moving the hands.
    setVisible(s->tapResponse.get(), true);
    Weak<ToolLayer> weak(tool);
    // All three delays count from the hit, not from one another: the frame shows at 0.7 s, the
    // bones replace it at 1.0 s and stay for 3 s. The timers belong to the tool, which is only
    // hidden meanwhile.
    tool->scheduleOnce([s, weak] {
        setVisible(weak.get(), false);
        setVisible(s->modelChild(tag::xRay1), true);
        setVisible(s->modelChild(tag::xRay1Animate), true);
    }, kFrameShows);
    tool->scheduleOnce([s] {
        setVisible(s->modelChild(tag::xRay1), false);
        setVisible(s->modelChild(tag::xRay2), true);
        playEffect(kVoiceBones);
    }, kBonesShow);
    // Everything the run has shown is hidden again and the shield is lowered last; left up, it
    // would go on taking touches.
    tool->scheduleOnce([s, weak, lastPoint] {
        spa_routines::endXRay(weak.get(), lastPoint);
        setVisible(s->modelChild(tag::xRay2), false);
        setVisible(s->modelChild(tag::xRay1Animate), false);
        setVisible(s->tapResponse.get(), false);
    }, kXRayEnds);
}

// Checked only when the tool is let go, and again at each later release. An overlay 0.92 clear
// gets the praise, one at exactly 0.9 does not.
void speakWhenClear(ToolLayer* tool, const StatePtr& s, int overlay) {
    tool->addTouchEndedAction([s, overlay](ToolLayer*, Vec2) {
        auto* layer = s->modelChild<ScratchLayer>(overlay);
        if (layer && layer->getPercentageTransparent() > 0.9f) playEffect(kVoiceFantastic);
    });
}

void stroke(const StatePtr& s, ToolLayer* tool, int overlay, bool erase, const Ptr<engine::Node>& brush) {
    spa_tools::stroke(tool, s->modelChild<ScratchLayer>(overlay), erase, brush);
}

void hideWatersOnPickUp(const StatePtr& s, ToolLayer* tool) {
    tool->addTouchBeganAction([s](ToolLayer*, Vec2) { watersHide(*s, true); });
}

void configSoap(const StatePtr& s, ToolLayer* soap) {
    hideWatersOnPickUp(s, soap);
    soap->addTouchBeganAction([](ToolLayer*, Vec2) { playEffect(kVoiceBubbles); });
    stroke(s, soap, tag::scratchSoap, false, s->brushSolidMedium);
    stroke(s, soap, tag::scratchDirt, true, s->brushSolidMedium);
    stroke(s, soap, tag::scratchSoap2, true, s->brushSolidMedium);
}

void configMask(const StatePtr& s, ToolLayer* mask) {
    hideWatersOnPickUp(s, mask);
    pictureWhileHeld(mask, "112/spa/tools/4c.png", "112/spa/tools/4b.png");
    mask->addTouchBeganAction([](ToolLayer*, Vec2) { playEffect(kVoiceMask); });
    stroke(s, mask, tag::scratchSoap2, false, s->brushSolidMedium);
    stroke(s, mask, tag::scratchSoap, true, s->brushSolidMedium);
}

void configTowel(const StatePtr& s, ToolLayer* towel) {
    pictureWhileHeld(towel, "112/spa/tools/12b.png", "112/spa/tools/12a.png");
    stroke(s, towel, tag::scratchWater, true, s->brushSolid);
    towel->addTouchEndedAction([](ToolLayer*, Vec2) { playEffect(kVoiceClean); });
}

void configShower(const StatePtr& s, ToolLayer* shower) {
    pictureWhileHeld(shower, "112/spa/tools/2b.png", "112/spa/tools/2a.png");
    config_tools::playSoundOnPickup(shower, kShowerLoop, true);
    spa_tools::spray(shower, s->bench.get(), "particles/shower.plist", "particles/shower-ipad.plist", Vec2{19, 911});
    stroke(s, shower, tag::scratchSoap, true, s->brushSolid);
    stroke(s, shower, tag::scratchSoap2, true, s->brushSolid);
    shower->addTouchEndedAction([s](ToolLayer*, Vec2) {
        watersHide(*s, false);
        playEffect(kVoiceCool);
    });
}

void configAllergySpray(const StatePtr& s, ToolLayer* allergy) {
    pictureWhileHeld(allergy, "112/spa/tools/8b.png", "112/spa/tools/8a.png");
    spa_tools::spray(allergy, s->bench.get(), "particles/woud.plist", "particles/woud-ipad.plist", Vec2{-40, 200});
    stroke(s, allergy, tag::scratchAllergy, true, s->brushSolidMedium);
    speakWhenClear(allergy, s, tag::scratchAllergy);
}

void configPimpleTool(const StatePtr& s, ToolLayer* pimple) {
    spa_tools::popPimples(pimple, s->model.get(), cfg::acneData(), kVoicePimples);
}

void configOintment(const StatePtr& s, ToolLayer* ointment) {
    pictureWhileHeld(ointment, "112/spa/tools/11b.png", "112/spa/tools/11a.png");
    ointment->addTouchBeganAction([](ToolLayer*, Vec2) { playEffect(kVoiceSunburn); });
    config_tools::performOneByOneDrop(
        ointment, s->model.get(), cfg::hurtData(),
        {.hitOneCallBack =
             [s](engine::Node* spot, int index, Vec2, ToolLayer*) {
                 spa_routines::ointmentStamp(s->modelChild<ScratchLayer>(tag::scratchHurt1), spot,
                                             fillPath("112/spa/hurt/%d-1.png", {index}), cfg::model().scale1);
             },
         .allHitCallBack = [](ToolLayer*) { playEffect(kVoiceBetter); }});
}

void configXRay(const StatePtr& s, ToolLayer* xRay) {
    spa_routines::configXRay(xRay, {.frame = Weak<engine::Node>(s->modelChild(tag::xRay1)),
                                    .modelScale = cfg::model().scale1,
                                    .pickedUp = addSpring,
                                    .hit = [s](ToolLayer* t, Vec2 point) { xRayRun(s, t, point); }});
}

void configStrapCleaner(const StatePtr& s, ToolLayer* straps) {
    spa_tools::spray(straps, s->bench.get(), "particles/shower.plist", "particles/shower-ipad.plist", Vec2{59, 63});
    stroke(s, straps, tag::scratchUnderwear, true, s->brushSolid);
    speakWhenClear(straps, s, tag::scratchUnderwear);
}

// The tools in wiring order; the towel and the shower head lie on two pages each.
const spa_tools::ToolRow<State> kTools[] = {
    {slot::soap, configSoap},
    {slot::mask, configMask},
    {slot::towel, configTowel},
    {slot::towel2, configTowel},
    {slot::shower, configShower},
    {slot::shower2, configShower},
    {slot::waxStrip, configWaxStrip},
    {slot::allergySpray, configAllergySpray},
    {slot::pimpleTool, configPimpleTool},
    {slot::ointment, configOintment},
    {slot::xRay, configXRay},
    {slot::strapCleaner, configStrapCleaner},
};

void configTools(const StatePtr& s) {
    if (!s->bench.get() || !s->model.get()) return;
    spa_tools::wireTools(s, kTools);
    // The five stones last, each knowing which it is.
    for (std::size_t i = 0; i < std::size(slot::stones); ++i)
        if (ToolLayer* stone = s->tool(slot::stones[i])) configStone(s, stone, i);
}

// --- building -----------------------------------------------------------------------------

void overlays(const StatePtr& s) {
    SpriteLayer* model = s->model.get();
    if (!model) return;
    config_model::addScratchLayers(cfg::scratchData(), model, s->brushSolid);
    config_model::newOneByOneLayers(cfg::acneData(), model);
    config_model::newOneByOneLayers(cfg::hurtData(), model, true);
}

// Brings the stage to its starting look. The bar is emptied and hidden here because only the
// massage and stones pages show it.
void setUp(const StatePtr& s) {
    watersHide(*s, true);
    stepBar(s, 0);
    showBar(*s, false);
    for (Hand& hand : s->hands)
        if (SpriteLayer* layer = hand.layer.get()) hand.rest = layer->getPosition();
}

// The progress bar at the right edge, filling upwards: its frame, then the bar over it.
void addProgressBar(const StatePtr& s) {
    Layer* root = s->root.get();
    if (!root) return;
    // Below the menu's map button.
    const Vec2 at = G::iOSValue(Vec2{600, 440}, Vec2{600, 560}, Vec2{728, 520});
    auto background = engine::Sprite::create("112/spa/tools/p1.png");
    background->setPosition(at);
    root->addChild(background, z::progressBackground, tag::progressBackground);
    auto bar = engine::ProgressTimer::create(engine::Sprite::create("112/spa/tools/p2.png"));
    bar->setType(engine::ProgressTimer::Type::Bar);
    // A midpoint at the bottom and a change rate of 0 across and 1 upwards keep the full width and
    // let only the height grow: at 30 percent the lowest 30 percent of the picture shows.
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPosition(at);
    root->addChild(bar, z::progressBar, tag::progressBar);
    s->barBackground = background.get();
    s->bar = bar.get();
}

// The spring stands at the frame's right edge, centred on it vertically; her bones fill the
// frame.
void placeXRay(const State& s) {
    engine::Node* frame = s.modelChild(tag::xRay1);
    if (!frame) return;
    const Vec2 centre = frame->getPosition();
    if (engine::Node* spring = s.modelChild(tag::xRay1Animate))
        spring->setPosition(centre.x + (frame->getContentSize().width + spring->getContentSize().width) / 2, centre.y);
    if (engine::Node* bones = s.modelChild(tag::xRay2)) bones->setPosition(centre);
}

std::vector<LayoutRecord> modelRecords() {
    using model112::part;
    using model112::Part;
    auto hidden = [](std::string image, float x, float y, int z, int t) {
        return LayoutRecord{.image = std::move(image), .x = x, .y = y, .z = z, .tag = t, .touch = 1, .visible = false};
    };
    std::vector<LayoutRecord> records{
        modelRecord(part(Part::body), Stage::Spa, tag::model1, z::model1),
        modelRecord(part(Part::eyes), Stage::Spa, tag::closeEye, z::closeEye),
        modelRecord(part(Part::hair), Stage::Spa, tag::hair, z::hair),
        // Over her hips and legs.
        {.image = "112/spa/cover.png", .x = 140, .y = 20, .z = z::cover, .tag = tag::cover},
        {.image = "112/spa/water/1.png", .x = cfg::kWashCorner.x, .y = cfg::kWashCorner.y, .z = z::water,
         .tag = tag::water, .visible = false},
        // Their rest points: on her shoulders, either side of the spine.
        hidden("112/spa/hand1.png", 190, 470, z::hand, tag::hand1),
        hidden("112/spa/hand2.png", 330, 470, z::hand, tag::hand2),
        // Over her chest and belly, centred on her (the frame is the X-ray plate's picture).
        hidden("112/spa/tools/16a.png", 265, 200, z::xRay, tag::xRay1),
        hidden("112/spa/tools/16b.png", 0, 0, z::xRay, tag::xRay1Animate),
        hidden("112/spa/xRay.png", 0, 0, z::xRay, tag::xRay2),
        hidden("112/spa/tools/c1.png", 0, 0, z::circle, tag::circle1),
        hidden("112/spa/tools/c2.png", 0, 0, z::circle, tag::circle2),
        // Between the hands' paths, pointing the way they stroke.
        hidden("112/spa/tools/arrow1.png", 270, 300, z::arrow, tag::arrow1),
        hidden("112/spa/tools/arrow2.png", 270, 300, z::arrow, tag::arrow2),
    };
    // Down her spine from below her neck (clear of her chin), all above the bench on the
    // smallest screen.
    for (std::size_t i = 0; i < kStoneTags.size(); ++i)
        records.push_back(hidden(fillPath("112/spa/stone/%d.png", {static_cast<int>(i) + 1}), 285,
                                 470 - 52 * static_cast<float>(i), z::stone, kStoneTags[i]));
    return records;
}

// The wax strip's pull lies on the background, not on the model, so the model's scale does not
// apply to it; stripPull gives it its place and scale.
std::vector<LayoutRecord> backgroundRecords() {
    return {{.image = "112/spa/shavingcream/1.png", .z = z::shavingCreamAnimate, .tag = tag::shavingCreamAnimate,
             .touch = 1, .visible = false}};
}

spa_frame::SpaHooks hooks(const StatePtr& s) {
    return {
        .modelRecords = modelRecords,
        .backgroundRecords = backgroundRecords,
        .buildModel =
            [s] {
                // Handles are taken by tag once the layers exist; the blink, the massage and the
                // strip's pull all reach their nodes through them.
                s->eyes.layer = s->modelChild<SpriteLayer>(tag::closeEye);
                s->eyes.pictures = model112::blink(Stage::Spa);
                s->hands[0].layer = s->modelChild<SpriteLayer>(tag::hand1);
                s->hands[1].layer = s->modelChild<SpriteLayer>(tag::hand2);
                placeXRay(*s);
                if (Layer* background = s->background.get())
                    s->shavingCream = background->getChildByTag<SpriteLayer>(tag::shavingCreamAnimate);
            },
        .tapResponseHandlers = [s](SpriteLayer& surface) { massageHandlers(s, surface); },
        .switchHandle = [s](int page) { switchHandle(s, page); },
        .afterBuild = [s] { addProgressBar(s); },
        .overlays = [s] { overlays(s); },
        .configTools = [s] { configTools(s); },
        .face = [s] { spa_routines::winkEyes(s->eyes, true); },
        .setUp = [s] { setUp(s); },
    };
}

}  // namespace

// The configuration is rebuilt first because its rows and groups start out empty and the overlays
// hook reads them. Each visit then gets a State of its own, so the massage phase and the stone
// targets start afresh.
engine::Ptr<engine::Scene> create() {
    cfg::reloadConfig();
    auto s = std::make_shared<State>();
    return spa_frame::create(kFolder, s, hooks(s));
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_spa112
