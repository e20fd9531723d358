/*
 * Builds tool behaviour from closures appended to a ToolLayer's began, moved and ended chains.
 * State that must last from pick-up to release sits on the tool, like the scribble painter, or in
 * a shared_ptr captured by one registration's closures, like the timer and sound handles. Scratch
 * layers given directly and particle emitters are held weakly and looked up again at each use,
 * while brushes and one-by-one targets are held by strong pointers. The last functions drive a
 * progress bar or a sprite layer through engine actions and delayed calls.
 */
#include "game/tools/config_tools.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/render/ParticleSystem.h"
#include "game/tools/Marks.h"

namespace game::config_tools {

void performScratch(ToolLayer* tool, const Ptr<ScratchLayer>& scratch, bool scratchOutOrNot,
                    const Ptr<engine::Node>& brushSprite, std::function<void(float)> percentageCallback,
                    std::optional<float> scratchOpacity, std::function<bool()> isValidCallBack) {
    // The layer lives in the model that also holds the tool's scene; the actions hold it
    // weakly so a model torn down first leaves them harmless.
    Weak<ScratchLayer> weakLayer(scratch.get());
    performScratch(tool, [weakLayer] { return weakLayer.get(); }, scratchOutOrNot, brushSprite,
                   std::move(percentageCallback), scratchOpacity, std::move(isValidCallBack));
}

void performScratch(ToolLayer* tool, std::function<ScratchLayer*()> target, bool scratchOutOrNot,
                    const Ptr<engine::Node>& brushSprite, std::function<void(float)> percentageCallback,
                    std::optional<float> scratchOpacity, std::function<bool()> isValidCallBack) {
    // The opacity ends up on the brush sprite as a byte: a given 0.5 becomes lround(127.5) = 128.
    const float opacity = scratchOpacity.value_or(scratchOutOrNot ? 0.9f : 1.0f);
    const host::ScribbleBrushType type = scratchOutOrNot ? host::eScribbleBrushTypeEaser : host::eScribbleBrushTypeBrush;
    // Only painting in below full opacity blends: erasing at 0.9 and painting at 1.0 both give
    // false, painting at 0.5 gives true.
    const bool blending = !scratchOutOrNot && opacity < 1.0f;

    tool->addTouchBeganAction([brushSprite, opacity, blending, target](ToolLayer* t, Vec2) {
        if (!t->scribblePainter) t->scribblePainter = host::Scribble::create(brushSprite);
        if (brushSprite) brushSprite->setOpacity(static_cast<std::uint8_t>(std::lround(255 * opacity)));
        ScratchLayer* l = target();
        // The canvas is saved at pick-up, before any move of this stroke has changed it.
        if (blending && l && l->renderTexture) t->scribblePainter->saveCanvasTexture(l->renderTexture.get());
    });
    tool->addTouchMovedAction([type, blending, target, isValidCallBack](ToolLayer* t, Vec2) {
        // A refused move paints nothing but does not end the stroke; the next move asks again.
        if (isValidCallBack && !isValidCallBack()) return;
        ScratchLayer* l = target();
        // A move that reaches a tool dropped from code, before any pick-up, has no painter.
        if (!t->scribblePainter || !l || !l->scratchSprite || !l->renderTexture || !t->toolPoint) return;
        // Set before each paint because the painter belongs to the tool, where another scratch
        // behaviour may have chosen a different type.
        t->scribblePainter->setBrushType(type, blending);
        t->scribblePainter->paint(l->scratchSprite.get(), l->renderTexture.get(), *t->toolPoint);
    });
    // The share is reported once per release, not during moves. The painter is dropped even when
    // the target is null, so the next pick-up makes a new one.
    tool->addTouchEndedAction([target, percentageCallback](ToolLayer* t, Vec2) {
        t->scribblePainter.reset();
        ScratchLayer* l = target();
        if (percentageCallback && l) percentageCallback(l->getPercentageTransparent(0.1f));
    });
}

// The emitter is created once, stopped, and then reused: each pick-up restarts it and each release
// stops it.
void withParticleAnimation(ToolLayer* tool, const std::string& particlePlist, const ParticleOptions& options) {
    auto emitter = engine::ParticleSystem::create(particlePlist);
    emitter->setPositionType(engine::ParticlePositionType::Free);
    emitter->stopSystem();
    // Read once at registration, so a later change of toolPointLocal does not move the emission
    // point.
    const Vec2 position = options.particlePosition.value_or(tool->toolPointLocal);
    Weak<engine::Node> layer(options.particleLayer.get());
    if (options.particleLayer) {
        options.particleLayer->addChild(emitter, options.particleZ);
    } else {
        // A child of the tool travels with it and is placed once; an emitter in another layer has
        // to be placed again on every move.
        emitter->setPosition(position);
        tool->addChild(emitter, options.particleZ);
    }
    Weak<engine::ParticleSystem> weakEmitter(emitter.get());
    // Goes through world space because tool and layer have separate transforms. With plain
    // offsets, a tool at (100, 50), a layer at (30, 0) and position (10, 5) give world (110, 55)
    // and layer point (80, 55).
    auto placeOverTool = [weakEmitter, layer, position](ToolLayer* t) {
        engine::ParticleSystem* e = weakEmitter.get();
        engine::Node* l = layer.get();
        if (e && l) e->setPosition(l->convertToNodeSpace(t->convertToWorldSpace(position)));
    };
    const bool inLayer = static_cast<bool>(options.particleLayer);
    const float repeat = options.repeatTime.value_or(0);
    const bool sound = options.sound;
    // Each registration keeps its own restart timer, so a second one cannot orphan the first.
    auto timer = std::make_shared<std::optional<engine::TimerId>>();

    tool->addTouchBeganAction([=](ToolLayer* t, Vec2) {
        if (inLayer) placeOverTool(t);
        if (repeat > 0) {
            // A second pick-up without a release between them would otherwise leave the earlier
            // timer running with its id lost.
            if (*timer) t->unschedule(**timer);
            *timer = t->schedule([weakEmitter, sound](float) {
                if (auto* e = weakEmitter.get()) e->resetSystem();
                if (sound) engine::Audio::instance().playEffect("sfx/tool/hair.mp3", false);
            }, repeat);
            t->resetEmitterActionHandle = *timer;
        }
        // Starts the particles at once, whatever the repeat time. The sound is played only by the
        // timer, so `sound` has no effect without a positive repeatTime.
        if (auto* e = weakEmitter.get()) e->resetSystem();
    });
    tool->addTouchEndedAction([weakEmitter, timer](ToolLayer* t, Vec2) {
        if (auto* e = weakEmitter.get()) e->stopSystem();
        if (*timer) {
            t->unschedule(**timer);
            // The tool's copy is cleared only if it is still this registration's timer; another
            // registration may have stored its own there.
            if (t->resetEmitterActionHandle == *timer) t->resetEmitterActionHandle.reset();
            timer->reset();
        }
    });
    if (inLayer) tool->addTouchMovedAction([placeOverTool](ToolLayer* t, Vec2) { placeOverTool(t); });
}

void playSoundOnPickup(ToolLayer* tool, const std::string& sound, bool isLoop) {
    auto handle = std::make_shared<std::optional<unsigned>>();
    tool->addTouchBeganAction([sound, isLoop, handle](ToolLayer* t, Vec2) {
        // A pick-up whose release never came must not leave its loop playing.
        if (*handle) engine::Audio::instance().stopEffect(**handle);
        *handle = engine::Audio::instance().playEffect(sound, isLoop);
        t->soundOnPickupHandle = *handle;
    });
    tool->addTouchEndedAction([handle](ToolLayer* t, Vec2) {
        if (!*handle) return;
        engine::Audio::instance().stopEffect(**handle);
        // The same ownership check as for the particle timer: a handle stored by another sound on
        // this tool stays.
        if (t->soundOnPickupHandle == *handle) t->soundOnPickupHandle.reset();
        handle->reset();
    });
}

// The targets are looked up once, here, so the group's sprites must already exist under parent;
// ones made later are not seen. Indexes count places in that list: if sprite 2 of 3 is missing,
// sprite 3 is reported as 2.
void performOneByOneDrop(ToolLayer* tool, engine::Node* parent, const DropGroup& group, const DropCallbacks& cb) {
    auto targets = config_model::getOneByOneLayers(group, parent);
    tool->addTouchBeganAction([cb](ToolLayer* t, Vec2) {
        if (cb.touchBeganCallBack) cb.touchBeganCallBack(t);
    });
    tool->addTouchMovedAction([cb, targets](ToolLayer* t, Vec2 p) {
        if (!t->toolPoint) return;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            engine::Node* sprite = targets[i].get();
            const engine::Size s = sprite->getContentSize();
            const Vec2 local = sprite->convertToNodeSpace(*t->toolPoint);
            // The touch area is the sprite's box in its own space, widened by 20 on each side: a
            // 30 x 10 sprite is hit for x from -20 to 50 and y from -20 to 30.
            const engine::Rect box{-20, -20, s.width + 40, s.height + 40};
            if (!box.containsPoint(local)) continue;
            // A target already treated ends the search for this move, so those after it in the
            // list are not tested. A fresh hit does not, so one move can treat several overlapping
            // targets.
            if (marks(sprite).isDrop) break;
            // Stopped before the callback, so that an action the callback starts on the sprite
            // survives.
            sprite->stopAllActions();
            if (cb.hitOneCallBack) cb.hitOneCallBack(sprite, static_cast<int>(i) + 1, p, t);
            marks(sprite).isDrop = true;
            const auto hit = std::count_if(targets.begin(), targets.end(), [](const Ptr<engine::Node>& n) {
                const Marks* m = findMarks(n.get());
                return m && m->isDrop;
            });
            // Reached only after a fresh hit, so it fires on the move that marks the last target
            // and not on later touches. An empty group never fires it.
            if (static_cast<std::size_t>(hit) == targets.size() && cb.allHitCallBack) cb.allHitCallBack(t);
        }
    });
    tool->addTouchEndedAction([cb](ToolLayer* t, Vec2) {
        if (cb.touchEndedCallBack) cb.touchEndedCallBack(t);
    });
}

