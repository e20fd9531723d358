// The one-by-one routines: the sprites of a group are treated one at a time as the tool's
// working point comes over them, each once; and the perfume, which acts at pick-up and
// release only.
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/tools/Marks.h"
#include "game/tools/ToolBox.h"
#include "game/tools/ToolBoxSupport.h"
#include "game/tools/ToolHold.h"

namespace game::ToolBox {

using namespace support;

namespace {

// Fades a treated target out over 2.0 s, then hides it.
void fadeAway(engine::Node* v) {
    // The two actions run in sequence so that the node is hidden only once the fade is over. It
    // stays in the tree under its parent, where it can still be found and shown again.
    v->runAction(engine::sequence(engine::FadeOut::create(2.0f), engine::Hide::create()));
}

// Began, hit, all-hit and ended of the spray and the acne needle, which differ only in what
// they show and play at pick-up and release.
void fadeTargets(const ToolBoxData& data, bool pictures) {
    // The check comes first because the next line already takes the tool out of the record, and a
    // record without one is refused here with an error before anything is wired.
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    // With `pictures` false both entries become absent, so the handlers below leave the tool's
    // picture alone even if the record names one. The sounds and the end callback are wired in
    // either case.
    const auto began = pictures ? data.beganImg : std::nullopt;
    const auto ended = pictures ? data.endedImg : std::nullopt;
    // The handlers run long after this call returns, so they capture copies of the entries they
    // need and never the record itself, which is passed by reference.
    oneByOne(tool, data.dropData, data.parenLayer.get(),
             {.began = [began, effect = data.beganEffect](ToolLayer* t, Vec2) {
                  setPicture(t, began);
                  playEffect(effect);
              },
              .hit = [](engine::Node* v, int, Vec2, ToolLayer*) { fadeAway(v); },
              .allHit = [effect = data.doneEffect](ToolLayer*) { playEffect(effect); },
              .ended = [ended, cb = data.endCallBack](ToolLayer* t) {
                  setPicture(t, ended);
                  call(cb);
              }});
}

// The tube and the blood of a syringe (the real one or a temporary one), at the place of the
// syringe's own picture.
void addSyringeParts(ToolLayer* syringe) {
    Marks& m = marks(syringe);
    // A syringe without a picture gets its tube at the origin instead. The same point is kept in
    // the marks as well as used for placing the tube.
    const Vec2 at = syringe->getSprite() ? syringe->getSprite()->getPosition() : Vec2{};
    m.spritePositionX = at.x;
    m.spritePositionY = at.y;
    auto tube = SpriteLayer::create("116/spa/tools/5b.png");
    tube->setPosition(at);
    syringe->addChild(tube, 2, kSyringeTubeTag);
    auto blood = SpriteLayer::create("116/spa/tools/5c.png");
    // The anchor lies on the right edge, so the blood's right end stays put when the drag changes
    // its x scale, and the column grows to the left. It starts hidden because at the start of a
    // pull there is nothing to show.
    blood->setAnchorPoint({1, 0});
    blood->setPosition(126, 10);
    blood->setVisible(false);
    syringe->addChild(blood, 2, kSyringeBloodTag);
}

// What a temporary syringe keeps between the events of its drag.
struct Plunger {
    float maxY = 0, minY = 0;
    float lastTouchY = 0, lastPosY = 0;
};

// The temporary syringe the player pulls to drain pustule v.
void makeTemporarySyringe(ToolLayer* tool, engine::Node* v) {
    engine::Node* page = tool->getParent();
    if (!page) return;
    auto temp = ToolLayer::create("116/spa/tools/5a.png");
    temp->setRotation(90);
    temp->rotateLock = true;
    temp->setPosition(tool->getPosition());
    page->addChild(temp, tool->getLocalZOrder());
    if (auto* dispatcher = dynamic_cast<Layer*>(page)) dispatcher->addToTouchResponders(temp.get());
    else applog("ToolBox: the syringe's parent takes no touches; the temporary syringe cannot be pulled");
    marks(tool).newTool = Weak<engine::Node>(temp.get());
    addSyringeParts(temp.get());
    temp->moveOnTouch = false;
    temp->restoreOnTouchEnded = false;

    auto state = std::make_shared<Plunger>();
    state->maxY = temp->getPositionY();
    state->minY = state->maxY - 66 * temp->getScaleY();
    temp->touchBeganHandler = [state](Layer* self, Vec2 p) -> std::optional<bool> {
        state->lastTouchY = p.y;
        state->lastPosY = self->getPositionY();
        return std::nullopt;
    };
    Weak<ToolLayer> weakTool(tool);
    Weak<engine::Node> pustule(v);
    temp->touchMovedHandler = [state, weakTool, pustule](Layer* self, Vec2 p) {
        if (marks(self).isMoveLock) return;
        const float dy = p.y - state->lastTouchY;
        const float newY = state->lastPosY + dy;
        // A move that would take the barrel past either end is refused whole.
        if (std::fabs(dy) >= 1 && newY >= state->minY && newY <= state->maxY) {
            self->setPositionY(newY);
            state->lastPosY = newY;
            // The plunger keeps its place on screen while the barrel slides.
            if (engine::Node* tube = self->getChildByTag(kSyringeTubeTag))
                tube->setPositionX(tube->getPositionX() + dy / self->getScaleY());
            const float s = (state->maxY - newY) / (state->maxY - state->minY);
            if (engine::Node* blood = self->getChildByTag(kSyringeBloodTag)) {
                blood->setVisible(s >= 0.25f);
                blood->setScaleX(s);
            }
            if (s > 0.9f) {
                setVisible(pustule.get(), false);
                marks(self).isMoveLock = true;
                self->isTouchEnabled = false;
                self->setVisible(false);
                if (ToolLayer* t = weakTool.get()) {
                    Ptr<ToolLayer> hold(t);
                    marks(t).hitLock = false;
                    tool_hold::release(t, p);
                    t->runAction(engine::RotateTo::create(0.2f, 0));
                    marks(t).doIndex = 0;
                }
            }
        }
        state->lastTouchY = p.y;
    };
}

}  // namespace

void performOintment(const ToolBoxData& data) {
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    auto covers = groupSprites(data.coverData, data.parenLayer.get());
    oneByOne(tool, data.dropData, data.parenLayer.get(),
             {.began = [img = data.beganImg, effect = data.beganEffect, cb = data.beganCallBack](ToolLayer* t, Vec2) {
                  setPicture(t, img);
                  playEffect(effect);
                  call(cb);
              },
              .hit = [covers](engine::Node* v, int i, Vec2, ToolLayer*) {
                  // The driver stopped v's own actions: a louse stops crawling under its cream.
                  engine::Node* cover = entry(covers, i);
                  Weak<engine::Node> weakCover(cover);
                  if (cover) {
                      cover->setVisible(true);
                      marks(cover).isCatch = true;
                  }
                  marks(v).isCatch = true;
                  Weak<engine::Node> target(v);
                  delayed(v, 2.0f, [target, weakCover] {
                      setVisible(target.get(), false);
                      setVisible(weakCover.get(), false);
                  });
              },
              .allHit = [effect = data.doneEffect](ToolLayer*) { playEffect(effect); },
              .ended = [img = data.endedImg, cb = data.endCallBack, effect = data.endedEffect](ToolLayer* t) {
                  setPicture(t, img);
                  call(cb);
                  playEffect(effect);
              }});
}

void performMisHair(const ToolBoxData& data) {
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    oneByOne(tool, data.dropData, data.parenLayer.get(),
             {.began = [img = data.beganImg, effect = data.beganEffect](ToolLayer* t, Vec2) {
                  setPicture(t, img);
                  playEffect(effect);
              },
              .hit = [moveToY = data.moveToY, cut = data.cutImg, normal = data.normalImg](engine::Node* v, int, Vec2,
                                                                                          ToolLayer* t) {
                  playEffect("sfx/tool/scissors.mp3");
                  // The cut hair hops up, falls back to its own x at the given height, fades,
                  // and turns meanwhile.
                  const Vec2 at = v->getPosition();
                  // The steps run one after another for 3 s in all. A hair at (300, 400) with a
                  // given height of 100 hops to (320, 480), falls to (300, 100), and only then
                  // fades. Without a given height it comes back to its own y.
                  v->runAction(engine::sequence(engine::JumpBy::create(0.5f, {20, 80}, 50, 1),
                                                engine::MoveTo::create(1.5f, {at.x, moveToY.value_or(at.y)}),
                                                engine::FadeOut::create(1.0f)));
                  // Started as a separate action so that it runs alongside the sequence. It ends
                  // after 0.8 s, while the hair is still falling.
                  v->runAction(engine::RotateTo::create(0.8f, 100));
                  setPicture(t, cut);
                  Weak<ToolLayer> self(t);
                  // The picture of the cut stays for 0.2 s. The tool is held weakly and looked up
                  // again when the time is up.
                  delayed(t, 0.2f, [self, normal] { setPicture(self.get(), normal); });
              },
              .ended = [img = data.endedImg, cb = data.endCallBack](ToolLayer* t) {
                  setPicture(t, img);
                  call(cb);
              }});
}

void performSpray(const ToolBoxData& data) {
    // This must come before the emitter: it refuses a record without a tool, and the next line
    // takes the tool without checking again.
    fadeTargets(data, true);
    addEmitter(data.tool.get(), "particles/xshui.plist", "particles/xshui-ipad.plist", {-40, 205}, +1, 1.2f, true);
}

void performAnce(const ToolBoxData& data) { fadeTargets(data, false); }

void performBandAid(const ToolBoxData& data) {
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    auto covers = groupSprites(data.coverData, data.parenLayer.get());
    auto sheetLoaded = std::make_shared<bool>(false);
    oneByOne(tool, data.dropData, data.parenLayer.get(),
             {.began = [img = data.beganImg, effect = data.beganEffect](ToolLayer* t, Vec2) {
                  setPicture(t, img);
                  playEffect(effect);
              },
              .hit = [covers, sheetLoaded, img = data.endedImg](engine::Node* v, int i, Vec2 p, ToolLayer* t) {
                  engine::Node* cover = entry(covers, i);
                  Weak<engine::Node> weakCover(cover);
                  setVisible(cover, true);
                  v->setVisible(false);
                  setPicture(t, img);
                  if (cover) marks(cover).isCatch = true;
                  marks(v).isCatch = true;
                  // Put down at once, while the finger is still on it; the touch goes on.
                  if (auto release = t->onTouchEnded) release(p);
                  delayed(v, 2.0f, [weakCover, sheetLoaded, i] {
                      loadSheet(*sheetLoaded, "116/spa/hurt3/hurt3.plist", "116/spa/hurt3/hurt3.png");
                      std::vector<std::string> names;
                      for (int k = 1; k <= 4; ++k) names.push_back(fillPath("hurt3-%d-%d.png", {i, k}));
                      runFrames(weakCover.get(), names, 0.2f);
                  });
                  delayed(v, 2.8f, [weakCover] { setVisible(weakCover.get(), false); });
              },
              .ended = [img = data.endedImg, cb = data.endCallBack](ToolLayer* t) {
                  setPicture(t, img);
                  call(cb);
              }});
}

namespace {

// At the bench tweezers' first hair the finger hint shows beside it, nodding towards the pull.
void showPullHintOnce(ToolLayer* tweezers, const Weak<engine::Node>& finger, const engine::Node* hair) {
    Marks& tm = marks(tweezers);
    if (tm.hadShowFinger) return;
    tm.hadShowFinger = true;
    engine::Node* hint = finger.get();
    if (!hint) return;
    const Vec2 at = hair->getPosition() + Vec2{50, -50};
    hint->setPosition(at);
    hint->setVisible(true);
    hint->runAction(engine::RepeatForever::create(
        engine::sequence(engine::MoveTo::create(0.4f, at + Vec2{100, 100}), engine::MoveTo::create(0.4f, at))));
}

// A temporary tweezers on hair `i`'s pull picture, beside it under the same parent and taking
// touches there.
Ptr<ToolLayer> addTemporaryTweezers(engine::Node* pullPicture, int i) {
    auto temp = ToolLayer::create("116/spa/faceHair/forceps/1.png");
    temp->setPosition(pullPicture->getPosition());
    engine::Node* holder = pullPicture->getParent();
    holder->addChild(temp, pullPicture->getLocalZOrder());
    if (auto* dispatcher = dynamic_cast<Layer*>(holder)) dispatcher->addToTouchResponders(temp.get());
    else applog("ToolBox: the pull pictures' parent takes no touches; hair %d cannot be pulled", i);
    return temp;
}

// One hair's pull with its temporary tweezers, every part reached weakly.
struct HairPull {
    Weak<engine::Node> picture;  // the hair's pull picture, which plays the pull
    Weak<engine::Node> hair;
    Weak<engine::Node> root;  // the root left in the skin, which fades once the hair is out
    Weak<engine::Node> finger;
    Weak<ToolLayer> tweezers;  // the bench tool, held still while the pull goes on
    Vec2 hitPoint;             // where the bench tweezers met the hair; they are let go there
    std::optional<std::string> effect;
    std::weak_ptr<std::function<void()>> endHook;
    std::shared_ptr<Vec2> start = std::make_shared<Vec2>();  // where the temporary tweezers were taken
};

void pullBegan(const HairPull& pull, ToolLayer* self) {
    if (engine::Node* hint = pull.finger.get()) {
        hint->stopAllActions();
        hint->setVisible(false);
    }
    self->setVisible(false);
    setVisible(pull.picture.get(), true);
    *pull.start = self->getPosition();
}

// More than 100 points from where it was taken, the hair is out.
void pullMoved(const HairPull& pull, ToolLayer* self) {
    engine::Node* pic = pull.picture.get();
    if (!pic || marks(pic).isAnimateLock) return;
    const Vec2 d = self->getPosition() - *pull.start;
    if (std::fabs(d.x) <= 100 && std::fabs(d.y) <= 100) return;
    if (ToolLayer* tw = pull.tweezers.get(); tw && !marks(tw).hasPlayEffect) {
        marks(tw).hasPlayEffect = true;
        playEffect(pull.effect);
    }
    marks(pic).isAnimateLock = true;
    marks(pic).isDone = true;
    setVisible(pull.hair.get(), false);
    runFrames(pic, frameNames("forceps-%d.png", 1, 6), 0.1f);
}

// A short pull tugs and fails; 0.2 s after the release the temporary tweezers come back for
// another try, or, the hair out, the bench tweezers are let go and its root fades.
void pullEnded(const HairPull& pull, ToolLayer* self) {
    engine::Node* pic = pull.picture.get();
    if (!pic) return;
    const Vec2 d = self->getPosition() - *pull.start;
    if (std::fabs(d.x) < 100 && std::fabs(d.y) < 100)
        runFrames(pic, {"forceps-1.png", "forceps-2.png", "forceps-1.png"}, 0.1f);
    marks(pic).isAnimateLock = false;
    Weak<ToolLayer> weakSelf(self);
    delayed(self, 0.2f, [pull, weakSelf] {
        engine::Node* pic2 = pull.picture.get();
        setVisible(pic2, false);
        if (!pic2 || !marks(pic2).isDone) {
            setVisible(weakSelf.get(), true);
            return;
        }
        ToolLayer* tw = pull.tweezers.get();
        if (tw) tool_hold::release(tw, pull.hitPoint);
        if (engine::Node* r = pull.root.get()) r->runAction(engine::FadeOut::create(2.0f));
        if (auto hook = pull.endHook.lock(); tw && hook && marks(tw).isDoneAll) call(*hook);
    });
}

}  // namespace

void performForcepsForHair(const ToolBoxData& data) {
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    auto roots = groupSprites(data.hairData2, data.parenLayer.get());
    auto forceps = groupSprites(data.forcepsData, data.parenLayer.get());
    auto sheetLoaded = std::make_shared<bool>(false);
    auto finger = weak(data.fingerLayer);
    // The scene's hook is owned by the tweezers' own actions; the temporary tools, which live
    // on the model, reach it weakly so that a hook holding the model cannot keep it alive.
    auto endHook = std::make_shared<std::function<void()>>(data.endCallBack);

    auto hit = [roots, forceps, sheetLoaded, finger, effect = data.beganEffect,
                endHook](engine::Node* v, int i, Vec2 p, ToolLayer* t) {
        engine::Node* f = entry(forceps, i);
        if (!f || !f->getParent()) {
            // Without its pull picture the hair cannot be pulled: do not hold the tweezers.
            applog("ToolBox: no pull picture for hair %d", i);
            v->setVisible(false);
            return;
        }
        freeze(t, true);
        v->setVisible(false);
        showPullHintOnce(t, finger, v);
        loadSheet(*sheetLoaded, "116/spa/faceHair/forceps.plist", "116/spa/faceHair/forceps.png");
        Ptr<ToolLayer> temp = addTemporaryTweezers(f, i);
        const HairPull pull{.picture = Weak<engine::Node>(f),
                            .hair = Weak<engine::Node>(v),
                            .root = Weak<engine::Node>(entry(roots, i)),
                            .finger = finger,
                            .tweezers = Weak<ToolLayer>(t),
                            .hitPoint = p,
                            .effect = effect,
                            .endHook = endHook};
        temp->addTouchBeganAction([pull](ToolLayer* self, Vec2) { pullBegan(pull, self); });
        temp->addTouchMovedAction([pull](ToolLayer* self, Vec2) { pullMoved(pull, self); });
        temp->addTouchEndedAction([pull](ToolLayer* self, Vec2) { pullEnded(pull, self); });
    };

    oneByOne(tool, data.hairData, data.parenLayer.get(),
             {.began = [img = data.beganImg, cb = data.beganCallBack](ToolLayer* t, Vec2) {
                  setPicture(t, img);
                  call(cb);
              },
              .hit = hit,
              .allHit = [](ToolLayer* t) { marks(t).isDoneAll = true; },
              .ended = [img = data.endedImg](ToolLayer* t) { setPicture(t, img); }});
}

void performSyringe(const ToolBoxData& data) {
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    tool->moreTouchSpace = -10;
    tool->rotateLock = true;
    // The check by tag keeps the tool from getting a second tube and blood if it already has them.
    if (!tool->getChildByTag(kSyringeTubeTag)) addSyringeParts(tool);
    oneByOne(tool, data.dropData, data.parenLayer.get(),
             {.began = [cb = data.beganCallBack](ToolLayer* t, Vec2) {
                  // Turned only from upright, so a syringe that is already turned is left as it
                  // is.
                  if (t->getRotation() == 0.0f) t->runAction(engine::RotateTo::create(0.2f, 90));
                  call(cb);
              },
              .hit = [effect = data.beganEffect](engine::Node* v, int i, Vec2, ToolLayer* t) {
                  Marks& m = marks(t);
                  if (effect && !m.hasPlayEffect) {
                      m.hasPlayEffect = true;
                      playEffect(effect);
                  }
                  freeze(t, true);
                  // Set before the temporary syringe appears, so that putting the tool down
                  // meanwhile does not turn it back. Draining the pustule clears the mark.
                  m.hitLock = true;
                  m.doIndex = i;
                  makeTemporarySyringe(t, v);
              },
              .ended = [cb = data.endCallBack](ToolLayer* t) {
                  if (t->getRotation() == 90.0f && !marks(t).hitLock) t->runAction(engine::RotateTo::create(0.2f, 0));
                  call(cb);
              }});
}

void performPerfume(const ToolBoxData& data) {
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    tool->addTouchBeganAction([img = data.beganImg](ToolLayer* t, Vec2) { setPicture(t, img); });
    tool->addTouchEndedAction(
        [img = data.endedImg, done = data.doneCallBack, cb = data.endCallBack, effect = data.doneEffect](ToolLayer* t,
                                                                                                         Vec2) {
            setPicture(t, img);
            // There is no target to reach, so the done callback runs at every release, before the
            // end callback and the sound.
            call(done);
            call(cb);
            playEffect(effect);
        });
    addEmitter(tool, "particles/xshui.plist", "particles/xshui-ipad.plist", {-22, 223}, +1, 1.2f);
}

}  // namespace game::ToolBox
