// The popup function and the popup host: placement, pop-in, the dismiss function's timing
// and single effect, the banner choice, and the modal touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/render/TextureCache.h"
#include "game/framework/ButtonLayer.h"
#include "game/shell/MenuLayer.h"
#include "game/shell/Popup.h"
#include "game/shell/config_popup.h"
#include "host/AdsPopupManager.h"
#include "tests/support/Harness.h"
#include "tests/support/Pictures.h"
#include "tests/support/RootScene.h"

using namespace engine;
using game::ButtonLayer;
using game::CloseCallback;
using game::Layer;
using game::MenuLayer;
using game::SpriteLayer;

namespace {

// Opens popups both through G::showPopup and through a MenuLayer host, then watches the root's
// children, its touch responders and the recorded ad calls. Most tests use one plain full-screen
// popup whose creator hands its dismiss function to the fixture, so a test decides when to close
// it. Dismissing only schedules the removal, which comes a tenth of a second later, so the clock
// must be advanced before the result is read. The fixture holds the popup weakly and therefore
// never keeps a removed one alive.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::picture("menu/rateus/3.png", 60, 60);
        test::picture("menu/rateus/1.png", 240, 90);
        root = test::runRootScene(h);
    }
    void TearDown() override { TextureCache::instance().removeAllTextures(); }

    // A plain popup that keeps its dismiss function for the test.
    game::PopupCreateFunc plain() {
        // The creator runs inside showPopup, so dismiss and shown are set only once a popup has
        // been opened. Each opening overwrites both, so they refer to the latest popup.
        return [this](CloseCallback close) {
            dismiss = close;
            auto popup = game::config_popup::createFullScreenDarkLayer();
            shown = Weak<SpriteLayer>(popup.get());
            return popup;
        };
    }
    int calls(const std::string& name) const {
        return static_cast<int>(std::count_if(h.hostCalls().begin(), h.hostCalls().end(),
                                              [&](const auto& c) { return c.call == name; }));
    }
    // False both when the popup has been destroyed and when it is alive but detached.
    bool onRoot() const { return shown.get() && shown.get()->getParent() == root.get(); }

    test::Harness h;
    Ptr<Layer> root;
    CloseCallback dismiss;
    Weak<SpriteLayer> shown;
};

TEST_F(PopupTest, PlacedFirstAtTheTopAndPoppedIn) {
    auto below = Layer::create();
    root->addChild(below, 5);
    // A responder with a fairly high priority is registered first, so the popup gets to the front
    // by its own priority and not because the list was empty.
    below->setTouchPriority(500);
    root->addToTouchResponders(below.get());

    G::showPopup(plain(), root.get(), false);
    SpriteLayer* popup = shown.get();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getParent(), root.get());
    EXPECT_EQ(popup->getLocalZOrder(), 1000000);
    EXPECT_EQ(popup->getTouchPriority(), 1000000);
    EXPECT_EQ(root->getTouchResponders().front(), popup);
    EXPECT_EQ(popup->getPosition(), (Vec2{320, 568})) << "half the canvas size, in the parent's space";
    EXPECT_EQ(popup->getContentSize(), (Size{640, 1136}));

    h.step(0.1f);
    // The pop-in overshoots to 1.1 at a tenth of a second and is back at 1.0 by two tenths.
    EXPECT_NEAR(popup->getScale(), 1.1f, 1e-4);
    h.step(0.1f);
    EXPECT_NEAR(popup->getScale(), 1.0f, 1e-4);
}

TEST_F(PopupTest, DismissRemovesAfterATenthOnceOnly) {
    G::showPopup(plain(), root.get(), true);
    ASSERT_TRUE(dismiss);
    dismiss();
    h.advance(0.05f);
    // A second call must neither restart the wait nor schedule another removal. Restarted, the
    // removal would come at 0.15 s and the popup would still be there at the 0.11 s reading.
    // Scheduled twice, it would show the banner twice.
    dismiss();  // while the first removal is pending
    EXPECT_TRUE(onRoot());
    h.advance(0.06f);
    EXPECT_FALSE(onRoot());
    EXPECT_TRUE(root->getTouchResponders().empty());
    EXPECT_EQ(calls("showBannerAd"), 1);
    dismiss();  // after the popup is gone
    h.advance(0.5f);
    EXPECT_EQ(calls("showBannerAd"), 1);
}

