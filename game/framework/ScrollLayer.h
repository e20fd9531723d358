#pragma once
// A vertical list in a clipping scroll view. The scroll layer decides event by event whether a
// touch drags the list, taps the item it started on, or is handed over to an item of the
// container, which then owns the rest of the touch. Items live in `container` and are its
// responders; the scroll layer's own responder list stays empty.
#include "engine/render/ScrollView.h"
#include "game/framework/Layer.h"

namespace game {

// The only direction this game's lists use.
inline constexpr engine::ScrollView::Direction SCROLL_DIRECTION_VERTICAL = engine::ScrollView::Direction::Vertical;
// Travel along the axis before a list that is not yet moving starts to scroll.
inline constexpr float SCROLL_MOVE_THRESHOLD = 5;
// Least travel across the axis for a hand-over to an item.
inline constexpr float SCROLL_TOOL_PICKUP_THRESHOLD = 0;
// How far past either end the content may be dragged, as a share of the view height.
inline constexpr float SCROLL_BORDER_RESTRICTION_FACTOR = 0.75f;
// Every bounce back of the content.
inline constexpr float SCROLL_MOVE_DURATION = 0.2f;
// Largest travel along the axis after which the item touched first is still tapped. It
// depends on the device class, so it is read when needed, never fixed at static start-up.
float SCROLL_STATIC_TOOL_CLICK_MOVE_THRESHOLD();

class ScrollLayer : public Layer {
public:
    // Positioned by its centre. The creator sets the content size (the visible window),
    // `paginated` and `direction`, then calls setupScroll.
    static Ptr<ScrollLayer> create();

    // The first call makes the scroll view and the container; every call gives the container
    // the scroll layer's size.
    void setupScroll();
    // An item owns the container's current touch.
    bool hasContainerItemTouched() const;
    // Sends "began" at the point to the container.
    void touchContainer(Vec2 worldPoint);

    // The scroll layer's own handling of its touches (its class handling). Its dispatcher
    // above has already made the one-touch check. Always true.
    bool scrollTouch(TouchEventType type, Vec2 worldPoint);
    bool handleTouch(TouchEventType type, Vec2 worldPoint) override { return scrollTouch(type, worldPoint); }

    bool paginated = false;
    engine::ScrollView::Direction direction = SCROLL_DIRECTION_VERTICAL;
    // A hand-over needs the travel along the axis to stay within this share of the view height.
    float paginateFactor = 1.0f / 8;
    Ptr<engine::ScrollView> scrollView;
    Ptr<Layer> container;
    engine::Size containerSize;

    // --- state of the current touch -------------------------------------------------------
    Vec2 touchPoint;
    Vec2 lastPoint;
    Vec2 touchOffset;
    float totalMoveDistance = 0;
    Weak<Layer> toolTouched;
    bool containerTouched = false;
    bool untouchScrollOnToolPickup = false;
    bool isScrollMoving = false;

protected:
    ScrollLayer();

private:
    void began(Vec2 p);
    void moved(Vec2 p);
    // A cancelled touch ends like an ended one but taps nothing.
    void ended(Vec2 p, bool cancelled);
    // Puts the content back within its ends when the finger asked for more than that.
    void bounceBack(Vec2 p);
    // Tries to give a sideways drag to an item on its way; true when an item took it.
    bool handOver(Vec2 p);
    // The highest-priority item hit at the point (the first in list order among equals).
    Layer* containerItemAt(Vec2 p) const;
    float viewHeight() const { return getContentSize().height; }
    float containerHeight() const { return container ? container->getContentSize().height : 0; }
};

}  // namespace game
