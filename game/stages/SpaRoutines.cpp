/*
 * Runs timed effects on layers the caller owns: blink and expression loops, water drops, erasing
 * stamps, the X-ray tool's run, sparkle bursts and the touch lockout. Each is built from an action
 * sequence, a delayed call or a touch handler, and what runs later holds its layers weakly and
 * checks them first. Loop handles live in the caller's BlinkLoop or Expression, which must
 * therefore be the same object from call to call. An X-ray run starts in the handlers configXRay
 * adds and ends when the folder calls endXRay.
 */
#include "game/stages/SpaRoutines.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/tools/Marks.h"
#include "game/tools/ToolHold.h"
#include "game/tools/config_model.h"
#include "host/Scribble.h"

namespace game::spa_routines {

using namespace engine;

BlinkPictures characterBlink(std::string_view format, std::optional<float> halfTime, float shutTime) {
    auto picture = [format](int n) { return game::fillPath(format, {G::characterId, n}); };
    // With half left empty, winkEyes skips the half-shut step and never reads halfTime.
    if (!halfTime) return {.open = picture(1), .half = std::nullopt, .shut = picture(2), .shutTime = shutTime};
    return {.open = picture(1), .half = picture(2), .shut = picture(3), .halfTime = *halfTime, .shutTime = shutTime};
}

void winkEyes(BlinkLoop& loop, bool enabled) {
    SpriteLayer* layer = loop.layer.get();
    if (!layer) return;
    // Stopping first keeps one handle for one loop; a second loop could never be stopped.
    if (loop.winkingAction) layer->stopAction(loop.winkingAction);
    // Cleared before the early return below, so that after a shut the struct holds no handle to a
    // stopped loop.
    loop.winkingAction = nullptr;
    const BlinkPictures& p = loop.pictures;
    if (!enabled) {
        layer->setSprite(p.shut);
        return;
    }
    layer->setSprite(p.open);
    Weak<SpriteLayer> weak(layer);
    auto show = [weak](std::string picture) {
        return CallFunc::create([weak, picture] {
            if (SpriteLayer* l = weak.get()) l->setSprite(picture);
        });
    };
    // One round is open, half, shut, then straight back to open. With halfTime 0.1 and shutTime
    // 0.2 it lasts 2.5 + 0.1 + 0.2 = 2.8 s.
    ActionList steps{show(p.open), DelayTime::create(kBlinkOpenTime)};
    if (p.half) {
        steps.push_back(show(*p.half));
        steps.push_back(DelayTime::create(p.halfTime));
    }
    steps.push_back(show(p.shut));
    steps.push_back(DelayTime::create(p.shutTime));
    loop.winkingAction = layer->runAction(RepeatForever::create(Sequence::create(std::move(steps))));
}

void watersHide(const WaterDrops& drops, bool isHide) {
    SpriteLayer* water = drops.animation.get();
    Node* parent = drops.parent.get();
    auto setShown = [](Node* n, bool shown) {
        if (n) n->setVisible(shown);
    };
    if (isHide) {
        setShown(water, false);
        setShown(parent ? parent->getChildByTag(drops.dropsTag) : nullptr, false);
        return;
    }
    // Without the animation layer nothing can run the sequence, so the drops stay as they are.
    if (!water) return;
    const Weak<SpriteLayer> weakWater(water);
    const Weak<Node> weakParent(parent);
    const int tag = drops.dropsTag;
    // Looks the drops up by tag at each use, so the steps act on the node that carries the tag at
    // that moment.
    auto dropsOf = [weakParent, tag]() -> Node* {
        Node* p = weakParent.get();
        return p ? p->getChildByTag(tag) : nullptr;
    };
    auto frame = [weakWater, pattern = drops.frames](int i) {
        return CallFunc::create([weakWater, pattern, i] {
            if (SpriteLayer* w = weakWater.get()) w->setSprite(game::fillPath(pattern, {i}));
        });
    };
    // The drops are hidden before their mask is reset, so they do not show full while the
    // animation still plays.
    ActionList steps{CallFunc::create([weakWater, weakParent, dropsOf, setShown, tag] {
        setShown(weakWater.get(), true);
        setShown(dropsOf(), false);
        if (Node* p = weakParent.get()) game::config_model::resetMaskLayer(tag, p);
    })};
    // Four holds of 0.08 s put the fifth frame at 0.32 s; the closing call follows it without a
    // further delay.
    for (int i = 1; i <= 4; ++i) {
        steps.push_back(frame(i));
        steps.push_back(DelayTime::create(0.08f));
    }
    steps.push_back(frame(5));
    steps.push_back(CallFunc::create([weakWater, dropsOf, setShown] {
        setShown(weakWater.get(), false);
        setShown(dropsOf(), true);
    }));
    water->runAction(Sequence::create(std::move(steps)));
}

void sadAction(const std::shared_ptr<Expression>& face, bool enabled) {
    SpriteLayer* eyelash = face->eyelash.get();
    // Both faces start by stopping the loop: left running, its next step would put a blink picture
    // over the reaction eyelash.
    if (eyelash && face->winkingAction) eyelash->stopAction(face->winkingAction);
    face->winkingAction = nullptr;
    auto show = [](SpriteLayer* layer, const std::string& picture) {
        if (layer && !picture.empty()) layer->setSprite(picture);
    };
    auto shown = [](Node* node, bool visible) {
        if (node) node->setVisible(visible);
    };
    if (!enabled) {
        show(eyelash, face->reactionEyelash);
        show(face->eyebrow.get(), face->reactionEyebrow);
        shown(face->skin2.get(), face->reactionSkin2Shown);
        // Each reaction books its own return. With returnAfter 2, reactions at 0 s and 1.5 s give
        // returns at 2 s and 3.5 s, so the second reaction shows for only 0.5 s and the later
        // return just restarts the default loop.
        if (Node* owner = face->owner.get(); owner && face->returnAfter) {
            std::weak_ptr<Expression> weak(face);
            owner->scheduleOnce([weak] {
                if (std::shared_ptr<Expression> f = weak.lock()) sadAction(f, true);
            }, *face->returnAfter);
        }
        return;
    }
    show(face->eyebrow.get(), face->defaultEyebrow);
    shown(face->skin2.get(), face->defaultSkin2Shown);
    // With an empty loop the eyelash keeps the picture it has, the reaction's included, since only
    // loop steps set it.
    if (!eyelash || face->loop.empty()) return;
    ActionList steps;
    for (const Expression::Step& step : face->loop) {
        // The step is copied into the callback, so a change to face->loop takes effect only at the
        // next call with true.
        steps.push_back(CallFunc::create([lash = face->eyelash, shade = face->eyeBallShadow, show, step] {
            show(lash.get(), step.eyelash);
            show(shade.get(), step.eyeBallShadow);
        }));
        steps.push_back(DelayTime::create(step.hold));
    }
    face->winkingAction = eyelash->runAction(RepeatForever::create(Sequence::create(std::move(steps))));
}

void eraserStamp(ScratchLayer* overlay, const std::string& picture, float scale, Vec2 at) {
    if (!overlay || !overlay->scratchSprite || !overlay->renderTexture) return;
    auto stamp = Sprite::create(picture);
    stamp->setScale(scale);
    auto painter = host::Scribble::create(stamp);
    painter->setBrushType(host::eScribbleBrushTypeEaser);
    // With both factors zero each pixel drawn comes out as source * 0 + destination * 0 = 0,
    // whatever the colour or alpha of the stamp.
    painter->setBlendFunc({host::BlendFactor::Zero, host::BlendFactor::Zero});
    painter->paint(overlay->scratchSprite.get(), overlay->renderTexture.get(), at);
}

void ointmentStamp(ScratchLayer* overlay, Node* target, const std::string& picture, float scale) {
    if (!target) return;
    Node* parent = target->getParent();
    // Where the target is drawn on the screen in the pose in force, the canvas origin included,
    // so the stamp lands on it on every screen shape.
    const Vec2 at = parent ? parent->convertToWorldSpace(target->getPosition()) : target->getPosition();
    // A missing overlay only skips the erasing; the target is hidden and its mark shown all the
    // same.
    eraserStamp(overlay, picture, scale, at);
    target->setVisible(false);
    if (!parent) return;
    auto mark = SpriteLayer::create(picture);
    marks(mark.get()).isTransient = true;
    // The mark shares the target's parent and so takes its local position, while the erasure above
    // needed the world point. After 2 s it is hidden, not removed.
    mark->setPosition(target->getPosition());
    mark->runAction(sequence(DelayTime::create(2.0f), Hide::create()));
    parent->addChild(mark, target->getLocalZOrder());
}

// The isHold mark set here is what configXRay's move handler tests to start no second run; the
// next pick-up clears it.
void freezeTool(ToolLayer* tool) {
    if (!tool) return;
    marks(tool).isHold = true;
    tool->moveOnTouch = false;
}

namespace {

// The frame's box less 100 points on every side; a frame picture too small to keep anything
// inside that inset keeps its middle half instead, so the run can always start.
bool onFrame(const Node* frame, Vec2 worldPoint) {
    // A 400 x 300 frame has a shorter side of 300, above 200, and keeps a 200 x 100 box. A 180 x
    // 240 frame loses 180 / 4 = 45 on every side and keeps 90 x 150. At exactly 200 the fixed
    // inset would leave no width, hence the strict comparison.
    constexpr float kFrameInset = 100;
    const Size s = frame->getContentSize();
    const float side = std::min(s.width, s.height);
    return tool_hold::inGrownBox(frame, worldPoint, side > 2 * kFrameInset ? -kFrameInset : -side / 4);
}

}  // namespace

void configXRay(ToolLayer* tool, XRay xRay) {
    if (!tool) return;
    tool->addTouchBeganAction([scale = xRay.modelScale, pickedUp = xRay.pickedUp](ToolLayer* t, Vec2) {
        marks(t).isHold = false;
        t->setScale(scale);
        if (pickedUp) pickedUp(t);
    });
    tool->addTouchMovedAction([frame = xRay.frame, hit = xRay.hit](ToolLayer* t, Vec2 point) {
        Node* f = frame.get();
        // The tool's working point is tested, not the finger's point, which may lie well away from
        // it.
        if (marks(t).isHold || !f || !t->toolPoint || !onFrame(f, *t->toolPoint)) return;
        // Freezing comes before the glide and the hit, so further moves of the same touch stop at
        // the isHold test.
        freezeTool(t);
        // Onto the frame's centre with a small overshoot and back, as a hand settles a plate.
        Node* framesParent = f->getParent();
        const Vec2 at = framesParent ? framesParent->convertToWorldSpace(f->getPosition()) : f->getPosition();
        Node* parent = t->getParent();
        // The frame and the tool may have different parents, so the target goes through world
        // space into the coordinates of the tool's parent.
        auto to = [parent, at](float dx) {
            const Vec2 p{at.x + dx, at.y};
            return parent ? parent->convertToNodeSpace(p) : p;
        };
        // For a frame at world x 500 the tool goes to 540, back to 480 and rests at 500, in 0.3 +
        // 0.1 + 0.3 s. The hit below is called as the glide starts, not at its end.
        t->runAction(sequence(MoveTo::create(0.3f, to(40)), MoveTo::create(0.1f, to(-20)), MoveTo::create(0.3f, to(0))));
        if (hit) hit(t, point);
    });
}

void endXRay(ToolLayer* tool, Vec2 lastPoint) {
    if (!tool) return;
    tool->setScale(1);
    tool_hold::release(tool, lastPoint);
}

void sparkleBurst(ParticleSystem* emitter, float seconds, Node* owner) {
    // Without an owner there is nothing to book the stop on, so the burst is not started at all.
    if (!emitter || !owner) return;
    emitter->resetSystem();
    Weak<ParticleSystem> weak(emitter);
    // With 2 s bursts started at 0 s and 1.5 s, the first stop at 2 s ends the second burst after
    // 0.5 s.
    owner->scheduleOnce([weak] {
        if (ParticleSystem* e = weak.get()) e->stopSystem();
    }, seconds);
}

void touchLockout(Layer* root, float seconds) {
    // This replaces the root's own onTouch and does not save it. Overlapping lockouts are not
    // added up: the first one to run out restores touches for both.
    root->onTouch = [](TouchEventType, Vec2) { return false; };
    Weak<Layer> weak(root);
    root->scheduleOnce([weak] {
        if (Layer* l = weak.get()) l->restoreOnTouch();
    }, seconds);
}

}  // namespace game::spa_routines
