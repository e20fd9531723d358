/*
 * Turns touches into clicks. A press records the tree root it began in, plays a sound and starts
 * the bounce; the click then comes at the end of the bounce, at once when the bounce is off, or at
 * release when doClickHandlerOnTouchEnded is set. Each of these ways goes through click(), which
 * drops a click whose scene is leaving or has changed. Apart from touches, setState shows one
 * state picture at a time and gives the button that picture's size.
 */
#include "game/framework/ButtonLayer.h"

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "host/Utils.h"

namespace game {

ButtonLayer::ButtonLayer() : defaultTouchSound(classDefaultTouchSound_) {}

Ptr<ButtonLayer> ButtonLayer::create(const SpriteSource& normal, const SpriteSource& selected) {
    auto button = Ptr<ButtonLayer>(new ButtonLayer());
    if (!normal.empty()) button->setStateSprite(normal, "normal");
    if (!selected.empty()) button->setStateSprite(selected, "selected");
    button->setState("normal");
    return button;
}

engine::Sprite* ButtonLayer::stateSprite(const ButtonState& state) const {
    auto it = stateSprites_.find(state);
    return it == stateSprites_.end() ? nullptr : it->second.get();
}

// The new picture is centred on the normal one; without a normal picture, an 80 x 60 one sits at
// (40, 30). A replaced picture hands on its z order and visibility, while a state's first picture
// starts hidden unless the state is "normal".
void ButtonLayer::setStateSprite(const SpriteSource& source, const ButtonState& state) {
    Ptr<engine::Sprite> sprite = source.load();
    if (!sprite) return;
    engine::Sprite* normal = normalSprite();
    engine::Size size = sprite->getContentSize();
    Vec2 position = normal ? normal->getPosition() : Vec2{size.width / 2, size.height / 2};
    engine::Sprite* old = stateSprite(state);
    int z = old ? old->getLocalZOrder() : 0;
    bool visible = old ? old->isVisible() : state == "normal";
    sprite->setPosition(position);
    sprite->setVisible(visible);
    if (state == "normal") {
        setSprite(sprite);
        sprite->setLocalZOrder(z);
    } else {
        if (old) removeChild(old, true);
        addChild(sprite, z);
    }
    stateSprites_[state] = sprite;
    states_.insert(state);
}

void ButtonLayer::setState(const ButtonState& state) {
    engine::Sprite* shown = stateSprite(state);
    // A state without a picture must leave here, before the loop below hides all the others.
    if (!shown) return;
    for (auto& [name, sprite] : stateSprites_) sprite->setVisible(name == state);
    engine::Size size = shown->getContentSize();
    setContentSize(size);
    shown->setPosition(size.width / 2, size.height / 2);
}

void ButtonLayer::click() {
    // A click that comes after its scene asked to be replaced (the bounce ends late) must not
    // start another change or act on a scene that is going. Nor may one whose button moved on
    // meanwhile, with a model the next scene took over: that scene never saw the touch.
    if (engine::Director::instance().isLeaving(this)) return;
    // With no touch recorded yet the click goes through; a recorded scene that has died gives null
    // here, which matches no root.
    if (touchScene_ && touchScene_->get() != treeRootOf(this)) return;
    if (auto handler = clickHandler) handler(this);
}

void ButtonLayer::onTouchAnimation() {
    const bool clickNow = clickHandler && !doClickHandlerOnTouchEnded;
    // A press during the bounce clicks at once and starts no second bounce, which would take the
    // passing scale as its base: begun at the 1.2 peak of a button of scale 1, it would end at
    // 1.2.
    if (touchAnimating_) {
        if (clickNow) click();
        return;
    }
    touchAnimating_ = true;
    const float s = getScale();
    runAction(engine::sequence(engine::ScaleTo::create(0.1f, 1.2f * s), engine::ScaleTo::create(0.1f, s),
                               engine::CallFunc::create([this, clickNow] {
                                   if (clickNow) click();
                               }),
                               engine::CallFunc::create([this] { touchAnimating_ = false; })));
}

bool ButtonLayer::touchBegan(Vec2 p) {
    // A click handler run below may drop the last owner of the button, so it is held until the
    // base class has answered.
    Ptr<ButtonLayer> hold(this);
    touchScene_ = Weak<engine::Node>(treeRootOf(this));
    if (const auto& sound = touchSound ? touchSound : defaultTouchSound)
        engine::Audio::instance().playEffect(*sound, false);
    if (enableAutoState) setState("selected");
    if (enableOnTouchAnimation) onTouchAnimation();
    else if (clickHandler && !doClickHandlerOnTouchEnded) click();
    if (dimOnPress) host::Utils::sharedUtils()->setColorDim(this, true);
    return SpriteLayer::touchBegan(p);
}

void ButtonLayer::touchEnded(Vec2 p) {
    Ptr<ButtonLayer> hold(this);
    if (enableAutoState) setState("normal");
    if (minClickInterval > 0) {
        isTouchEnabled = false;
        scheduleOnce([this] { isTouchEnabled = true; }, minClickInterval);
    }
    if (dimOnPress) host::Utils::sharedUtils()->setColorDim(this, false);
    if (doClickHandlerOnTouchEnded && clickHandler) click();
    SpriteLayer::touchEnded(p);
}

}  // namespace game
