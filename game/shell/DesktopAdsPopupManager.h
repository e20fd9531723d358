#pragma once
// The desktop player's stand-in for the advertising service: a red banner area at the top
// of the running scene's root; interstitials and news blasts do nothing.
#include "host/AdsPopupManager.h"

namespace game {

class DesktopAdsPopupManager : public host::AdsPopupManager {
public:
    static constexpr int kBannerTag = 99999;
    static constexpr int kBannerZ = 100000;

protected:
    void doShowBannerAd() override;
    void doHideBannerAd() override;
};

}  // namespace game
