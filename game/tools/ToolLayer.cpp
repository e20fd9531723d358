/*
 * Builds a tool from a picture and options, then carries it through pick-up, drag and release.
 * Each touch phase first refreshes toolPoint and then walks that phase's chain, so attached
 * actions see the current working point. Pick-up stores the z order in savedZ_ and release puts it
 * back.
 */
#include "game/tools/ToolLayer.h"

#include <cmath>
#include <numbers>

#include "engine/actions/Actions.h"

namespace game {

ToolLayer::ToolLayer() {
    enableOnTouchAnimation = false;
    enableAutoState = false;
    dimOnPress = false;
}

Ptr<ToolLayer> ToolLayer::create(const SpriteSource& sprite, const ToolOptions& options) {
    auto tool = Ptr<ToolLayer>(new ToolLayer());
    tool->setStateSprite(sprite, "normal");
    tool->setState("normal");
    engine::Size s = tool->getContentSize();
    tool->toolPointLocal = {s.width / 2, s.height / 2};

    if (options.canPickUp) tool->canPickUp = *options.canPickUp;
    if (options.toolPointLocal) tool->toolPointLocal = *options.toolPointLocal;
    if (options.touchSound) tool->touchSound = *options.touchSound;
    if (options.scaleOnPickUp) tool->scaleOnPickUp = *options.scaleOnPickUp;
    if (options.rotateOnPickUp) tool->rotateOnPickUp = *options.rotateOnPickUp;
    if (options.spriteStateOnPickUp) tool->spriteStateOnPickUp = *options.spriteStateOnPickUp;
    if (options.moreTouchSpace) tool->moreTouchSpace = *options.moreTouchSpace;
    // Runs before canPickUp is read, so it may still switch pick-up off; with pick-up on,
    // moveOnTouch and restoreOnTouchEnded become true whatever it set.
    if (options.configure) options.configure(*tool);

    if (tool->canPickUp) {
        tool->moveOnTouch = true;
        tool->restoreOnTouchEnded = true;
    }
    return tool;
}

ToolShadowHost* ToolLayer::benchShadowHost() const { return dynamic_cast<ToolShadowHost*>(benchParent.get()); }

void ToolLayer::updateToolPoint(Vec2 w) {
    // Turns both the touched spot and the tool's own point by the full pick-up angle, even while
    // the turn is still animating, and scales their distance. Without rotation at scale 1, a touch
    // at local (10, 10) and a tool point of (40, 30) give offset (-30, -20), so toolPoint is w +
    // (30, 20).
    const float theta = -rotateOnPickUp * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(theta), s = std::sin(theta);
    const Vec2 p = convertToNodeSpace(w);
    const Vec2 l{p.x * c - p.y * s, p.x * s + p.y * c};
    const Vec2 t{toolPointLocal.x * c - toolPointLocal.y * s, toolPointLocal.x * s + toolPointLocal.y * c};
    const Vec2 offset{(l.x - t.x) * getScaleX(), (l.y - t.y) * getScaleY()};
    toolPoint = Vec2{w.x - offset.x, w.y - offset.y};
}

void ToolLayer::runChain(const std::vector<ToolAction>& chain, Vec2 p) {
    // Indexed, so an action appended meanwhile does not invalidate the walk.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        // Copied because an action that appends to this chain may move the vector's storage while
        // it is running.
        ToolAction action = chain[i];
        if (action) action(this, p);
    }
}

bool ToolLayer::touchBegan(Vec2 p) {
    // Keeps the tool alive to the end of the method, even if an action drops its last other owner.
    Ptr<ToolLayer> hold(this);
    if (auto* bench = benchShadowHost()) bench->toggleToolShadow(getTag(), false);
    if (spriteStateOnPickUp) setState(*spriteStateOnPickUp);
    // Set at once, not animated, because updateToolPoint multiplies by the current scale.
    if (scaleOnPickUp != 1.0f) setScale(scaleOnPickUp);
    savedZ_ = getLocalZOrder();
    setLocalZOrder(TOOL_MAX_ZORDER);
    const bool answer = ButtonLayer::touchBegan(p);
    updateToolPoint(p);
    runChain(began_, p);
    // Comes after the chain, so a began action can still set rotateLock and prevent the turn.
    if (rotateOnPickUp != 0 && !rotateLock) runAction(engine::RotateTo::create(pickUpAnimationDuraton, rotateOnPickUp));
    return answer;
}

void ToolLayer::touchMoved(Vec2 p) {
    Ptr<ToolLayer> hold(this);
    updateToolPoint(p);
    runChain(moved_, p);
    ButtonLayer::touchMoved(p);
}

void ToolLayer::touchEnded(Vec2 p) {
    Ptr<ToolLayer> hold(this);
    if (spriteStateOnPickUp) setState("normal");
    if (scaleOnPickUp != 1.0f || (rotateOnPickUp != 0 && !rotateLock))
        runAction(engine::spawn(engine::ScaleTo::create(pickUpAnimationDuraton, 1.0f),
                                engine::RotateTo::create(pickUpAnimationDuraton, 0.0f)));
    if (auto* bench = benchShadowHost()) bench->toggleToolShadow(getTag(), true);
    // Empty if the tool was never picked up, as when release ends a touch that had not begun.
    // Restoring before the chain lets an ended action set a z that stays.
    if (savedZ_) setLocalZOrder(*savedZ_);
    updateToolPoint(p);
    runChain(ended_, p);
    ButtonLayer::touchEnded(p);
}

}  // namespace game
