#pragma once
// A vertical, unpaged scroll list whose items are stacked upward, one above the other, and
// report taps. Items that a tap reaches scroll fully into view before their click runs.
#include <functional>

#include "game/framework/ScrollLayer.h"

namespace game {

class SidebarList : public ScrollLayer {
public:
    // item: the tapped item; point: the touch point in world points.
    using ClickFunc = std::function<void(Layer* item, Vec2 point)>;

    // Centre-anchored, set up with its container at the list's own size.
    static Ptr<SidebarList> create(float width, float height, float centerXOffset, float buttonYPadding);

    // `subLayer` is centre-anchored; `attrs` runs on it last, after the list has set its
    // touch handlers.
    void addSubLayer(const Ptr<Layer>& subLayer, int tag, ClickFunc onClick,
                     const std::function<void(Layer&)>& attrs = {});

    float totalItemHeight = 0;
    Weak<Layer> lastItemSelected;
    float centerXOffset() const { return centerXOffset_; }
    float buttonYPadding() const { return buttonYPadding_; }

    // How long a tapped item takes to scroll into view.
    static constexpr float kScrollIntoViewSeconds = 0.1f;

protected:
    SidebarList(float centerXOffset, float buttonYPadding)
        : centerXOffset_(centerXOffset), buttonYPadding_(buttonYPadding) {}

private:
    void itemTapped(Layer* item, Vec2 point, const ClickFunc& onClick);

    float centerXOffset_;
    float buttonYPadding_;
};

namespace config_sidebar {

Ptr<SidebarList> createSidebar(float width, float height, float centerXOffset, float buttonYPadding);

}  // namespace config_sidebar
}  // namespace game
