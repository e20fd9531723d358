/*
 * Opens a popup over a parent layer and hands its creator the function that closes it. The closing
 * function and the delayed removal share one Shown record, which remembers the parent, the popup
 * and whether the banner was hidden, so that removal undoes just what opening did. Dismissal only
 * schedules the removal; the popup stays up until the delay is over.
 */
#include "game/shell/Popup.h"

#include <memory>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/base/Globals.h"
#include "host/AdsPopupManager.h"

namespace G {

using engine::Ptr;

namespace {

// What one shown popup's dismiss function needs; shared by every copy of that function.
struct Shown {
    // Weak, because the popup's own buttons hold copies of the dismiss function and with it this
    // record; a strong link would close a circle.
    engine::Weak<game::SpriteLayer> popup;
    engine::Weak<game::Layer> parent;
    bool needHideBannerAd = false;
    bool dismissing = false;
};

void removePopup(const std::shared_ptr<Shown>& shown) {
    Ptr<game::SpriteLayer> popup = shown->popup.lock();
    if (!popup) return;
    // The responder entry goes before the popup does, so the parent keeps none for a removed
    // layer.
    if (Ptr<game::Layer> parent = shown->parent.lock()) parent->removeFromTouchResponders(popup.get());
    popup->removeFromParentAndCleanup(true);
    shown->popup.reset();
    if (shown->needHideBannerAd) host::AdsPopupManager::sharedManager()->showBannerAd();
}

}  // namespace

void showPopup(const game::PopupCreateFunc& popupCreateFunc, game::Layer* parent, std::optional<bool> needHideBannerAd) {
    if (!popupCreateFunc || !parent) {
        applog("showPopup: no popup creator or no parent layer, nothing shown");
        return;
    }
    auto shown = std::make_shared<Shown>();
    // Decided once, before the popup is built; removal uses this stored answer, not the banner's
    // state at that time.
    shown->needHideBannerAd = needHideBannerAd.value_or(host::AdsPopupManager::sharedManager()->bannerIsShowing());
    shown->parent = engine::Weak<game::Layer>(parent);

    game::CloseCallback dismiss = [shown] {
        Ptr<game::SpriteLayer> popup = shown->popup.lock();
        if (!popup || shown->dismissing) return;
        shown->dismissing = true;
        // Bound to the popup: it ends with the popup if the scene goes first.
        popup->scheduleOnce([shown] { removePopup(shown); }, game::kPopupDismissDelay);
    };

    // The record has no popup until the creator returns, so a dismiss called during creation does
    // nothing.
    Ptr<game::SpriteLayer> popup = popupCreateFunc(dismiss);
    if (!popup) {
        applog("showPopup: the popup creator made no popup, nothing shown");
        return;
    }
    shown->popup = engine::Weak<game::SpriteLayer>(popup.get());

    const Size canvas = canvasSize.value_or(engine::Director::instance().getWinSize());
    popup->setPosition(canvas.width / 2, canvas.height / 2);
    popup->setTouchPriority(game::kPopupTouchPriority);
    parent->addChild(popup, game::kPopupZ);
    parent->addToTouchResponders(popup.get());
    if (shown->needHideBannerAd) host::AdsPopupManager::sharedManager()->hideBannerAd();
    // The popup takes touches from the start; the pop does not hold them back.
    popup->runAction(engine::sequence(engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f)));
}

}  // namespace G
