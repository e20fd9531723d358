/*
 * Runs a button in two timed phases over a shared feed. Entering the scene starts a poll; the
 * first tick that finds the feed ready ends the poll and starts a second timer, which swaps the
 * button's face for the next app's icon. Leaving the scene stops the poll, and entering again
 * polls afresh and restarts the rotation. A press reads the same feed on its own, whatever phase
 * the timers are in, and opens the list on the outermost layer it can reach.
 */
#include "game/shell/MoreGamesUI.h"

#include "engine/render/Sprite.h"
#include "game/base/Globals.h"
#include "game/shell/Popup.h"
#include "game/shell/config_popup.h"
#include "host/Utils.h"

namespace game {

Ptr<MoreGamesButton> MoreGamesButton::create(const Ptr<MoreGamesData>& moreGamesData,
                                             std::optional<bool> hideBannerAdOnPopup, float checkInterval,
                                             float revolveInterval) {
    Ptr<MoreGamesButton> button(new MoreGamesButton());
    // Its own picture sizes it for its whole life; icons later take the picture's place.
    button->setStateSprite("moregames/mg.png", "normal");
    button->setState("normal");
    button->touchSound = "sfx/common/bottom icon click.m4a";
    button->minClickInterval = 1;
    button->doClickHandlerOnTouchEnded = true;
    button->moreGamesData_ = moreGamesData;
    button->hideBannerAdOnPopup_ = hideBannerAdOnPopup;
    button->checkInterval_ = checkInterval;
    button->revolveInterval_ = revolveInterval;
    // The handlers are stored in the button itself, so they hold a plain pointer: a Ptr here would
    // make the button own itself and never be freed.
    MoreGamesButton* self = button.get();
    button->clickHandler = [self](ButtonLayer*) { self->pressed(); };
    button->onEnter = [self] { self->startChecking(); };
    button->onExit = [self] { self->stopChecking(); };
    return button;
}

// A null feed counts as not ready. A failed feed is asked to refresh at each poll, so retries
// follow checkInterval_; one that is neither ready nor failed is left to finish.
bool MoreGamesButton::checkMoreGamesData() {
    if (!moreGamesData_) return false;
    if (moreGamesData_->isReady()) return true;
    if (moreGamesData_->hasError()) moreGamesData_->refresh();
    return false;
}

void MoreGamesButton::startChecking() {
    // Dropping the old timer first keeps two entries in a row from leaving a timer whose id is
    // lost.
    stopChecking();
    Weak<MoreGamesButton> weak(this);
    checkTimer_ = schedule(
        [weak](float) {
            if (Ptr<MoreGamesButton> self = weak.lock()) self->check();
        },
        checkInterval_);
}

void MoreGamesButton::stopChecking() {
    if (checkTimer_) unschedule(*checkTimer_);
    // Clearing the id makes a second stop harmless and turns isChecking false.
    checkTimer_.reset();
}

void MoreGamesButton::check() {
    const bool ready = checkMoreGamesData();
    applog("check More Games data ready -- %s", ready ? "true" : "false");
    if (!ready) return;
    // Without this stop, each later poll would restart the rotation and bring the next icon early.
    stopChecking();
    revolveMoreGamesIcons();
}

void MoreGamesButton::revolveMoreGamesIcons() {
    // Found by tag, so a restart reuses the one shadow; it stays hidden until there is an icon to
    // lie over.
    if (!getChildByTag(kShadowTag)) {
        auto shadow = engine::Sprite::create("moregames/6.png");
        const engine::Size size = getContentSize();
        shadow->setPosition(size.width / 2, size.height / 2);
        shadow->setVisible(false);
        addChild(shadow, kShadowZ, kShadowTag);
    }
    if (revolveTimer_) unschedule(*revolveTimer_);
    revolveTimer_.reset();
    // Shows an icon at once instead of leaving the button's own picture up for a whole interval.
    showNextIcon();
    Weak<MoreGamesButton> weak(this);
    revolveTimer_ = schedule(
        [weak](float) {
            if (Ptr<MoreGamesButton> self = weak.lock()) self->showNextIcon();
        },
        revolveInterval_);
}

void MoreGamesButton::showNextIcon() {
    engine::Node* shadow = getChildByTag(kShadowTag);
    // The shared pointer keeps this list alive to the end of the call, even if the feed takes new
    // data meanwhile.
    std::shared_ptr<const MoreGamesResponse> data = moreGamesData_ ? moreGamesData_->getData() : nullptr;
    if (!data || data->apps.empty()) {
        if (shadow) shadow->setVisible(false);
        return;
    }
    const std::size_t count = data->apps.size();
    // With 3 apps the position runs 1, 2, 3, 1. A position of 5 left from a longer list also falls
    // back to 1, so the index below stays in range.
    currAppIdx = !currAppIdx || *currAppIdx >= count ? 1 : *currAppIdx + 1;
    const MoreGamesApp& app = data->apps[*currAppIdx - 1];
    // Every app of a ready feed has a cached icon; the button's own picture stands in otherwise.
    auto icon = engine::Sprite::create(app.icon_file ? *app.icon_file : std::string("moregames/mg.png"));
    const engine::Size button = getContentSize(), picture = icon->getContentSize();
    // Each axis is fitted by itself to 90 % of the button: a 60 x 80 icon on a 120 x 120 button
    // gets 1.8 and 1.35, giving 108 x 108. The test avoids dividing by a zero size.
    const float sx = picture.width > 0 ? button.width / picture.width * 0.9f : 0.9f;
    const float sy = picture.height > 0 ? button.height / picture.height * 0.9f : 0.9f;
    icon->setScale(sx, sy);
    setStateSprite(icon, "normal");
    if (shadow) {
        shadow->setVisible(true);
        shadow->setScale(sx, sy);
    }
}

void MoreGamesButton::pressed() {
    if (!moreGamesData_ || !moreGamesData_->isReady()) {
        host::Utils::sharedUtils()->messageBox("More Games", "Downloading More Games! Please try again later.", "Ok",
                                               [] {});
        return;
    }
    // The top-most widget layer above the button: in the home and show scenes, the root.
    auto* top = dynamic_cast<Layer*>(getParent());
    // The climb ends at the first parent that is no Layer, so a Layer beyond such a node is not
    // reached.
    while (top) {
        auto* up = dynamic_cast<Layer*>(top->getParent());
        if (!up) break;
        top = up;
    }
    if (!top) {
        applog("More Games: the button is on no widget layer, the list cannot open");
        return;
    }
    // The popup creator holds the feed itself and so does not depend on the button.
    Ptr<MoreGamesData> feed = moreGamesData_;
    G::showPopup([feed](CloseCallback close) { return config_popup::createMoreGames(close, feed); }, top,
                 hideBannerAdOnPopup_);
}

namespace MoreGamesUI {

Ptr<MoreGamesButton> createButton(const Ptr<MoreGamesData>& moreGamesData, std::optional<bool> hideBannerAdOnPopup,
                                  float checkInterval, float revolveInterval) {
    return MoreGamesButton::create(moreGamesData, hideBannerAdOnPopup, checkInterval, revolveInterval);
}

}  // namespace MoreGamesUI
}  // namespace game
