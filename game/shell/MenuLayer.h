#pragma once
// The popup host a scene keeps among its root's children: it draws nothing, takes no touch
// of its own, and opens popups over its parent with its banner choice.
#include <functional>

#include "game/shell/Popup.h"

namespace game {

class MenuLayer : public Layer {
public:
    // `attrs` runs on the new host last, overriding the defaults.
    static Ptr<MenuLayer> create(const std::function<void(MenuLayer&)>& attrs = {});

    // Popups opened here hide a showing banner and show it again on dismissal.
    bool needHideBannerAdOnPopup = true;

    // Opens the popup over the host's parent (a widget layer), which then owns it. The host
    // must be attached; unattached, it logs and opens nothing.
    void showPopup(const PopupCreateFunc& popupCreateFunc);

protected:
    MenuLayer();
};

}  // namespace game
