/*
 * Stacks items in a vertical scroll list and turns taps on them into clicks. addSubLayer() grows
 * the container, places the item above the earlier ones and gives it touch handlers that share one
 * record of the finger's travel. When a touch ends with little travel, itemTapped() notes the
 * item, starts any scroll needed to show it and then calls its click function.
 */
#include "game/shell/config_sidebar.h"

#include <cmath>
#include <memory>

#include "game/base/Globals.h"

namespace game {

namespace {

// The travel a touch on one item has seen, from its begin.
struct ItemTouch {
    float totalMoveY = 0;
    Vec2 lastTouch;
};

}  // namespace

Ptr<SidebarList> SidebarList::create(float width, float height, float centerXOffset, float buttonYPadding) {
    Ptr<SidebarList> list(new SidebarList(centerXOffset, buttonYPadding));
    list->setContentSize({width, height});
    list->paginated = false;
    list->direction = SCROLL_DIRECTION_VERTICAL;
    list->setupScroll();
    return list;
}

void SidebarList::addSubLayer(const Ptr<Layer>& item, int tag, ClickFunc onClick,
                              const std::function<void(Layer&)>& attrs) {
    if (!item) return;
    const float itemHeight = item->getBoundingBox().size.height;
    totalItemHeight += itemHeight + buttonYPadding_;
    container->setContentSize({container->getContentSize().width, totalItemHeight});
    // The padding lies above the item: with heights of 100 and a padding of 10, the first centre
    // is at 110 - 10 - 50 = 50 and the second at 220 - 10 - 50 = 160.
    item->setPosition(getContentSize().width / 2 + centerXOffset_, totalItemHeight - buttonYPadding_ - itemHeight / 2);

    auto touch = std::make_shared<ItemTouch>();
    item->touchBeganHandler = [touch](Layer*, Vec2 p) -> std::optional<bool> {
        touch->totalMoveY = 0;
        touch->lastTouch = p;
        return std::nullopt;
    };
    item->touchMovedHandler = [touch](Layer*, Vec2 p) {
        touch->totalMoveY += std::fabs(p.y - touch->lastTouch.y);
        touch->lastTouch = p;
    };
    // The list's container holds the item, so a strong handle in the item's handler would form a
    // cycle and neither would be freed.
    Weak<SidebarList> weak(this);
    item->touchEndedHandler = [touch, weak, onClick = std::move(onClick)](Layer* sender, Vec2 p) {
        // A touch that travelled along the list was a scroll, not a tap.
        if (touch->totalMoveY > G::iOSValue2(20.0f, 40.0f)) return;
        if (Ptr<SidebarList> self = weak.lock()) self->itemTapped(sender, p, onClick);
    };
    if (attrs) attrs(*item);

    container->addChild(item, 1, tag);
    container->addToTouchResponders(item.get());
    scrollView->setContentOffset({0, getContentSize().height - totalItemHeight}, false);
}

void SidebarList::itemTapped(Layer* item, Vec2 point, const ClickFunc& onClick) {
    // Keeps the item alive even if its click removes it from the list.
    Ptr<Layer> hold(item);
    lastItemSelected = Weak<Layer>(item);
    // Container coordinates: the item with its padding on both sides, and what the view shows.
    const float half = item->getBoundingBox().size.height / 2;
    const float low = item->getPositionY() - half - buttonYPadding_;
    const float high = item->getPositionY() + half + buttonYPadding_;
    const float shown = -scrollView->getContentOffset().y;
    const float view = getContentSize().height;
    std::optional<float> offsetY;
    // The offset is minus the lowest container y in view: with a view of 300, a high of 420 gives
    // -120, which shows 120 to 420.
    if (low < shown) offsetY = -low;
    else if (high > shown + view) offsetY = view - high;
    if (offsetY) scrollView->setContentOffsetInDuration({0, *offsetY}, kScrollIntoViewSeconds);
    if (onClick) onClick(item, point);
}

namespace config_sidebar {

Ptr<SidebarList> createSidebar(float width, float height, float centerXOffset, float buttonYPadding) {
    return SidebarList::create(width, height, centerXOffset, buttonYPadding);
}

}  // namespace config_sidebar
}  // namespace game