void progressStep(int n, engine::ProgressTimer* bar, std::function<void()> finish) {
    if (n < 0 || n > 100 || !bar) return;
    // The goal is kept in the bar's marks because the shown percentage lags behind while the bar
    // animates. From 30, a step of 20 sets 50 and runs for 2 * 50 / 100 = 1 s from whatever is
    // shown now.
    int& count = marks(bar).progressNum;
    if (n == 0) {
        bar->runAction(engine::ProgressTo::create(0, 0));
        count = 0;
        return;
    }
    // Steps on a full bar are ignored, so `finish` is scheduled once per filling.
    if (count >= 100) return;
    count = std::min(100, count + n);
    bar->runAction(engine::ProgressFromTo::create(2.0f * static_cast<float>(count) / 100.0f, bar->getPercentage(),
                                                  static_cast<float>(count)));
    // The 2 s equal the duration of the last animation, since count is 100 here.
    if (count == 100 && finish) bar->scheduleOnce(finish, 2.0f);
}

namespace {
// Opacity drops to 0 before the layer becomes visible, so the picture does not flash at its old
// opacity.
Ptr<engine::FiniteTimeAction> fadeInSteps(SpriteLayer* layer, float t) {
    Weak<SpriteLayer> weak(layer);
    return engine::sequence(engine::FadeTo::create(0, 0), engine::CallFunc::create([weak] {
                                if (auto* l = weak.get()) l->setVisible(true);
                            }),
                            engine::FadeIn::create(t));
}
}  // namespace