TEST_F(PopupTest, ADismissCalledByTheCreatorItselfDoesNothing) {
    G::showPopup(
        [](CloseCallback close) {
            // Called before the popup exists, so there is nothing to remove. The popup that is
            // then returned opens as usual and is still the root's one responder half a second
            // later.
            close();
            return game::config_popup::createFullScreenDarkLayer();
        },
        root.get(), std::nullopt);
    h.advance(0.5f);
    EXPECT_EQ(root->getTouchResponders().size(), 1u);
}

struct BannerCase {
    // True hides the banner whether or not one is showing, and false leaves it alone. An empty
    // choice follows the banner: it is hidden only if it was showing when the popup opened.
    std::optional<bool> needHide;
    bool bannerShowing;
    bool hidden;  // hidden on opening, shown again on dismissal
};

class PopupBannerTest : public PopupTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(PopupBannerTest, BannerChoiceIsFixedWhenOpened) {
    const BannerCase& c = GetParam();
    auto* ads = host::AdsPopupManager::sharedManager();
    if (c.bannerShowing) ads->showBannerAd();
    const int shows = calls("showBannerAd");
    G::showPopup(plain(), root.get(), c.needHide);
    EXPECT_EQ(calls("hideBannerAd"), c.hidden ? 1 : 0);
    // A banner shown meanwhile does not change the choice made at opening.
    if (!c.bannerShowing) ads->showBannerAd();
    // Counted again after the test's own showBannerAd above, so the difference below holds only
    // what the dismissal did.
    const int showsBeforeDismiss = calls("showBannerAd");
    dismiss();
    // Just past the tenth of a second after which the popup goes and the banner returns.
    h.advance(0.12f);
    EXPECT_EQ(calls("showBannerAd") - showsBeforeDismiss, c.hidden ? 1 : 0);
    EXPECT_GE(showsBeforeDismiss, shows);
}

INSTANTIATE_TEST_SUITE_P(Choices, PopupBannerTest,
                         ::testing::Values(BannerCase{std::nullopt, true, true}, BannerCase{std::nullopt, false, false},
                                           BannerCase{true, false, true}, BannerCase{true, true, true},
                                           BannerCase{false, true, false}, BannerCase{false, false, false}));

TEST_F(PopupTest, TheDarkAreaTakesTouchesAwayFromTheSceneBehind) {
    int sceneTouches = 0;
    auto behind = ButtonLayer::create("menu/rateus/1.png");
    behind->setPosition(320, 300);
    behind->clickHandler = [&](ButtonLayer*) { ++sceneTouches; };
    root->addChild(behind);
    root->addToTouchResponders(behind.get());
    G::showPopup(plain(), root.get(), false);
    h.advance(0.2f);
    // One tap lands on the button behind and one in an empty corner. Neither may reach the scene
    // or make a sound.
    h.tap({320, 300});
    h.tap({10, 10});
    h.advance(0.5f);
    EXPECT_EQ(sceneTouches, 0);
    EXPECT_TRUE(h.effectsPlayed().empty());
}

TEST_F(PopupTest, OpenedDuringASceneTouchItStandsFirstOnceThatTouchEnds) {
    auto opener = Layer::create();
    opener->setTouchPriority(10);
    root->addChild(opener);
    root->addToTouchResponders(opener.get());
    // Opens the popup from inside touch handling, while the root is still working through its
    // responders. The popup may take the front only after the touch has ended, or the opener would
    // lose the touch it has just claimed.
    opener->touchBeganHandler = [this](Layer*, Vec2) -> std::optional<bool> {
        G::showPopup(plain(), root.get(), false);
        return true;
    };
    h.down({100, 100});
    EXPECT_EQ(root->getTouchResponders().front(), opener.get()) << "the opener holds the touch";
    h.up({100, 100});
    EXPECT_EQ(root->getTouchResponders().front(), shown.get());
    // Holding the touch must leave no trace on the opener's own priority.
    EXPECT_EQ(opener->getTouchPriority(), 10);
}

