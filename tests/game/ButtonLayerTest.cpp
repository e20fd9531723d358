/*
 * Drives a game button with simulated touches on a simulated clock and checks when its sound,
 * click and touch handlers run. The fixture puts one button on a touchable root, and its handlers
 * write time-stamped lines to a timeline that the tests compare as a whole, so order and timing
 * are both fixed. A press normally starts a bounce of 0.2 seconds with the click at its end;
 * further tests change that through the button's options. The rest cover state pictures, the hit
 * area, dimming and the class-wide default sound, which has to be cleared again after use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/ButtonLayer.h"
#include "tests/support/Harness.h"
#include "tests/support/RootScene.h"
#include "tests/support/Pictures.h"

using namespace engine;
using game::ButtonLayer;
using game::Layer;

namespace {

// A button at (200, 200) on a touchable root, recording its timeline.
class ButtonLayerTest : public ::testing::Test {
protected:
    // The pictures are registered before the button is created from them. Their sizes differ, 100
    // by 50 and 120 by 80, so that the tests can tell which one sets the hit area.
    void SetUp() override {
        test::picture("b/normal.png", 100, 50);
        test::picture("b/selected.png", 120, 80);
        root = test::runRootScene(h);
        button = ButtonLayer::create("b/normal.png");
        button->setPosition(200, 200);
        button->touchSound = "sfx/click.mp3";
        root->addChild(button);
        root->addToTouchResponders(button.get());
        button->clickHandler = [this](ButtonLayer*) { log("click"); };
        // Returning true claims the touch, so the end and tap handlers are called for it too.
        button->touchBeganHandler = [this](Layer*, Vec2) -> std::optional<bool> { log("began"); return true; };
        button->touchEndedHandler = [this](Layer*, Vec2) { log("ended"); };
        button->tapHandler = [this](Layer*) { log("tap"); };
    }
    void TearDown() override { TextureCache::instance().removeAllTextures(); }
    // The time has two decimals, so an entry reads like "0.10 tap". The clock is the director's
    // total time, which is 0.00 at the first press of these tests.
    void log(const std::string& what) {
        char t[32];
        std::snprintf(t, sizeof t, "%.2f ", Director::instance().getTotalTime());
        timeline.push_back(t + what);
    }

    // Declared before the nodes: members are destroyed in reverse order, so the button and root
    // are let go while the harness still stands.
    test::Harness h;
    Ptr<Layer> root;
    Ptr<ButtonLayer> button;
    std::vector<std::string> timeline;
};

TEST_F(ButtonLayerTest, DefaultTimelineSoundAtPressClickAtBounceEnd) {
    h.down({200, 200});
    EXPECT_EQ(h.effectsPlayed(), (std::vector<std::string>{"sfx/click.mp3"}));
    h.advance(0.1f);
    // The peak of the bounce, 1.2 times the size, comes halfway at 0.1 seconds; the button is back
    // at 1 by 0.2.
    EXPECT_NEAR(button->getScale(), 1.2f, 1e-4);
    h.up({200, 200});
    h.advance(0.2f);
    EXPECT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(timeline, (std::vector<std::string>{"0.00 began", "0.10 ended", "0.10 tap", "0.20 click"}))
        << "a release within the bounce runs before the click";
}

// The second press comes at 0.05, inside the first bounce. The first click is not lost: it is
// delivered at once, and the second press starts a bounce with a click of its own.
TEST_F(ButtonLayerTest, TwoPressesWithinTheBounceGiveTwoClicks) {
    h.down({200, 200});
    h.advance(0.05f);
    h.up({200, 200});
    h.down({200, 200});
    h.up({200, 200});
    h.advance(0.3f);
    int clicks = static_cast<int>(std::count_if(timeline.begin(), timeline.end(),
                                                [](const std::string& l) { return l.ends_with("click"); }));
    EXPECT_EQ(clicks, 2);
    // Entry 3 follows the first press's began, ended and tap.
    EXPECT_EQ(timeline[3], "0.05 click") << "second press clicks at once";
    EXPECT_EQ(button->getScale(), 1.0f);
}

// With no bounce there is no end to wait for, so the click runs at the press itself, ahead of the
// began handler.
TEST_F(ButtonLayerTest, WithoutBounceClickComesAtPressBeforeBeganHandler) {
    button->enableOnTouchAnimation = false;
    h.down({200, 200});
    EXPECT_EQ(timeline, (std::vector<std::string>{"0.00 click", "0.00 began"}));
    EXPECT_EQ(button->getScale(), 1.0f);
}

TEST_F(ButtonLayerTest, ClickOnTouchEndedComesBeforeTap) {
    button->doClickHandlerOnTouchEnded = true;
    h.down({200, 200});
    h.advance(0.3f);
    // Held for longer than a whole bounce and still no click: with this option only the release
    // triggers it.
    EXPECT_EQ(timeline, (std::vector<std::string>{"0.00 began"}));
    h.up({200, 200});
    EXPECT_EQ(timeline, (std::vector<std::string>{"0.00 began", "0.30 click", "0.30 ended", "0.30 tap"}));
}

TEST_F(ButtonLayerTest, MinClickIntervalLocksThenUnlocksWhateverHappenedMeanwhile) {
    button->minClickInterval = 1;
    h.tap({200, 200});
    EXPECT_FALSE(button->touchHit({200, 200}));
    h.advance(0.5f);
    EXPECT_FALSE(button->isTouchEnabled);
    // Switched off by hand during the lock. The timer running out at one second turns touch on
    // again regardless, so a caller cannot rely on its own setting lasting through the interval.
    button->isTouchEnabled = false;
    h.advance(0.5f);
    EXPECT_TRUE(button->isTouchEnabled);
    EXPECT_TRUE(button->touchHit({200, 200}));
}

TEST_F(ButtonLayerTest, BounceIsRelativeToTheScale) {
    button->setScale(0.5f);
    h.down({200, 200});
    h.advance(0.1f);
    // 0.5 times 1.2 gives 0.6. The bounce multiplies the current scale and returns to it, not to
    // 1.
    EXPECT_NEAR(button->getScale(), 0.6f, 1e-4);
    h.advance(0.1f);
    EXPECT_NEAR(button->getScale(), 0.5f, 1e-4);
}

TEST_F(ButtonLayerTest, DimmedWhilePressed) {
    Sprite* picture = button->getSprite();
    h.down({200, 200});
    EXPECT_NE(picture->getColor(), (Color3B{255, 255, 255}));
    h.up({200, 200});
    EXPECT_EQ(picture->getColor(), (Color3B{255, 255, 255}));
}

TEST_F(ButtonLayerTest, StatesSwapPicturesAndHitArea) {
    button->setStateSprite("b/selected.png", "selected");
    ASSERT_NE(button->selectedSprite(), nullptr);
    EXPECT_FALSE(button->selectedSprite()->isVisible()) << "a new state stays hidden until chosen";
    // An unknown state name is ignored: size and picture stay as they were.
    button->setState("missing");
    EXPECT_EQ(button->getContentSize(), (Size{100, 50}));
    button->setState("selected");
    EXPECT_EQ(button->getContentSize(), (Size{120, 80}));
    EXPECT_TRUE(button->selectedSprite()->isVisible());
    EXPECT_FALSE(button->normalSprite()->isVisible());
    // 55 right of the centre lies outside the normal picture, whose half width is 50, but inside
    // the selected one with 60.
    EXPECT_TRUE(button->touchHit({200 + 55, 200})) << "hit area is the selected picture around the same centre";
    // Replacing the visible state's picture keeps it visible.
    button->setStateSprite("b/normal.png", "selected");
    EXPECT_TRUE(button->selectedSprite()->isVisible());

    auto auto_ = ButtonLayer::create("b/normal.png", "b/selected.png");
    auto_->enableAutoState = true;
    auto_->setPosition(400, 400);
    root->addChild(auto_);
    root->addToTouchResponders(auto_.get());
    h.down({400, 400});
    EXPECT_TRUE(auto_->selectedSprite()->isVisible());
    h.up({400, 400});
    EXPECT_TRUE(auto_->normalSprite()->isVisible());
}

// A button takes the class default when it is created. Clearing the default afterwards does not
// silence the first button, and the second, made after the clearing, stays silent.
TEST_F(ButtonLayerTest, ClassDefaultSoundReachesButtonsMadeWhileSet) {
    ButtonLayer::setClassDefaultTouchSound(std::string("sfx/default.mp3"));
    auto made = ButtonLayer::create("b/normal.png");
    ButtonLayer::setClassDefaultTouchSound(std::nullopt);
    auto later = ButtonLayer::create("b/normal.png");
    for (auto* b : {made.get(), later.get()}) {
        // 100 apart with pictures 100 wide, so neither tap can land on the other button.
        b->setPosition(b == made.get() ? 400 : 500, 600);
        root->addChild(b);
        root->addToTouchResponders(b);
    }
    h.tap({400, 600});
    h.advance(1);
    h.tap({500, 600});
    EXPECT_EQ(h.effectsPlayed(), (std::vector<std::string>{"sfx/default.mp3"}));
}

TEST_F(ButtonLayerTest, NewStatePictureTakesTheOldOnesZAndSitsOnTheNormalPicture) {
    // Centred where the normal picture is, not in a box of its own size.
    button->setStateSprite("b/selected.png", "selected");
    // The middle of the 100 by 50 normal picture. Centred in a box of its own size, the selected
    // picture would be at {60, 40}.
    EXPECT_EQ(button->selectedSprite()->getPosition(), (Vec2{50, 25}));
    // A replaced picture keeps the z order of the one it replaces, for any state.
    button->selectedSprite()->setLocalZOrder(4);
    button->normalSprite()->setLocalZOrder(3);
    button->setStateSprite("b/normal.png", "selected");
    button->setStateSprite("b/selected.png", "normal");
    EXPECT_EQ(button->selectedSprite()->getLocalZOrder(), 4);
    EXPECT_EQ(button->normalSprite()->getLocalZOrder(), 3);
    // Replacing the normal picture with a larger one does not move the selected one.
    EXPECT_EQ(button->selectedSprite()->getPosition(), (Vec2{50, 25}));
}

}  // namespace
