#pragma once
// The cross-promotion button: its own picture while the feed is not ready, checking the
// feed every few seconds (and asking it to fetch again after an error); once the feed is
// ready it shows the listed apps' icons in turn. A press opens the More Games list over
// the whole scene, or asks the player to try later.
#include <optional>

#include "game/framework/ButtonLayer.h"
#include "game/shell/MoreGamesData.h"

namespace game {

class MoreGamesButton : public ButtonLayer {
public:
    static constexpr int kShadowTag = 95536;
    static constexpr int kShadowZ = 1000;

    static Ptr<MoreGamesButton> create(const Ptr<MoreGamesData>& moreGamesData, std::optional<bool> hideBannerAdOnPopup,
                                       float checkInterval, float revolveInterval);

    // True when the feed is ready; otherwise asks a failed feed to fetch again.
    bool checkMoreGamesData();
    // Starts, or restarts, showing the apps' icons in turn.
    void revolveMoreGamesIcons();

    // Position in the feed's apps of the icon shown, counted from 1; empty before the first.
    std::optional<std::size_t> currAppIdx;
    bool isChecking() const { return checkTimer_.has_value(); }
    bool isRevolving() const { return revolveTimer_.has_value(); }
    MoreGamesData* feed() const { return moreGamesData_.get(); }

protected:
    MoreGamesButton() = default;

private:
    void startChecking();
    void stopChecking();
    void check();
    void showNextIcon();
    void pressed();

    Ptr<MoreGamesData> moreGamesData_;
    std::optional<bool> hideBannerAdOnPopup_;
    float checkInterval_ = 3;
    float revolveInterval_ = 5;
    std::optional<engine::TimerId> checkTimer_;
    std::optional<engine::TimerId> revolveTimer_;
};

namespace MoreGamesUI {

inline constexpr float kDefaultCheckInterval = 3;
inline constexpr float kDefaultRevolveInterval = 5;

// The caller places the button, adds it to its root layer and makes it a responder there.
Ptr<MoreGamesButton> createButton(const Ptr<MoreGamesData>& moreGamesData, std::optional<bool> hideBannerAdOnPopup,
                                  float checkInterval = kDefaultCheckInterval,
                                  float revolveInterval = kDefaultRevolveInterval);

}  // namespace MoreGamesUI
}  // namespace game
