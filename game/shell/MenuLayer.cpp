#include "game/shell/MenuLayer.h"

#include "game/base/Globals.h"

namespace game {

MenuLayer::MenuLayer() {
    // A touch in the host's box that hits none of its responders is not its to take.
    touchThroughTransparent = true;
}

Ptr<MenuLayer> MenuLayer::create(const std::function<void(MenuLayer&)>& attrs) {
    Ptr<MenuLayer> host(new MenuLayer());
    if (attrs) attrs(*host);
    return host;
}

void MenuLayer::showPopup(const PopupCreateFunc& popupCreateFunc) {
    auto* parent = dynamic_cast<Layer*>(getParent());
    if (!parent) {
        applog("MenuLayer: showPopup needs the host on a widget layer, no popup opened");
        return;
    }
    G::showPopup(popupCreateFunc, parent, needHideBannerAdOnPopup);
}

}  // namespace game
