// The More Games button: its 3 s checks of the feed, the 5 s turn of the apps' icons, and
// what a press opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/TextureCache.h"
#include "game/shell/MoreGamesUI.h"
#include "game/shell/config_popup.h"
#include "host/AdsPopupManager.h"
#include "host/Utils.h"
#include "tests/game/MoreGamesFeed.h"
#include "tests/support/Harness.h"
#include "tests/support/RootScene.h"

using namespace engine;
using game::Layer;
using game::MoreGamesButton;
using game::SpriteLayer;
namespace popups = game::config_popup;

namespace {

// Exercises the button against a feed served by the test, with time moved by the harness so that
// each check and icon turn falls at a known second. A test chooses the feed's reply, fetches or
// leaves it unfetched, places a button on a running root scene, advances the clock and reads the
// button's state, its texture and the log lines. Presses are real taps at the button's centre, so
// they go through the touch responder lists. What a press opened is then looked for on the root
// layer or as a pending message box. The feed must be served or made before a button is placed,
// because the button is created with it.
constexpr float kButtonW = 120, kButtonH = 100;

class MoreGamesUITest : public ::testing::Test {
protected:
    // The pictures must exist before a button is created: the button takes its size from mg.png,
    // and the scale and centre expectations are worked out from that 120 by 100.
    void SetUp() override {
        test::picture("moregames/mg.png", static_cast<int>(kButtonW), static_cast<int>(kButtonH));
        test::picture("moregames/6.png", 100, 100);
        root = test::runRootScene(h);
    }
    // The texture cache is shared by the whole process, so it is emptied to keep one test's
    // pictures out of the next.
    void TearDown() override { TextureCache::instance().removeAllTextures(); }

    // Only sets what the feed will be sent; the feed is not ready until fetch() has run as well.
    void threeApps() {
        feed.serve({{.name = "One", .icon = "one.png"}, {.name = "Two", .icon = "two.png"}, {.name = "Three", .icon = "three.png"}});
    }
    // With its anchor at the corner and its position at (20, 20), the button is centred on (80,
    // 70) of its parent. It has to be a child to be drawn and also a touch responder of the same
    // layer for a tap to reach it. hideBanner defaults to false, so only the banner cases involve
    // the ad calls.
    Ptr<MoreGamesButton> place(std::optional<bool> hideBanner = false, Layer* parent = nullptr) {
        auto button = game::MoreGamesUI::createButton(feed.feed, hideBanner);
        button->setAnchorPoint({0, 0});
        button->setPosition(20, 20);
        Layer* on = parent ? parent : root.get();
        on->addChild(button);
        on->addToTouchResponders(button.get());
        return button;
    }
    // The file whose picture the button shows now.
    Texture* shown(MoreGamesButton* b) const { return b->normalSprite()->getTexture(); }
    // Pictures are compared by pointer: the button must show the very texture cached under the
    // icon's path.
    Texture* icon(const std::string& name) const {
        return TextureCache::instance().getTextureForKey(feed.iconPath(name)).get();
    }
    Node* shadow(MoreGamesButton* b) const { return b->getChildByTag(MoreGamesButton::kShadowTag); }
    // Matches part of a line, so "check More Games data ready" counts checks that logged true and
    // checks that logged false alike.
    long count(const std::string& text) const {
        return std::count_if(h.logs().begin(), h.logs().end(), [&](auto& l) { return l.find(text) != std::string::npos; });
    }
    int calls(const std::string& name) const {
        return static_cast<int>(std::count_if(h.hostCalls().begin(), h.hostCalls().end(),
                                              [&](const auto& c) { return c.call == name; }));
    }
    void press(MoreGamesButton* b) { h.tap(b->convertToWorldSpace({kButtonW / 2, kButtonH / 2})); }
    // A popup is recognised by its z order alone. The result is null when the layer has no child
    // at that z, or when that child is not a SpriteLayer.
    SpriteLayer* popupOn(Layer* layer) const {
        for (auto& c : layer->getChildren())
            if (c->getLocalZOrder() == game::kPopupZ) return dynamic_cast<SpriteLayer*>(c.get());
        return nullptr;
    }

