#pragma once
// The one way a popup is opened: a canvas-sized modal layer over a widget layer, popped in,
// hiding the banner while it is up when asked to, and taken away by the dismiss function
// its creator is handed.
#include <functional>
#include <optional>

#include "game/framework/SpriteLayer.h"

namespace game {

// Takes the popup away 0.1 s after the first call; later calls do nothing. Buttons call it
// as their click handler, so it takes no arguments of its own.
using CloseCallback = std::function<void()>;
// Builds the popup (a centre-anchored, canvas-sized SpriteLayer not yet added anywhere).
using PopupCreateFunc = std::function<Ptr<SpriteLayer>(CloseCallback closeCallback)>;

inline constexpr int kPopupZ = 1000000;
inline constexpr int kPopupTouchPriority = 1000000;
inline constexpr float kPopupDismissDelay = 0.1f;

}  // namespace game

namespace G {

// `parent` dispatches touches (a scene's root layer) and owns the popup from then on.
// needHideBannerAd empty: hide the banner if one shows now (and show it again on dismissal).
void showPopup(const game::PopupCreateFunc& popupCreateFunc, game::Layer* parent,
               std::optional<bool> needHideBannerAd = std::nullopt);

}  // namespace G
