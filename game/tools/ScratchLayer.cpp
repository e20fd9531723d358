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
    if (!scratchOut || !scratchSprite) {
        renderTexture->clear(0, 0, 0, 0);
        return;
    }
    const engine::Size s = getContentSize();
    scratchSprite->setPosition(s.width / 2, s.height / 2);
    renderTexture->beginWithClear(0, 0, 0, 0);
    renderTexture->visit(scratchSprite.get());
    renderTexture->end();
}

float ScratchLayer::getPercentageTransparent(float threshold) {
    return renderTexture ? renderTexture->getPercentageTransparent(threshold) : 1.0f;
}

}  // namespace game