// Hiding is immediate. A layer without a sprite is left as it is when switched on.
void fadeInLayer(bool on, SpriteLayer* layer, float t) {
    if (!layer) return;
    if (!on) {
        layer->setVisible(false);
        return;
    }
    if (engine::Sprite* sprite = layer->getSprite()) sprite->runAction(fadeInSteps(layer, t));
}

void winkLayer(bool on, SpriteLayer* layer, float t) {
    if (!layer) return;
    engine::Sprite* sprite = layer->getSprite();
    // Ends a blink or fade already running on the sprite, whether the layer is being switched on
    // or off.
    if (sprite) sprite->stopAllActions();
    if (!on) {
        layer->setVisible(false);
        return;
    }
    if (!sprite) return;
    sprite->runAction(fadeInSteps(layer, t));
    Weak<engine::Sprite> weakSprite(sprite);
    // The blink waits t seconds for the fade-in, then repeats from full opacity. With t = 1 a
    // cycle lasts 1 + 0.05 + 1 = 2.05 s.
    layer->scheduleOnce([weakSprite, t] {
        if (auto* s = weakSprite.get())
            s->runAction(engine::RepeatForever::create(
                engine::sequence(engine::FadeOut::create(t), engine::DelayTime::create(0.05f), engine::FadeIn::create(t))));
    }, t);
}

}  // namespace game::config_tools
