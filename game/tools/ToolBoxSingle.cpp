// The single-target routines: the first contact of the tool's working point with one target
// layer starts the treatment's effect once.
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/tools/Marks.h"
#include "game/tools/ToolBox.h"
#include "game/tools/ToolBoxSupport.h"
#include "game/tools/ToolHold.h"
#include "game/tools/config_tools.h"

namespace game::ToolBox {

using namespace support;

namespace {

// The hair changes to `path` by a cross-fade: the overlay, still showing the old hair, thins
// to 10 over 2.5 s above the new hair, which rises from 180 to full in 2.0 s; the overlay then
// hides and takes the new picture for the next change. The overlay is locked meanwhile.
void switchHair(SpriteLayer* hair, SpriteLayer* overlay, const std::string& path) {
    overlay->setVisible(true);
    hair->setVisible(false);
    hair->setSprite(path);
    if (engine::Sprite* fresh = hair->getSprite()) {
        fresh->setOpacity(180);
        hair->setVisible(true);
        fresh->runAction(engine::FadeTo::create(2.0f, 255));
    } else {
        hair->setVisible(true);
    }
    marks(overlay).animateLock = true;
    Weak<SpriteLayer> weakOverlay(overlay);
    auto finish = [weakOverlay, path] {
        SpriteLayer* o = weakOverlay.get();
        if (!o) return;
        o->setVisible(false);
        o->setSprite(path);
        marks(o).animateLock = false;
    };
    if (engine::Sprite* old = overlay->getSprite())
        old->runAction(engine::sequence(engine::FadeTo::create(2.5f, 10), engine::CallFunc::create(finish)));
    else
        delayed(overlay, 2.5f, finish);
}

enum class HairTool { Blower, Comb };

// The blower and the comb: one cross-fade per stroke, at the first contact well inside the
// hair while no cross-fade (of either) runs.
void hairTreatment(const ToolBoxData& data, HairTool kind) {
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    auto hair = weak(data.hairLayer);
    auto overlay = weak(data.hairAnimateLayer);
    auto water = weak(data.waterLayer);
    const bool blower = kind == HairTool::Blower;
    auto strokeMark = [blower](engine::Node* n) -> bool& { return blower ? marks(n).isDrop3 : marks(n).isDrop4; };

    tool->addTouchBeganAction(
        [img = data.beganImg, water, effect = blower ? data.beganEffect : std::nullopt](ToolLayer* t, Vec2) {
            setPicture(t, img);
            setVisible(water.get(), false);
            playEffect(effect);
        });
    tool->addTouchMovedAction([hair, overlay, strokeMark, blower, done = data.doneCallBack,
                               effect = blower ? std::nullopt : data.doneEffect](ToolLayer* t, Vec2) {
        SpriteLayer* h = hair.get();
        SpriteLayer* o = overlay.get();
        if (!h || !o || marks(o).animateLock || !contact(t, h, -100)) return;
        bool& mark = strokeMark(h);
        if (mark) return;
        mark = true;
        playEffect(effect);
        // Named rather than braced in the call: GCC 12 at -O3 takes that temporary for a string
        // left unmade (a false -Wmaybe-uninitialized).
        const std::vector<PathArg> character{G::characterId};
        switchHair(h, o, fillPath(blower ? "114/model/%d/1-3.png" : "114/model/%d/1-4.png", character));
        call(done);
    });
    tool->addTouchEndedAction([img = data.endedImg, hair, strokeMark, cb = data.endCallBack](ToolLayer* t, Vec2) {
        setPicture(t, img);
        if (SpriteLayer* h = hair.get()) strokeMark(h) = false;
        call(cb);
    });
    if (blower) {
        addEmitter(tool, "particles/blower.plist", "particles/blower-ipad.plist", {18, 214}, +1);
        config_tools::playSoundOnPickup(tool, "sfx/tool/blower.mp3", true);
    } else {
        config_tools::playSoundOnPickup(tool, "sfx/tool/hair.mp3", true);
    }
}

// The tonic water and the ice pack: the first contact ever fades the patch away.
void fadePatch(const ToolBoxData& data, bool flash) {
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    auto bald = weak(data.baldLayer);
    tool->addTouchBeganAction([img = data.beganImg](ToolLayer* t, Vec2) { setPicture(t, img); });
    tool->addTouchMovedAction([bald, flash, effect = data.doneEffect, held = data.beganImg,
                               flashImg = data.animateImg](ToolLayer* t, Vec2) {
        SpriteLayer* b = bald.get();
        if (!b || !contact(t, b, 20) || marks(b).isDrop) return;
        marks(b).isDrop = true;
        playEffect(effect);
        if (flash) {
            // The nozzle flashes; its last step may come after the release (see the tests).
            setPicture(t, flashImg);
            Weak<ToolLayer> self(t);
            delayed(t, 0.2f, [self, held] { setPicture(self.get(), held); });
        }
        engine::Node* picture = pictureOf(b);
        picture->setOpacity(255);
        picture->runAction(engine::sequence(engine::FadeOut::create(2.0f),
                                            engine::CallFunc::create([bald] { setVisible(bald.get(), false); })));
    });
    tool->addTouchEndedAction([img = data.endedImg, cb = data.endCallBack](ToolLayer* t, Vec2) {
        setPicture(t, img);
        call(cb);
    });
}

}  // namespace

void performBlower(const ToolBoxData& data) { hairTreatment(data, HairTool::Blower); }

void performComb(const ToolBoxData& data) { hairTreatment(data, HairTool::Comb); }

void performTonicWater(const ToolBoxData& data) { fadePatch(data, true); }

void performIcePacks(const ToolBoxData& data) { fadePatch(data, false); }

void performShampoo(const ToolBoxData& data) {
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    auto shampoo = weak(data.shampooLayer);
    tool->addTouchBeganAction([img = data.beganImg, effect = data.beganEffect](ToolLayer* t, Vec2) {
        setPicture(t, img);
        playEffect(effect);
    });
    tool->addTouchMovedAction([shampoo](ToolLayer* t, Vec2) {
        SpriteLayer* s = shampoo.get();
        if (!s || !contact(t, s, 20)) return;
        Marks& m = marks(s);
        if (m.isDrop || m.isDone) return;
        m.isDrop = true;
        engine::Node* picture = pictureOf(s);
        picture->setOpacity(0);
        s->setVisible(true);
        picture->runAction(engine::FadeIn::create(2.0f));
    });
    tool->addTouchEndedAction([shampoo, img = data.endedImg, cb = data.endCallBack](ToolLayer* t, Vec2) {
        if (SpriteLayer* s = shampoo.get()) marks(s).isDrop = false;
        setPicture(t, img);
        call(cb);
    });
}

void performNoseBlackhead(const ToolBoxData& data) {
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    auto blackheads = weak(data.noseBlackheadLayer);
    auto strip = weak(data.noseBlackheadAnimateLayer);
    tool->addTouchBeganAction([cb = data.beganCallBack, effect = data.beganEffect](ToolLayer*, Vec2) {
        call(cb);
        playEffect(effect);
    });
    tool->addTouchMovedAction([blackheads, strip, effect = data.doneEffect, cb = data.endCallBack](ToolLayer* t,
                                                                                                    Vec2 p) {
        engine::Node* b = blackheads.get();
        if (!b || !contact(t, b, 20) || marks(b).isDrop) return;
        marks(b).isDrop = true;
        playEffect(effect);
        freeze(t, true);
        SpriteLayer* s = strip.get();
        setVisible(s, true);
        b->setVisible(false);
        if (!s) return;
        delayed(s, 2.0f, [strip] {
            SpriteLayer* layer = strip.get();
            if (!layer) return;
            loadSheet(marks(layer).loadFrame, "116/spa/noseBlackheadAnimate/nose.plist",
                      "116/spa/noseBlackheadAnimate/nose.png");
            runFrames(layer, frameNames("nose%d.png", 1, 6), 0.2f);
        });
        // The strip peels off in six frames of 0.2 s after the 2 s; then the tool comes back.
        Weak<ToolLayer> self(t);
        delayed(s, 3.2f, [strip, self, p, cb] {
            setVisible(strip.get(), false);
            if (ToolLayer* back = self.get()) tool_hold::release(back, p);
            call(cb);
        });
    });
    // The release itself does nothing: the strip's end calls endCallBack.
}

void performBathCap(const ToolBoxData& data) {
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    auto cap = weak(data.bathCapLayer);
    auto nits = weak(data.liceEggLayer);
    auto parent = weak(data.parenLayer);
    tool->addTouchMovedAction([cap, nits, parent, effect = data.doneEffect, ointment = data.ointmentData,
                               lice = data.liceData](ToolLayer* t, Vec2 p) {
        engine::Node* c = cap.get();
        if (!c || !contact(t, c, 20) || marks(c).isDrop) return;
        c->setVisible(true);
        marks(c).isDrop = true;
        t->setVisible(false);
        t->moveOnTouch = false;
        if (!marks(c).clock) {
            marks(c).clock = true;
            auto dial = engine::Sprite::create("114/spa/clock1.png");
            auto hand = engine::Sprite::create("114/spa/clock2.png");
            hand->setAnchorPoint({0, 1});
            dial->setPosition(200, 300);
            hand->setPosition(200, 300);
            c->addChild(dial, c->getLocalZOrder() + 1, 998);
            c->addChild(hand, c->getLocalZOrder() + 2, 999);
        }
        delayed(c, 1.0f, [cap] {
            if (engine::Node* c2 = cap.get())
                if (engine::Node* hand = c2->getChildByTag(999)) hand->runAction(engine::RotateBy::create(4.0f, 360));
        });
        // The cap comes off 5.5 s after it went on, taking the nits and the caught lice along.
        Weak<ToolLayer> self(t);
        delayed(t, 5.5f, [self, cap, nits, parent, effect, ointment, lice, p] {
            if (engine::Node* c2 = cap.get()) marks(c2).isDrop = false;
            playEffect(effect);
            if (ToolLayer* back = self.get()) {
                Ptr<ToolLayer> hold(back);
                back->setScale(1.0f);
                back->setVisible(true);
                back->moveOnTouch = true;
                if (auto release = back->onTouchEnded) release(p);
            }
            setVisible(cap.get(), false);
            setVisible(nits.get(), false);
            for (const auto* group : {&ointment, &lice})
                for (auto& sprite : groupSprites(*group, parent.get()))
                    if (const Marks* m = findMarks(sprite.get()); m && m->isCatch) sprite->setVisible(false);
        });
    });
    tool->addTouchEndedAction([cb = data.endCallBack](ToolLayer*, Vec2) { call(cb); });
}

}  // namespace game::ToolBox
