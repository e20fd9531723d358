#include "game/tools/ScratchLayer.h"

#include <cmath>

#include "game/base/Globals.h"

namespace game {

ScratchLayer::ScratchLayer() {
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    // In the hook slots, so that a builder can wrap them with steps of its own.
    onEnter = [this] { applog("register scratch tick callback for layer tag %d", getTag()); };
    onExit = [this] { applog("unregister scratch tick callback for layer tag %d", getTag()); };
}

Ptr<ScratchLayer> ScratchLayer::create() { return Ptr<ScratchLayer>(new ScratchLayer()); }

void ScratchLayer::setupScratch() {
    if (!scratchSprite) return;
    const engine::Size s = scratchSprite->getContentSize();
    setContentSize(s);
    if (renderTexture) return;
    renderTexture = host::EnhancedRenderTexture::create(static_cast<int>(std::lround(s.width)),
                                                        static_cast<int>(std::lround(s.height)));
    renderTexture->setPosition(s.width / 2, s.height / 2);
    addChild(renderTexture, 0);
}

void ScratchLayer::reset() {
    if (!renderTexture) return;
    resetPending_ = false;
    if (!scratchOut) {
        renderTexture->clear(0, 0, 0, 0);
        return;
    }
    if (!scratchSprite) {
        // Clearing would report the layer scrubbed clean; draw the picture once it is back.
        resetPending_ = true;
        return;
    }
    const engine::Size s = getContentSize();
    scratchSprite->setPosition(s.width / 2, s.height / 2);
    renderTexture->beginWithClear(0, 0, 0, 0);
    renderTexture->visit(scratchSprite.get());
    renderTexture->end();
}

void ScratchLayer::didEnter() {
    Layer::didEnter();  // the enter hook, where a builder gives the picture back
    if (resetPending_ && scratchSprite) reset();
}

float ScratchLayer::getPercentageTransparent(float threshold) {
    return renderTexture ? renderTexture->getPercentageTransparent(threshold) : 1.0f;
}

}  // namespace game
