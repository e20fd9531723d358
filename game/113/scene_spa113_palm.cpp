// Folder 113's spa scene, page 3: splinters that come out when the device is shaken, the
// X-ray of her fingers, the splints with their clock, and the ice pack on two swellings.
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/platform/Accelerometer.h"
#include "game/113/scene_spa113.h"
#include "game/113/scene_spa113_visit.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/tools/Marks.h"
#include "game/tools/ToolHold.h"
#include "game/tools/config_tools.h"

namespace game::scene_spa113 {

namespace {

using engine::Weak;
namespace cfg = config_spa113;
namespace tag = config_spa113::tag;

constexpr const char* kXRaySound = "sfx/tool/spa/X-ray.mp3";

// A sample this strong along y is a shake.
constexpr float kShakeG = 1.0f;
// Seconds from the accepted shake to releaseSplinter. The tweezers and both hints stay as
// grabSplinter left them until it has passed.
constexpr float kSplinterReleaseDelay = 1.0f;

// The X-ray run, timed from the hit.
constexpr float kPlateShows = 0.7f;
constexpr float kPictureShows = 1.0f;
// The bones come up at 1.0 s and the run closes at 2.5 s, so her fingers stay on view for 1.5 s.
// The three times must keep rising, since each step builds on the one before.
constexpr float kRunEnds = 2.5f;

constexpr float kSplintMargin = 10;
constexpr float kClockStarts = 1.0f;
constexpr float kClockTurn = 4.0f;
// The hand starts at 1.0 s and turns for 4.0 s, so a full circle is done at 5.0 s and stands for
// another 0.5 s before the wait ends. A longer turn needs a longer wait, or endSplintWait cuts it
// short.
constexpr float kSplintWait = 5.5f;

void showTapResponse(const Visit& v, bool shown) { setVisible(v.tapResponse.get(), shown); }

// Samples are wanted only between a grab and its release: grabSplinter switches them on,
// releaseSplinter off. Without a root the call does nothing.
void setAccelerometer(const Visit& v, bool on) {
    if (Layer* root = v.root.get()) engine::Accelerometer::instance().setEnabled(root, on);
}

// ---- splinters ---------------------------------------------------------------------------

void grabSplinter(const VisitPtr& v, ToolLayer* tweezers, int index, Vec2 point) {
    setPicture(tweezers, "113/spa/tools/4b.png");
    spa_routines::freezeTool(tweezers);
    tweezers->setVisible(false);
    // These fields are the whole state of the wait. shakeFree needs both the flag and the handle,
    // onTapResponse measures from the stored time, and releaseSplinter gives the tool back with
    // the stored point.
    v->willShark = true;
    v->sharkHandle = index;
    v->shakeWaitSince = engine::Director::instance().getTotalTime();
    v->tweezersPoint = point;
    showTapResponse(*v, true);
    setAccelerometer(*v, true);
    // The index counts from 1, so splinter 1 shows the child tagged shark1 and splinter 3 the one
    // two tags on. The shark tags must therefore stay consecutive.
    setVisible(v->palmChild(tag::shark1 + index - 1), true);
    setVisible(v->palmChild(tag::deviceShake2), true);
    if (engine::Node* hint = v->palmChild(tag::deviceShake1)) {
        // Every bob starts from the card's home, wherever the last one was stopped.
        if (!v->shakeHintHome) v->shakeHintHome = hint->getPosition();
        hint->stopAllActions();
        hint->setPosition(*v->shakeHintHome);
        hint->setVisible(true);
        bobForever(hint);
    }
}

// Undoes what grabSplinter set up, step by step: tool, tap layer, accelerometer, both shake hints
// and the splinter's picture. Anything new switched on at the grab has to be switched off here
// too.
void releaseSplinter(const VisitPtr& v, int index) {
    ToolLayer* tweezers = v->tool(slot::tweezers);
    const auto i = static_cast<std::size_t>(index - 1);
    // Each splinter sounds once a visit. The bound check keeps an index above 4 from writing past
    // the array; such a splinter still comes out, but silently.
    if (i < v->isPlayEffect.size() && !v->isPlayEffect[i]) {
        say(voice::splinterOut);
        v->isPlayEffect[i] = true;
    }
    // Two numberings meet here. The splinter in the palm belongs to the drop group and is tagged
    // baseTag + index, while its counterpart hidden at the end is shark1 + index - 1.
    if (SpriteLayer* palm = v->palm()) setVisible(palm->getChildByTag(cfg::sharkData().baseTag + index), false);
    v->sharkHandle.reset();
    tool_hold::release(tweezers, v->tweezersPoint);
    showTapResponse(*v, false);
    setAccelerometer(*v, false);
    setVisible(v->palmChild(tag::deviceShake2), false);
    if (engine::Node* hint = v->palmChild(tag::deviceShake1)) {
        hint->stopAllActions();
        if (v->shakeHintHome) hint->setPosition(*v->shakeHintHome);
        hint->setVisible(false);
    }
    setVisible(v->palmChild(tag::shark1 + index - 1), false);
}

// The wait is over: the splinter comes out a second later.
void shakeFree(const VisitPtr& v) {
    ToolLayer* tweezers = v->tool(slot::tweezers);
    // Both the shake and the tap arrive here, at any moment, so a call with no splinter waiting
    // must fall through.
    if (!v->willShark || !v->sharkHandle || !tweezers) return;
    // Cleared before the release is scheduled: a shake sends many samples, and the next one within
    // the second would otherwise schedule a second release.
    v->willShark = false;
    setPicture(tweezers, "113/spa/tools/4a.png");
    std::weak_ptr<Visit> weak(v);
    // The index is copied now, because releaseSplinter empties sharkHandle. The visit is held
    // weakly, so a scene that has gone by then is left alone.
    tweezers->scheduleOnce([weak, index = *v->sharkHandle] {
        if (VisitPtr visit = weak.lock()) releaseSplinter(visit, index);
    }, kSplinterReleaseDelay);
}

void configTweezers(const VisitPtr& v, ToolLayer* tweezers) {
    tweezers->addTouchBeganAction([](ToolLayer*, Vec2) { say(voice::tweezers); });
    SpriteLayer* palm = v->palm();
    if (!palm) return;
    // A hit only starts the wait for a shake; the splinter itself leaves later through
    // releaseSplinter. The touch point goes along because the tool is released with it.
    config_tools::performOneByOneDrop(
        tweezers, palm, cfg::sharkData(),
        {.hitOneCallBack = [v](engine::Node*, int index, Vec2 point, ToolLayer* t) { grabSplinter(v, t, index, point); },
         .allHitCallBack = praise(v, voice::amazing)});
}

// ---- splints -----------------------------------------------------------------------------

engine::Sprite* clockHandPicture(const Visit& v) {
    // The tagged child is a layer around the drawn hand. Rotation, anchor and the turning action
    // all belong to the inner sprite, so callers go through this and must expect null.
    auto* hand = v.palmChild<SpriteLayer>(tag::xRay8);
    return hand ? hand->getSprite() : nullptr;
}

void showClock(const Visit& v, bool shown) {
    setVisible(v.palmChild(tag::xRay7), shown);
    setVisible(v.palmChild(tag::xRay8), shown);
    // Showing and hiding both stop the hand and set it back to 0, so a turn cut off halfway, say
    // at 200 degrees, never carries over into the next take.
    if (engine::Sprite* picture = clockHandPicture(v)) {
        picture->stopAllActions();
        picture->setRotation(0);
    }
}

// The wait of the present take ends: the tool is back on the bench, the splint on the finger
// hidden (the finger stays splinted) and the clock gone.
void endSplintWait(Visit& v) {
    if (!v.splintWait) return;
    // Zeroing the take number is what disarms its two scheduled steps, which compare against it
    // before acting.
    v.splintWait = 0;
    setVisible(v.splintFinger.get(), false);
    if (ToolLayer* splint = v.tool(slot::splint)) tool_hold::release(splint, v.splintPoint);
    showClock(v, false);
}

void takeSplint(const VisitPtr& v, ToolLayer* tool, engine::Node* finger, Vec2 point) {
    spa_routines::freezeTool(tool);
    tool->setVisible(false);
    finger->setVisible(true);
    // This mark outlives the wait. It keeps the finger from taking a second splint and is what
    // splinted() reads when the X-ray chooses its picture.
    marks(finger).isDrop = true;
    showClock(*v, true);
    // Take numbers are never reused. If an X-ray ends take 1 and the player starts take 2,
    // splintWait is 2 when take 1's timer fires; 2 is not 1, so that timer leaves the new splint
    // alone.
    const int take = ++v->splintTakes;
    v->splintWait = take;
    v->splintFinger = finger;
    v->splintPoint = point;
    // Both are this take's alone: once an X-ray has ended its wait, they let a later take be.
    std::weak_ptr<Visit> weak(v);
    tool->scheduleOnce([weak, take] {
        VisitPtr visit = weak.lock();
        if (!visit || visit->splintWait != take) return;
        if (engine::Sprite* picture = clockHandPicture(*visit))
            picture->runAction(engine::RotateBy::create(kClockTurn, 360));
    }, kClockStarts);
    tool->scheduleOnce([weak, take] {
        VisitPtr visit = weak.lock();
        if (visit && visit->splintWait == take) endSplintWait(*visit);
    }, kSplintWait);
}

void configSplint(const VisitPtr& v, ToolLayer* splint) {
    splint->addTouchBeganAction([](ToolLayer* t, Vec2) {
        setPicture(t, "113/spa/tools/21b.png");
        marks(t).isHold = false;
    });
    std::weak_ptr<Visit> weak(v);
    // Runs on each move of the drag. The test uses the tool's own point, not the finger's, and
    // stops as soon as isHold is set; the touch-began handler clears it for a new drag.
    splint->addTouchMovedAction([weak](ToolLayer* t, Vec2 point) {
        VisitPtr visit = weak.lock();
        if (!visit || marks(t).isHold || !t->toolPoint) return;
        // The splints are hidden while tested: the test goes by place only.
        for (int finger : {tag::xRay5, tag::xRay6}) {
            engine::Node* s = visit->palmChild(finger);
            const Marks* m = s ? findMarks(s) : nullptr;
            // A splinted finger is passed over, and one without marks counts as free. The box is
            // grown by 10 on account of kSplintMargin. Where both boxes hold the point, xRay5 wins
            // because it is tested first.
            if (!s || (m && m->isDrop) || !tool_hold::inGrownBox(s, *t->toolPoint, kSplintMargin)) continue;
            takeSplint(visit, t, s, point);
            return;
        }
    });
    splint->addTouchEndedAction([](ToolLayer* t, Vec2) { setPicture(t, "113/spa/tools/21a.png"); });
}

// ---- X-ray -------------------------------------------------------------------------------

bool splinted(const Visit& v, int finger) {
    // A missing node or one that never got marks counts as not splinted. findMarks is asked so
    // that a mere question need not go through marks().
    const engine::Node* s = v.palmChild(finger);
    const Marks* m = s ? findMarks(s) : nullptr;
    return m && m->isDrop;
}

void showBones(const Visit& v) {
    setVisible(v.palmChild(tag::xRay1), false);
    setVisible(v.palmChild(tag::xRay2), true);
    const bool first = splinted(v, tag::xRay5), second = splinted(v, tag::xRay6);
    if (first && second) {
        setVisible(v.palmChild(tag::xRay4), true);
        return;
    }
    if (auto* broken = v.palmChild<SpriteLayer>(tag::xRay3)) {
        // With no splint the picture is xRay-1, with only xRay5 splinted xRay-2, with only xRay6
        // splinted xRay-3. Both splinted returned above with xRay4, and so skips her worried line
        // as well.
        broken->setSprite(second ? "113/spa/xRay-3.png" : first ? "113/spa/xRay-2.png" : "113/spa/xRay-1.png");
        broken->setVisible(true);
    }
    say(voice::fingers);
}

void finishXRay(const VisitPtr& v, ToolLayer* tool, Vec2 point) {
    spa_routines::endXRay(tool, point);
    // Hides the bones whichever case showBones chose, and the splints too. Only visibility
    // changes: the isDrop marks stay, so the next X-ray still knows which fingers are splinted.
    for (int t : {tag::xRay2, tag::xRay3, tag::xRay4, tag::xRay5, tag::xRay6}) setVisible(v->palmChild(t), false);
    showClock(*v, false);
    showTapResponse(*v, false);
    happy(v);
    // Her thanks, once the pictures show her fingers whole.
    if (splinted(*v, tag::xRay5) && splinted(*v, tag::xRay6)) say(voice::thanks);
}

// The tool has reached the plate and glides onto it; every other touch waits for the run's end.
void runXRay(const VisitPtr& v, ToolLayer* tool, Vec2 point) {
    showTapResponse(*v, true);
    // Every splint wait ends: the splint tool is home and its splints and clock hidden.
    endSplintWait(*v);
    for (int t : {tag::xRay5, tag::xRay6}) setVisible(v->palmChild(t), false);
    showClock(*v, false);
    engine::Audio::instance().playEffect(kXRaySound);

    std::weak_ptr<Visit> weak(v);
    Weak<ToolLayer> weakTool(tool);
    // All three steps are scheduled on the tool, which this first one hides, so the tool has to
    // remain in the scene until the last has run.
    tool->scheduleOnce([weak, weakTool] {
        VisitPtr visit = weak.lock();
        ToolLayer* t = weakTool.get();
        if (!visit || !t) return;
        t->setVisible(false);
        setVisible(visit->palmChild(tag::xRay1), true);
    }, kPlateShows);
    tool->scheduleOnce([weak] {
        if (VisitPtr visit = weak.lock()) showBones(*visit);
    }, kPictureShows);
    tool->scheduleOnce([weak, weakTool, point] {
        VisitPtr visit = weak.lock();
        if (ToolLayer* t = weakTool.get(); visit && t) finishXRay(visit, t, point);
    }, kRunEnds);
}

void configXRay(const VisitPtr& v, ToolLayer* xRay) {
    std::weak_ptr<Visit> weak(v);
    // The routine gets the plate as a weak handle along with the model's scale, and calls back
    // once the tool hits. Everything after that is runXRay's.
    spa_routines::configXRay(xRay, {.frame = Weak<engine::Node>(v->palmChild(tag::xRay1)),
                                    .modelScale = cfg::model().scale1,
                                    .hit = [weak](ToolLayer* t, Vec2 point) {
                                        if (VisitPtr visit = weak.lock()) runXRay(visit, t, point);
                                    }});
}

// ---- ice pack ----------------------------------------------------------------------------

void coolSwelling(const Visit& v, engine::Node* swelling, int index) {
    // Swelling 1 has its own cover layer; any other index uses the second one. Without a cover the
    // swelling stays visible, since the return comes before it is hidden.
    auto* cover = v.palmChild<SpriteLayer>(index == 1 ? tag::hurt2Animate : tag::hurt2Animate2);
    if (!cover) return;
    cover->stopAllActions();
    cover->setVisible(true);
    swelling->setVisible(false);
    Weak<SpriteLayer> weak(cover);
    auto frame = [weak, index](int n) {
        return engine::CallFunc::create([weak, index, n] {
            if (SpriteLayer* c = weak.get()) c->setSprite(fillPath("113/spa/hurt2/%d/%d.png", {index, n}));
        });
    };
    // Picture 2 shows at once, 3 after 0.2 s, 4 after 0.4 s and 5 after 0.6 s. The fade starts
    // with picture 5 and takes 1 s, so the swelling is gone after 1.6 s.
    cover->setSprite(fillPath("113/spa/hurt2/%d/%d.png", {index, 2}));
    auto fade = engine::CallFunc::create([weak] {
        // The fade runs on the inner sprite, while the sequence runs on the cover around it. Both
        // are looked up when the step fires.
        if (SpriteLayer* c = weak.get())
            if (engine::Sprite* picture = c->getSprite()) picture->runAction(engine::FadeOut::create(1.0f));
    });
    cover->runAction(engine::sequence(engine::DelayTime::create(0.2f), frame(3), engine::DelayTime::create(0.2f),
                                      frame(4), engine::DelayTime::create(0.2f), frame(5), fade));
}

void configIcePack(const VisitPtr& v, ToolLayer* ice) {
    ice->addTouchBeganAction([](ToolLayer*, Vec2) { say(voice::ice); });
    SpriteLayer* palm = v->palm();
    if (!palm) return;
    config_tools::performOneByOneDrop(
        ice, palm, cfg::hurt2Data(),
        {.hitOneCallBack = [v](engine::Node* swelling, int index, Vec2, ToolLayer*) { coolSwelling(*v, swelling, index); },
         .allHitCallBack = praise(v, voice::amazing)});
}

}  // namespace

void onAcceleration(const VisitPtr& v, float x, float y, float z, double timestamp) {
    applog("x: %.2f, y: %.2f, z: %.2f, timestamp: %.2f", x, y, z, timestamp);
    // Either direction counts: y = -1.2 gives 1.2 and passes, y = 0.8 does not. x and z are only
    // logged.
    if (std::fabs(y) >= kShakeG) shakeFree(v);
}

void onTapResponse(const VisitPtr& v) {
    // A tap is the way out where no shake arrives, but only once the splinter has waited long
    // enough; earlier taps do nothing.
    if (v->willShark && engine::Director::instance().getTotalTime() - v->shakeWaitSince >= kTapFreesSplinterAfter)
        shakeFree(v);
}

void setUpSplint(const VisitPtr& v) {
    if (engine::Sprite* picture = clockHandPicture(*v)) picture->setAnchorPoint({0, 1});
    if (ToolLayer* splint = v->tool(slot::splint)) splint->originalPosition = splint->getPosition();
}

// Each tool is wired only if the bench has it, so one that is absent leaves the others working.
void configPalmInjuries(const VisitPtr& v) {
    if (ToolLayer* tweezers = v->tool(slot::tweezers)) configTweezers(v, tweezers);
    if (ToolLayer* xRay = v->tool(slot::xRay)) configXRay(v, xRay);
    if (ToolLayer* ice = v->tool(slot::icePack)) configIcePack(v, ice);
    if (ToolLayer* splint = v->tool(slot::splint)) configSplint(v, splint);
}

}  // namespace game::scene_spa113
