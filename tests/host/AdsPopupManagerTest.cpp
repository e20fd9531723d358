// The advertising service: every operation recorded for the trace whatever service is
// installed, the recording stand-in's banner state, advert events reaching the callback,
// and the analytics session that never tells its key.
#include <gtest/gtest.h>

#include "host/AdsPopupManager.h"
#include "host/Analytics.h"
#include "host/RecordingAdsPopupManager.h"
#include "tests/host/HostTestSupport.h"

namespace {

using host::AdsPopupManager;
using host::RecordingAdsPopupManager;

TEST(AdsPopupManagerTest, StandInRecordsEveryOperationAndTheBanner) {
    auto stand = std::make_shared<RecordingAdsPopupManager>();
    AdsPopupManager::install(stand);
    ASSERT_EQ(AdsPopupManager::sharedManager(), stand.get());
    // Created after install(), so entry 0 of the trace is configNormalAds and the indexes below
    // hold.
    test::HostCalls calls;
    auto* ads = AdsPopupManager::sharedManager();
    ads->configNormalAds("banner-1", "inter-1");
    ads->configCrossPromote("cp-1");
    ads->setBannerAdPosition(0);
    ads->preloadAllAds();
    EXPECT_FALSE(ads->bannerIsShowing());
    ads->hideBannerAd();  // hide while hidden
    ads->showBannerAd();
    ads->showBannerAd();  // show while shown
    EXPECT_TRUE(ads->bannerIsShowing());
    ads->hideBannerAd();
    EXPECT_FALSE(ads->bannerIsShowing());
    ads->showInterstitial();
    ads->showInterstitialCrossPromote();
    ads->showNewsBlast();

    // Redundant calls stay in the list: the hide while hidden and the second show are both there,
    // so the trace tells what was asked, not what changed. The three bannerIsShowing() queries
    // leave no entry.
    const std::vector<std::string> expected{"configNormalAds", "configCrossPromote", "setBannerAdPosition",
                                            "preloadAllAds", "hideBannerAd", "showBannerAd", "showBannerAd",
                                            "hideBannerAd", "showInterstitial", "showInterstitialCrossPromote",
                                            "showNewsBlast"};
    EXPECT_EQ(calls.names(), expected);
    EXPECT_EQ(calls.calls[0].args, (std::vector<std::string>{"banner-1", "inter-1"}));
    // The position goes in as the number 0 and is traced as text, since recorded arguments are
    // strings.
    EXPECT_EQ(calls.calls[2].args, (std::vector<std::string>{"0"}));
    ASSERT_EQ(stand->calls().size(), expected.size());
    EXPECT_EQ(stand->count("showBannerAd"), 2);
    EXPECT_EQ(stand->calls()[1], (RecordingAdsPopupManager::Call{"configCrossPromote", {"cp-1"}}));
}

// A service of the game's own (like the desktop player's placeholder).
class Placeholder : public AdsPopupManager {
public:
    // Counts the shows and is not lowered again, so the banner reads as showing from the first
    // show on.
    int banners = 0;

protected:
    void doShowBannerAd() override { ++banners; }
    bool doBannerIsShowing() override { return banners > 0; }
};

TEST(AdsPopupManagerTest, EventsReachTheCallbackAcrossServices) {
    AdsPopupManager::install(std::make_shared<RecordingAdsPopupManager>());
    std::vector<std::string> events;
    AdsPopupManager::sharedManager()->registerScriptCallback(
        [&](const std::string& e, AdsPopupManager*) { events.push_back(e); });
    AdsPopupManager::sharedManager()->emitEvent(host::AdEvent::kInterstitialDidShow);

    auto placeholder = std::make_shared<Placeholder>();
    AdsPopupManager::install(placeholder);
    test::HostCalls calls;
    AdsPopupManager::sharedManager()->showBannerAd();
    EXPECT_EQ(placeholder->banners, 1);
    EXPECT_TRUE(AdsPopupManager::sharedManager()->bannerIsShowing());
    EXPECT_EQ(calls.names(), (std::vector<std::string>{"showBannerAd"})) << "a service of its own is still traced";

    // The callback was registered while the first service was installed and is not registered
    // again, so this second event arriving shows that it is not tied to one service object.
    AdsPopupManager::sharedManager()->emitEvent(host::AdEvent::kInterstitialDidDismiss);
    EXPECT_EQ(events, (std::vector<std::string>{"interstitialDidShow", "interstitialDidDismiss"}));

    // A throwing handler is reported, never let through.
    AdsPopupManager::sharedManager()->registerScriptCallback(
        [](const std::string&, AdsPopupManager*) { throw std::runtime_error("handler failed"); });
    test::LogCapture logs;
    EXPECT_NO_THROW(AdsPopupManager::sharedManager()->emitEvent(host::AdEvent::kNewsblastDidClickOK));
    // Takes the placeholder out again, so tests that run later in the process do not find it
    // installed.
    AdsPopupManager::install(std::make_shared<RecordingAdsPopupManager>());
}

TEST(AnalyticsTest, SessionStartIsLoggedWithoutItsKey) {
    test::LogCapture logs;
    test::HostCalls calls;
    host::Analytics::startSession("SECRET-KEY-123");
    EXPECT_TRUE(host::Analytics::sessionStarted());
    EXPECT_TRUE(logs.contains("analytics session started"));
    for (const auto& l : logs.lines) EXPECT_EQ(l.find("SECRET-KEY-123"), std::string::npos);
    ASSERT_EQ(calls.calls.size(), 1u);
    EXPECT_EQ(calls.calls[0].name, "startSession");
    // The call is traced by name with an empty argument list, which keeps the key out of the trace
    // as well as the log.
    EXPECT_TRUE(calls.calls[0].args.empty());
}

}  // namespace
