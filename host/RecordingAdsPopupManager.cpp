/*
 * Logs advert calls in order, with their arguments as text, instead of showing anything. The show
 * and hide calls also switch the flag that answers whether the banner is up.
 */
#include "host/RecordingAdsPopupManager.h"

#include <algorithm>

namespace host {

// Matches the recorded name exactly, without the "do" prefix: "showBannerAd", not
// "doShowBannerAd". An unknown name gives 0.
int RecordingAdsPopupManager::count(const std::string& name) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.name == name; }));
}

void RecordingAdsPopupManager::doConfigNormalAds(const std::string& bannerId, const std::string& interstitialId) {
    calls_.push_back({"configNormalAds", {bannerId, interstitialId}});
}

void RecordingAdsPopupManager::doConfigCrossPromote(const std::string& crossPromoteId) {
    calls_.push_back({"configCrossPromote", {crossPromoteId}});
}

void RecordingAdsPopupManager::doSetBannerAdPosition(int position) {
    calls_.push_back({"setBannerAdPosition", {std::to_string(position)}});
}

void RecordingAdsPopupManager::doShowBannerAd() {
    calls_.push_back({"showBannerAd", {}});
    // Kept apart from the log, so clear() forgets the calls but leaves the banner state.
    bannerShowing_ = true;
}

void RecordingAdsPopupManager::doHideBannerAd() {
    calls_.push_back({"hideBannerAd", {}});
    bannerShowing_ = false;
}

}  // namespace host