    // Declared first, so the harness is built before the feed and the root and destroyed after
    // them.
    test::Harness h;
    test::MoreGamesFeed feed;
    Ptr<Layer> root;
};

TEST_F(MoreGamesUITest, AReadyFeedShowsTheFirstIconAtThreeSecondsThenTurnsEveryFive) {
    threeApps();
    ASSERT_TRUE(feed.fetch());
    ASSERT_TRUE(feed.feed->isReady());
    auto button = place();
    Texture* own = shown(button.get());
    EXPECT_EQ(button->getContentSize(), (Size{kButtonW, kButtonH}));
    EXPECT_TRUE(button->isChecking());

    h.advance(2.9f);
    EXPECT_EQ(count("check More Games data ready"), 0);
    EXPECT_EQ(shown(button.get()), own);
    h.advance(0.15f);  // 3.05 s
    EXPECT_EQ(count("check More Games data ready -- true"), 1);
    EXPECT_FALSE(button->isChecking());
    EXPECT_TRUE(button->isRevolving());
    // The index counts from one and names the app on show: 1 for "One", up to 3 for "Three", then
    // back to 1.
    EXPECT_EQ(button->currAppIdx, 1u);
    EXPECT_EQ(shown(button.get()), icon("one.png"));
    ASSERT_TRUE(shadow(button.get()));
    EXPECT_TRUE(shadow(button.get())->isVisible());
    EXPECT_EQ(shadow(button.get())->getLocalZOrder(), 1000);

    struct Step { float at; const char* icon; std::size_t idx; };
    // The first icon comes at 3 s, so the turns fall at 8, 13 and 18 s; each is read 0.05 s after
    // it is due.
    for (Step s : {Step{8.05f, "two.png", 2}, Step{13.05f, "three.png", 3}, Step{18.05f, "one.png", 1}}) {
        // Advances to an absolute time, 0.1 s short of the reading. For the first step that is
        // 7.95 s, where "one.png" must still be showing. Working from the total time keeps small
        // errors from adding up over the steps.
        h.advance(s.at - 0.1f - static_cast<float>(Director::instance().getTotalTime()));
        EXPECT_NE(shown(button.get()), icon(s.icon)) << "not before " << s.at;
        h.advance(0.1f);
        EXPECT_EQ(shown(button.get()), icon(s.icon)) << "at " << s.at;
        EXPECT_EQ(button->currAppIdx, s.idx);
    }
    EXPECT_EQ(count("check More Games data ready"), 1) << "no check once revolving";
    EXPECT_EQ(button->getContentSize(), (Size{kButtonW, kButtonH})) << "keeps its size and touch box";
}

TEST_F(MoreGamesUITest, IconsAreScaledToNineTenthsOfTheButtonOnEachAxis) {
    feed.serve({{.name = "Wide", .icon = "wide.png", .iconWidth = 240, .iconHeight = 100}});
    ASSERT_TRUE(feed.fetch());
    auto button = place();
    // Called directly, so the scales can be read without waiting for the 3 s check.
    button->revolveMoreGamesIcons();
    // Width gives 0.9 * 120 / 240 = 0.45 and height 0.9 * 100 / 100 = 0.9. The icon's proportions
    // are not kept, and the shadow takes the same two scales.
    EXPECT_FLOAT_EQ(button->normalSprite()->getScaleX(), 0.45f);
    EXPECT_FLOAT_EQ(button->normalSprite()->getScaleY(), 0.9f);
    EXPECT_FLOAT_EQ(shadow(button.get())->getScaleX(), 0.45f);
    EXPECT_FLOAT_EQ(shadow(button.get())->getScaleY(), 0.9f);
    EXPECT_EQ(button->normalSprite()->getPosition(), (Vec2{kButtonW / 2, kButtonH / 2}));
}

TEST_F(MoreGamesUITest, AnEmptyListKeepsTheOwnPictureAndOpensComingSoon) {
    feed.serve({});
    ASSERT_TRUE(feed.fetch());
    ASSERT_TRUE(feed.feed->isReady());
    auto button = place();
    Texture* own = shown(button.get());
    // Long enough for the check at 3 s and one turn at 8 s, so both are shown to cope with a list
    // that has no app.
    h.advance(8.1f);
    EXPECT_TRUE(button->isRevolving());
    EXPECT_EQ(shown(button.get()), own);
    EXPECT_FALSE(button->currAppIdx);
    ASSERT_TRUE(shadow(button.get()));
    EXPECT_FALSE(shadow(button.get())->isVisible());
    press(button.get());
    auto* popup = popupOn(root.get());
    ASSERT_TRUE(popup);
    auto* background = popup->getChildByTag(popups::kMoreGamesBackgroundTag);
    EXPECT_TRUE(background->getChildByTag(popups::kMoreGamesComingSoonTag));
}

TEST_F(MoreGamesUITest, ANotReadyFeedIsCheckedEveryThreeSecondsAndAPressAsksToTryLater) {
    feed.make();  // made, never fetched: neither ready nor failed
    auto button = place();
    // Checks fall at 3, 6 and 9 s, hence three log lines.
    h.advance(9.05f);
    EXPECT_EQ(count("check More Games data ready -- false"), 3);
    EXPECT_FALSE(h.hostCalled("httpGet")) << "a feed without error is not asked to fetch";

    press(button.get());
    auto box = host::Utils::pendingMessageBox();
    ASSERT_TRUE(box) << "the click runs when the touch ends";
    EXPECT_EQ(box->title, "More Games");
    EXPECT_EQ(box->message, "Downloading More Games! Please try again later.");
    EXPECT_EQ(box->button, "Ok");
    EXPECT_FALSE(popupOn(root.get()));
    EXPECT_EQ(h.effectsPlayed(), (std::vector<std::string>{"sfx/common/bottom icon click.m4a"}));
    ASSERT_TRUE(host::Utils::answerMessageBox());
    EXPECT_TRUE(button->isChecking()) << "the checks go on";

    // Ready meanwhile: the next check starts the icons.
    threeApps();
    ASSERT_TRUE(feed.fetch());
    // Reaches 12.05 s, just past the check due at 12 s.
    h.advance(3.0f);
    EXPECT_TRUE(button->isRevolving());
    EXPECT_EQ(shown(button.get()), icon("one.png"));
}

TEST_F(MoreGamesUITest, AtMostOnePressASecond) {
    feed.make();
    auto button = place();
    press(button.get());
    // The first box must be answered, or it would still be pending and hide whether the second
    // press opened one.
    ASSERT_TRUE(host::Utils::answerMessageBox());
    h.advance(0.5f);
    press(button.get());
    EXPECT_FALSE(host::Utils::pendingMessageBox()) << "within a second of the last press";
    // Now 1.1 s after the accepted press but only 0.6 s after the refused one, so a refused press
    // does not start the second again.
    h.advance(0.6f);
    press(button.get());
    EXPECT_TRUE(host::Utils::pendingMessageBox());
}

TEST_F(MoreGamesUITest, AFailedFeedIsAskedToFetchAgainOnceHoweverManyButtonsCheck) {
    feed.serveNotFound();
    ASSERT_TRUE(feed.fetch());
    ASSERT_TRUE(feed.feed->hasError());
    const int hits = feed.listHits();
    // The stalled reply keeps the feed fetching through both rounds of checks, so the refresh can
    // neither finish nor fail again meanwhile.
    feed.serveStalled();
    auto first = place();
    auto second = place();
    h.clearLogs();
    h.advance(3.05f);
    EXPECT_TRUE(feed.feed->isRefreshing());
    EXPECT_EQ(count("HTTP request to "), 1) << "one refresh for both buttons";
    // Each button makes its own check: two lines at 3 s, four after 6 s. Only the first finds an
    // error, since starting the refresh clears it.
    EXPECT_EQ(count("check More Games data ready -- false"), 2);
    h.advance(3.0f);
    EXPECT_EQ(count("More Games is already fetching data."), 0) << "a fetching feed has no error to refresh";
    EXPECT_EQ(count("check More Games data ready -- false"), 4);
    EXPECT_TRUE(test::MoreGamesFeed::pump([&] { return feed.listHits() > hits; })) << "the new fetch went out";
}

TEST_F(MoreGamesUITest, AButtonThatLeavesBeforeTheFeedIsReadyChecksNoMore) {
    // The feed is left in error on purpose: a check would then ask for a new fetch, so a check
    // that still ran would show in the httpGet count too.
    feed.serveNotFound();
    ASSERT_TRUE(feed.fetch());
    auto button = place();
    h.advance(1.0f);
    button->removeFromParent();
    h.clearLogs();
    const int gets = calls("httpGet");
    // Covers the checks that would have come at 3, 6 and 9 s. The test's own pointer keeps the
    // removed button alive for the last question.
    h.advance(10.0f);
    EXPECT_FALSE(h.logged("check More Games data ready"));
    EXPECT_EQ(calls("httpGet"), gets) << "the feed is not asked to refresh by it";
    EXPECT_FALSE(button->isChecking());
}

struct BannerCase {
    // Leaving the choice empty gives the same counts as true: the banner is hidden on opening and
    // shown again on closing.
    std::optional<bool> hideBannerAdOnPopup;
    int hides, shows;
};

class MoreGamesBannerTest : public MoreGamesUITest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(MoreGamesBannerTest, APressOnAReadyFeedOpensTheListOnTheTopWidgetLayer) {
    const BannerCase& c = GetParam();
    threeApps();
    ASSERT_TRUE(feed.fetch());
    test::picture("moregames/i5/2.png", 60, 60);
    host::AdsPopupManager::sharedManager()->showBannerAd();
    // The test's own call is counted here, so that only shows caused by closing the popup are
    // compared.
    const int shows = calls("showBannerAd");
    // The button sits on a sub-layer; the list goes on the root above it.
    auto panel = Layer::create();
    root->addChild(panel);
    root->addToTouchResponders(panel.get());
    panel->touchThroughTransparent = true;
    auto button = place(c.hideBannerAdOnPopup, panel.get());
    // Pressed before the first 3 s check, so the list opens because the feed is ready, not because
    // the icons have started.
    press(button.get());
    SpriteLayer* popup = popupOn(root.get());
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popupOn(panel.get()));
    EXPECT_EQ(calls("hideBannerAd"), c.hides);
    EXPECT_TRUE(popup->getChildByTag(popups::kMoreGamesBackgroundTag)->getChildByTag(popups::kMoreGamesListTag));
    // Lets the pop-in finish, so that the close button's centre is worked out at the popup's final
    // scale.
    h.advance(0.2f);
    auto* close = popup->getChildByTag(popups::kMoreGamesCloseTag);
    Size s = close->getContentSize();
    h.tap(close->convertToWorldSpace({s.width / 2, s.height / 2}));
    h.advance(0.4f);
    EXPECT_FALSE(popupOn(root.get()));
    EXPECT_EQ(calls("showBannerAd") - shows, c.shows);
}

INSTANTIATE_TEST_SUITE_P(Choices, MoreGamesBannerTest,
                         ::testing::Values(BannerCase{true, 1, 1}, BannerCase{false, 0, 0},
                                           BannerCase{std::nullopt, 1, 1}));

}  // namespace