TEST_F(PopupTest, RefusedWithoutCreatorOrParentOrPopup) {
    // All three calls ask for the banner to be hidden, so the check below proves that nothing is
    // hidden until there is a popup to show. The third creator does run but returns an empty
    // pointer.
    G::showPopup(nullptr, root.get(), true);
    G::showPopup(plain(), nullptr, true);
    G::showPopup([](CloseCallback) { return Ptr<SpriteLayer>(); }, root.get(), true);
    EXPECT_FALSE(h.hostCalled("hideBannerAd"));
    EXPECT_TRUE(root->getTouchResponders().empty());
    EXPECT_TRUE(h.logged("nothing shown"));
}

// --- the popup host -----------------------------------------------------------------------

TEST_F(PopupTest, HostDefaultsAndAttributes) {
    auto host = MenuLayer::create();
    EXPECT_TRUE(host->needHideBannerAdOnPopup);
    EXPECT_TRUE(host->touchThroughTransparent);
    // The function passed to create can change an attribute, and those it does not touch keep
    // their defaults.
    auto quiet = MenuLayer::create([](MenuLayer& m) { m.needHideBannerAdOnPopup = false; });
    EXPECT_FALSE(quiet->needHideBannerAdOnPopup);
    EXPECT_TRUE(quiet->touchThroughTransparent);
}

struct HostCase {
    bool needHide;
    // The hide count is absolute. The show count is taken relative to the call the test makes
    // itself to put a banner up.
    int hides;
    int shows;
};

class MenuLayerBannerTest : public PopupTest, public ::testing::WithParamInterface<HostCase> {};

TEST_P(MenuLayerBannerTest, PopupsFollowTheHostsBannerChoice) {
    const HostCase& c = GetParam();
    host::AdsPopupManager::sharedManager()->showBannerAd();
    const int shows = calls("showBannerAd");
    auto menu = MenuLayer::create([&](MenuLayer& m) { m.needHideBannerAdOnPopup = c.needHide; });
    // The host sits far down at z -50 on purpose. The popup still comes out on top, because it is
    // added to the host's parent with its own z order and not inside the host.
    root->addChild(menu, -50, 77);
    menu->showPopup(plain());
    EXPECT_EQ(calls("hideBannerAd"), c.hides);
    ASSERT_TRUE(shown.get());
    EXPECT_EQ(shown.get()->getParent(), root.get()) << "the popup belongs to the host's parent";
    EXPECT_EQ(shown.get()->getLocalZOrder(), 1000000);
    EXPECT_EQ(root->getChildren().back().get(), shown.get()) << "above every other child of the root";
    dismiss();
    h.advance(0.12f);
    EXPECT_EQ(calls("showBannerAd") - shows, c.shows);
}

INSTANTIATE_TEST_SUITE_P(Hosts, MenuLayerBannerTest, ::testing::Values(HostCase{true, 1, 1}, HostCase{false, 0, 0}));

TEST_F(PopupTest, HostTakesNoTouchOfItsOwn) {
    auto menu = MenuLayer::create();
    root->addChild(menu);
    root->addToTouchResponders(menu.get());
    EXPECT_FALSE(menu->touchHit({320, 568})) << "no responder of its own is hit";
}

TEST_F(PopupTest, UnattachedHostOpensNothing) {
    auto menu = MenuLayer::create();
    bool created = false;
    menu->showPopup([&](CloseCallback) {
        created = true;
        return game::config_popup::createFullScreenDarkLayer();
    });
    // The host is refused before the creator is even run, so no popup is built only to be thrown
    // away.
    EXPECT_FALSE(created);
    EXPECT_TRUE(h.logged("MenuLayer: showPopup needs the host on a widget layer"));
}

}  // namespace
