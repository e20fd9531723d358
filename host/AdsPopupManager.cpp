/*
 * Keeps the one installed advertising service and routes calls both ways. Requests go from the
 * public methods to the service's protected overrides, most of them after being recorded; events
 * come back through emitEvent() to the callback stored in the base class.
 */
#include "host/AdsPopupManager.h"

#include "engine/core/Error.h"
#include "host/HostRecorder.h"
#include "host/RecordingAdsPopupManager.h"

namespace host {
namespace {
// A function-local static is built on first use, so callers need not care about initialisation
// order.
std::shared_ptr<AdsPopupManager>& installed() {
    static std::shared_ptr<AdsPopupManager> manager;
    return manager;
}
}  // namespace

AdsPopupManager* AdsPopupManager::sharedManager() {
    auto& m = installed();
    if (!m) m = std::make_shared<RecordingAdsPopupManager>();
    return m.get();
}

void AdsPopupManager::install(std::shared_ptr<AdsPopupManager> manager) {
    auto& m = installed();
    // A callback already registered on the new service wins; otherwise the old one is copied.
    // Installing null copies nothing, and the next sharedManager() call creates a recording
    // service without a callback.
    if (manager && m && !manager->callback_) manager->callback_ = m->callback_;
    // This may destroy the previous service, so raw pointers from sharedManager() should not be
    // kept across an install.
    m = std::move(manager);
}

void AdsPopupManager::configNormalAds(const std::string& bannerId, const std::string& interstitialId) {
    recordHostCall("configNormalAds", {bannerId, interstitialId});
    doConfigNormalAds(bannerId, interstitialId);
}

void AdsPopupManager::configCrossPromote(const std::string& crossPromoteId) {
    recordHostCall("configCrossPromote", {crossPromoteId});
    doConfigCrossPromote(crossPromoteId);
}

void AdsPopupManager::registerScriptCallback(AdEventCallback callback) {
    recordHostCall("registerScriptCallback");
    callback_ = std::move(callback);
}

void AdsPopupManager::setBannerAdPosition(int position) {
    recordHostCall("setBannerAdPosition", {std::to_string(position)});
    doSetBannerAdPosition(position);
}

void AdsPopupManager::preloadAllAds() {
    recordHostCall("preloadAllAds");
    doPreloadAllAds();
}

void AdsPopupManager::showBannerAd() {
    recordHostCall("showBannerAd");
    doShowBannerAd();
}

void AdsPopupManager::hideBannerAd() {
    recordHostCall("hideBannerAd");
    doHideBannerAd();
}

// A plain query, and the one forwarded operation that is not recorded.
bool AdsPopupManager::bannerIsShowing() { return doBannerIsShowing(); }

void AdsPopupManager::showInterstitial() {
    recordHostCall("showInterstitial");
    doShowInterstitial();
}

void AdsPopupManager::showInterstitialCrossPromote() {
    recordHostCall("showInterstitialCrossPromote");
    doShowInterstitialCrossPromote();
}

void AdsPopupManager::showNewsBlast() {
    recordHostCall("showNewsBlast");
    doShowNewsBlast();
}

void AdsPopupManager::emitEvent(const std::string& event) {
    // Copied: the handler may register another callback or install another service.
    auto callback = callback_;
    if (callback) engine::guarded([&] { callback(event, this); });
}

}  // namespace host
