// The scratch routines: strokes erase scratch layers or paint them in; completion is judged
// at every release from the cleared share.
#include "engine/actions/Actions.h"
#include "game/base/Globals.h"
#include "game/tools/Marks.h"
#include "game/tools/ToolBox.h"
#include "game/tools/ToolBoxSupport.h"
#include "game/tools/config_tools.h"

namespace game::ToolBox {

using namespace support;

namespace {

constexpr float kOpacity = 0.9f;
constexpr float kDone = 0.9f;

// Erases (or paints in) `layer` with the record's brush; `done` runs at releases that find the
// layer at least 90 % transparent.
void scratch(ToolLayer* tool, const Ptr<ScratchLayer>& layer, bool erase, const Ptr<engine::Node>& brush,
             std::function<void()> done = {}, std::function<bool()> isValid = {}) {
    config_tools::performScratch(
        tool, layer, erase, brush,
        [done](float p) {
            applog("%.2f transparent of mask layer", p);
            if (p >= kDone && done) done();
        },
        kOpacity, std::move(isValid));
}

// The rinse is over: the drip animation plays on the overlay and, 0.45 s later, the drops
// come back whole.
void showerDone(const std::optional<std::string>& doneEffect, const Weak<ScratchLayer>& water,
                const Weak<SpriteLayer>& waterAnimate) {
    playEffect(doneEffect);
    SpriteLayer* overlay = waterAnimate.get();
    if (!overlay) return;
    // A reveal still pending from an earlier completion gives way to this one.
    overlay->stopAllActions();
    overlay->setVisible(true);
    loadSheet(marks(overlay).loadFrame, "116/spa/water.plist", "116/spa/water.png");
    runFrames(overlay, frameNames("water%d.png", 1, 9), 0.05f);
    delayed(overlay, 0.45f, [water, waterAnimate] {
        if (ScratchLayer* w = water.get()) {
            w->setVisible(true);
            w->reset();
        }
        setVisible(waterAnimate.get(), false);
    });
}

}  // namespace

void performShower(const ToolBoxData& data) {
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    auto water = weak(data.waterLayer);
    auto waterAnimate = weak(data.waterAnimateLayer);
    tool->addTouchBeganAction([img = data.beganImg, cb = data.beganCallBack, water](ToolLayer* t, Vec2) {
        setPicture(t, img);
        call(cb);
        setVisible(water.get(), false);
    });
    tool->addTouchEndedAction([img = data.endedImg, cb = data.endCallBack](ToolLayer* t, Vec2) {
        setPicture(t, img);
        call(cb);
    });
    scratch(tool, data.soapLayer, true, data.brush,
            [effect = data.doneEffect, water, waterAnimate] { showerDone(effect, water, waterAnimate); });
    addEmitter(tool, "particles/shower.plist", "particles/shower-ipad.plist", {79, 949}, -1);
    config_tools::playSoundOnPickup(tool, "sfx/tool/power.mp3", true);
}

void performTowel(const ToolBoxData& data) {
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    tool->addTouchBeganAction([img = data.beganImg, cb = data.beganCallBack](ToolLayer* t, Vec2) {
        setPicture(t, img);
        call(cb);
    });
    tool->addTouchEndedAction([img = data.endedImg, cb = data.endCallBack](ToolLayer* t, Vec2) {
        setPicture(t, img);
        call(cb);
    });
    scratch(tool, data.waterLayer, true, data.brush, [effect = data.doneEffect] { playEffect(effect); });
}

void performBlackEye(const ToolBoxData& data) {
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    tool->addTouchBeganAction([effect = data.beganEffect, cb = data.beganCallBack](ToolLayer*, Vec2) {
        playEffect(effect);
        call(cb);
    });
    tool->addTouchEndedAction([cb = data.endCallBack](ToolLayer*, Vec2) { call(cb); });
    Weak<ToolLayer> self(tool);
    // The first circle, once measured cleared, counts for good; the second is measured after it
    // at the same release, so both cleared in one stroke complete at once.
    config_tools::performScratch(
        tool, data.blackEyeLayer1, true, data.brush,
        [self](float p) {
            applog("%.2f transparent of mask layer1", p);
            if (p >= kDone)
                if (ToolLayer* t = self.get()) marks(t).finsh1 = true;
        },
        kOpacity);
    config_tools::performScratch(
        tool, data.blackEyeLayer2, true, data.brush,
        [self, effect = data.doneEffect](float p) {
            applog("%.2f transparent of mask layer2", p);
            ToolLayer* t = self.get();
            if (p >= kDone && t && marks(t).finsh1) playEffect(effect);
        },
        kOpacity);
}

void performSpeck(const ToolBoxData& data) {
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    tool->addTouchBeganAction(
        [img = data.beganImg, cb = data.beganCallBack, effect = data.beganEffect](ToolLayer* t, Vec2) {
            setPicture(t, img);
            call(cb);
            playEffect(effect);
        });
    tool->addTouchEndedAction([img = data.endedImg, cb = data.endCallBack](ToolLayer* t, Vec2) {
        setPicture(t, img);
        call(cb);
    });
    scratch(tool, data.speckLayer, true, data.brush);
    addEmitter(tool, "particles/smoke.plist", "particles/smoke-ipad.plist", {-30, 230}, -1, 1.2f);
}

void performSoapForDirt(const ToolBoxData& data) {
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    tool->addTouchBeganAction([effect = data.beganEffect, cb = data.beganCallBack](ToolLayer*, Vec2) {
        playEffect(effect);
        call(cb);
    });
    tool->addTouchEndedAction([cb = data.endCallBack](ToolLayer*, Vec2) { call(cb); });
    // One stroke, one painter: the dirt goes and bubbles come in at the same point.
    scratch(tool, data.dirtLayer, true, data.brush);
    scratch(tool, data.soapLayer, false, data.brush);
}

void performSoap(const ToolBoxData& data) {
    checkRecord(data);
    ToolLayer* tool = data.tool.get();
    auto shampoo = weak(data.shampooLayer);
    auto shampooShows = [shampoo] {
        SpriteLayer* s = shampoo.get();
        return s && s->isVisible();
    };
    tool->addTouchBeganAction([effect = data.beganEffect, shampooShows](ToolLayer*, Vec2) {
        if (shampooShows()) playEffect(effect);
    });
    tool->addTouchMovedAction([shampoo](ToolLayer* t, Vec2) {
        SpriteLayer* s = shampoo.get();
        if (!s || !contact(t, s, 20) || marks(s).isDrop2) return;
        marks(s).isDrop2 = true;
        // The lather takes the shampoo away: its picture fades out, then the layer hides.
        engine::Node* picture = pictureOf(s);
        picture->setOpacity(255);
        picture->runAction(engine::sequence(engine::FadeOut::create(2.5f), engine::CallFunc::create([shampoo] {
                                                setVisible(shampoo.get(), false);
                                            })));
    });
    tool->addTouchEndedAction([shampoo, cb = data.endCallBack](ToolLayer*, Vec2) {
        if (SpriteLayer* s = shampoo.get()) marks(s).isDrop2 = false;
        call(cb);
    });
    // Bubbles only while there is shampoo to lather.
    scratch(tool, data.soapLayer, false, data.brush, {}, shampooShows);
}

}  // namespace game::ToolBox
