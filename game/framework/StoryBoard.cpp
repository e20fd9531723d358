/*
 * Builds a board from a dark backdrop and a picture card with a close button, and slides the card
 * across the canvas. create leaves the board invisible with the card off the right edge; show
 * starts the sound, the slide and a timer that calls hide. The close button calls hide as well and
 * also stops the sound. Start point and slide length both derive from the canvas and card widths,
 * so a slide in ends at the middle.
 */
#include "game/framework/StoryBoard.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Easing.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/render/ColorLayer.h"
#include "game/framework/ButtonLayer.h"
#include "game/framework/LayoutRecord.h"
#include "game/base/Globals.h"

namespace game {

namespace {

constexpr std::uint8_t kBackdropOpacity = 153;  // 60 % black
constexpr int kBackdropZ = -100;
constexpr float kSlideInSeconds = 2.0f;
constexpr float kSlideOutSeconds = 1.5f;
constexpr float kElasticPeriod = 0.3f;
// Counted from the start of the slide-in, so the card rests for about 6 - 2 = 4 seconds.
constexpr float kShownSeconds = 6.0f;
// The board goes invisible before the slide-out ends: its last half second is not seen.
constexpr float kHideAfterSeconds = 1.0f;

}  // namespace

StoryBoard::StoryBoard() {
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
}

Ptr<StoryBoard> StoryBoard::create(const StoryData& data) {
    Ptr<StoryBoard> board(new StoryBoard());
    board->canvas_ = G::canvasSize.value_or(engine::Director::instance().getWinSize());
    const float W = board->canvas_.width, H = board->canvas_.height;

    auto card = SpriteLayer::create(data.storyImage);
    board->storyLayer_ = card;
    // offScreen reads canvas_ and storyLayer_, so both must be set before this call.
    card->setPosition(board->offScreen());
    if (data.storyScale) card->setScale(*data.storyScale);

    auto dark = engine::ColorLayer::create({0, 0, 0, kBackdropOpacity}, W, H);
    // Placed by its middle, so it covers the canvas.
    dark->ignoreAnchorPointForPosition(false);
    dark->setAnchorPoint({0.5f, 0.5f});
    dark->setPosition(W / 2, H / 2);
    board->darkLayer_ = dark;
    board->addChild(dark, kBackdropZ);

    board->addChild(card, 0);
    board->addToTouchResponders(card.get());
    board->setPosition(W / 2, H / 2);

    LayoutRecord close;
    close.cls = LayoutClass::ButtonLayer;
    close.image = "story/1.png";
    close.x = data.storyClosePos.x;
    close.y = data.storyClosePos.y;
    close.z = 10;
    close.tag = kCloseButtonTag;
    close.touch = 1;
    // The board owns the card and the card owns the button, so a strong pointer in the button's
    // handler would close an ownership cycle.
    Weak<StoryBoard> weak(board);
    close.attributes = attributesOf<ButtonLayer>([weak](ButtonLayer& button) {
        button.dimOnPress = true;
        button.enableOnTouchAnimation = true;
        button.touchSound = "sfx/common/share close.mp3";
        button.clickHandler = [weak](ButtonLayer*) {
            Ptr<StoryBoard> self = weak.lock();
            if (!self) return;
            applog("close story board and stop effect");
            self->hide();
            // When no voice-over was started there is no effect id, and nothing is stopped.
            if (self->storyEffectAction_) engine::Audio::instance().stopEffect(*self->storyEffectAction_);
        };
    });
    card->layout({close});

    board->storyEffect_ = data.storyEffect;
    board->setVisible(false);
    return board;
}

Vec2 StoryBoard::offScreen() const {
    return {canvas_.width + storyLayer_->getContentSize().width, canvas_.height / 2};
}

// On a canvas 960 wide with a card 400 wide, offScreen gives x = 1360 and travel 880, which ends
// at 480, the middle.
float StoryBoard::travel() const { return canvas_.width / 2 + storyLayer_->getContentSize().width; }

void StoryBoard::show() {
    applog("story board show and story effect");
    if (storyEffect_) storyEffectAction_ = engine::Audio::instance().playEffect(*storyEffect_, false);
    setVisible(true);
    // The slide is a relative move, so it reaches the middle only when it starts from here.
    storyLayer_->setPosition(offScreen());
    storyLayer_->runAction(engine::EaseElasticInOut::create(
        engine::MoveBy::create(kSlideInSeconds, {-travel(), 0}), kElasticPeriod));
    // Bound to the card, so it ends with it.
    Weak<StoryBoard> weak(this);
    storyLayer_->scheduleOnce(
        [weak] {
            if (Ptr<StoryBoard> self = weak.lock()) self->hide();
        },
        kShownSeconds);
}

void StoryBoard::hide() {
    applog("story board hide");
    storyLayer_->runAction(engine::EaseElasticInOut::create(
        engine::MoveBy::create(kSlideOutSeconds, {travel(), 0}), kElasticPeriod));
    Weak<StoryBoard> weak(this);
    // Going invisible waits on a timer, since doing it at once would leave nothing of the
    // slide-out to see.
    storyLayer_->scheduleOnce(
        [weak] {
            if (Ptr<StoryBoard> self = weak.lock()) self->setVisible(false);
        },
        kHideAfterSeconds);
}

}  // namespace game
