#pragma once
// The advertising service as the game sees it. Scenes reach it only through the shared
// manager; the service behind it is installed by start-up (a real one, the desktop
// player's placeholder or a test double). Every operation may be called at any time, in
// any order and repeatedly. Each public operation records itself for the trace and then
// runs the installed service's own behaviour.
#include <functional>
#include <memory>
#include <string>

namespace host {

// The advert events delivered to the registered callback.
namespace AdEvent {
inline constexpr const char* kInterstitialDidShow = "interstitialDidShow";
inline constexpr const char* kNewsblastDidShow = "newsblastDidShow";
inline constexpr const char* kWillPresentModalViewForBanner = "willPresentModalViewForBanner";
inline constexpr const char* kInterstitialDidDismiss = "interstitialDidDismiss";
inline constexpr const char* kNewsblastDidClickOK = "newsblastDidClickOK";
inline constexpr const char* kNewsblastDidClickCancel = "newsblastDidClickCancel";
inline constexpr const char* kDidDismissModalViewForBanner = "didDismissModalViewForBanner";
}  // namespace AdEvent

class AdsPopupManager;
// event: one of AdEvent; sender: the service that sent it (callers do not use it).
using AdEventCallback = std::function<void(const std::string& event, AdsPopupManager* sender)>;

class AdsPopupManager {
public:
    virtual ~AdsPopupManager() = default;

    // The installed service; a recording stand-in until one is installed.
    static AdsPopupManager* sharedManager();
    // Replaces the service for the rest of the run; the event callback carries over.
    static void install(std::shared_ptr<AdsPopupManager> manager);

    void configNormalAds(const std::string& bannerId, const std::string& interstitialId);
    void configCrossPromote(const std::string& crossPromoteId);
    void registerScriptCallback(AdEventCallback callback);
    void setBannerAdPosition(int position);
    void preloadAllAds();
    void showBannerAd();
    void hideBannerAd();
    bool bannerIsShowing();
    void showInterstitial();
    void showInterstitialCrossPromote();
    void showNewsBlast();

    // Hands an advert event to the registered callback, on the calling (engine) thread.
    void emitEvent(const std::string& event);

protected:
    // The service's own behaviour; each does nothing unless the service says otherwise.
    virtual void doConfigNormalAds(const std::string& /*bannerId*/, const std::string& /*interstitialId*/) {}
    virtual void doConfigCrossPromote(const std::string& /*crossPromoteId*/) {}
    virtual void doSetBannerAdPosition(int /*position*/) {}
    virtual void doPreloadAllAds() {}
    virtual void doShowBannerAd() {}
    virtual void doHideBannerAd() {}
    virtual bool doBannerIsShowing() { return false; }
    virtual void doShowInterstitial() {}
    virtual void doShowInterstitialCrossPromote() {}
    virtual void doShowNewsBlast() {}

private:
    AdEventCallback callback_;
};

}  // namespace host
