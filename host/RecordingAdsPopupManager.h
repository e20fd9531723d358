#pragma once
// An advertising service that shows nothing: it remembers each call and whether the banner
// is up, and sends whatever advert event it is told to. Installed by default.
#include <string>
#include <vector>

#include "host/AdsPopupManager.h"

namespace host {

class RecordingAdsPopupManager : public AdsPopupManager {
public:
    struct Call {
        std::string name;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
    };

    const std::vector<Call>& calls() const { return calls_; }
    // How many times the operation `name` was called.
    int count(const std::string& name) const;
    void clear() { calls_.clear(); }

protected:
    void doConfigNormalAds(const std::string& bannerId, const std::string& interstitialId) override;
    void doConfigCrossPromote(const std::string& crossPromoteId) override;
    void doSetBannerAdPosition(int position) override;
    void doPreloadAllAds() override { calls_.push_back({"preloadAllAds", {}}); }
    void doShowBannerAd() override;
    void doHideBannerAd() override;
    bool doBannerIsShowing() override { return bannerShowing_; }
    void doShowInterstitial() override { calls_.push_back({"showInterstitial", {}}); }
    void doShowInterstitialCrossPromote() override { calls_.push_back({"showInterstitialCrossPromote", {}}); }
    void doShowNewsBlast() override { calls_.push_back({"showNewsBlast", {}}); }

private:
    std::vector<Call> calls_;
    bool bannerShowing_ = false;
};

}  // namespace host
