#include "game/stages/SpaRoutines.h"

#include "engine/actions/Actions.h"
#include "host/Scribble.h"

namespace game::spa_routines {

using namespace engine;

void winkEyes(BlinkLoop& loop, bool enabled) {
    SpriteLayer* layer = loop.layer.get();
    if (!layer) return;
    // Stopping first keeps one handle for one loop; a second loop could never be stopped.
    if (loop.winkingAction) layer->stopAction(loop.winkingAction);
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
    ActionList steps{show(p.open), DelayTime::create(kBlinkOpenTime)};
    if (p.half) {
        steps.push_back(show(*p.half));
        steps.push_back(DelayTime::create(p.halfTime));
    }
    steps.push_back(show(p.shut));
    steps.push_back(DelayTime::create(p.shutTime));
    loop.winkingAction = layer->runAction(RepeatForever::create(Sequence::create(std::move(steps))));
}

void eraserStamp(ScratchLayer* overlay, const std::string& picture, float scale, Vec2 at) {
    if (!overlay || !overlay->scratchSprite || !overlay->renderTexture) return;
    auto stamp = Sprite::create(picture);
    stamp->setScale(scale);
    auto painter = host::Scribble::create(stamp);
    painter->setBrushType(host::eScribbleBrushTypeEaser);
    painter->setBlendFunc({host::BlendFactor::Zero, host::BlendFactor::Zero});
    painter->paint(overlay->scratchSprite.get(), overlay->renderTexture.get(), at);
}

void touchLockout(Layer* root, float seconds) {
    root->onTouch = [](TouchEventType, Vec2) { return false; };
    Weak<Layer> weak(root);
    root->scheduleOnce([weak] {
        if (Layer* l = weak.get()) l->restoreOnTouch();
    }, seconds);
}

}  // namespace game::spa_routines
