#include "game/framework/ScrollLayer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/framework/SpriteLayer.h"
#include "game/base/Globals.h"
#include "host/Utils.h"

namespace game {

float SCROLL_STATIC_TOOL_CLICK_MOVE_THRESHOLD() { return G::iOSValue2(20.0f, 30.0f); }

namespace {

void dim(Layer* item, bool on) { host::Utils::sharedUtils()->setColorDim(item, on); }

bool isDraggable(Layer* item) {
    auto* sprite = dynamic_cast<SpriteLayer*>(item);
    return sprite && sprite->moveOnTouch;
}

}  // namespace

ScrollLayer::ScrollLayer() {
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
}

Ptr<ScrollLayer> ScrollLayer::create() { return Ptr<ScrollLayer>(new ScrollLayer()); }

void ScrollLayer::setupScroll() {
    const engine::Size size = getContentSize();
    if (!scrollView) {
        container = Layer::create();
        scrollView = engine::ScrollView::create(size, container);
        scrollView->ignoreAnchorPointForPosition(false);
        scrollView->setAnchorPoint({0.5f, 0.5f});
        scrollView->setPosition(size.width / 2, size.height / 2);
        scrollView->setClippingToBounds(true);
        // Takes every offset it is given: the limits are this layer's business. The view has
        // no touch input of its own; this layer decides what a touch does.
        scrollView->setBounceable(true);
        scrollView->setDirection(direction);
        addChild(scrollView);
    }
    containerSize = size;
    container->setContentSize(size);
}

bool ScrollLayer::hasContainerItemTouched() const {
    if (!container) return false;
    auto members = container->getTouchResponders();
    return !members.empty() && members.front()->getTouchPriority() == MAX_TOUCH_PRIORITY;
}

void ScrollLayer::touchContainer(Vec2 p) {
    containerTouched = true;
    Ptr<Layer> hold = container;
    if (auto handler = hold->onTouch) handler(TouchEventType::Began, p);
}

Layer* ScrollLayer::containerItemAt(Vec2 p) const {
    Layer* best = nullptr;
    for (Layer* m : container->getTouchResponders())
        if (m->touchHit(p) && (!best || m->getTouchPriority() > best->getTouchPriority())) best = m;
    return best;
}

bool ScrollLayer::scrollTouch(TouchEventType type, Vec2 p) {
    if (!scrollView) return true;
    // A tap may close the list that holds this layer.
    Ptr<ScrollLayer> hold(this);
    Ptr<Layer> holdContainer = container;
    switch (type) {
        case TouchEventType::Began: began(p); break;
        case TouchEventType::Moved: moved(p); break;
        case TouchEventType::Ended: ended(p, false); break;
        case TouchEventType::Cancelled: ended(p, true); break;
    }
    return true;
}

void ScrollLayer::began(Vec2 p) {
    touchPoint = lastPoint = p;
    touchOffset = scrollView->getContentOffset();
    totalMoveDistance = 0;
    Layer* item = containerItemAt(p);
    toolTouched = Weak<Layer>(item);
    if (item) dim(item, true);
}

void ScrollLayer::moved(Vec2 p) {
    if (containerTouched && hasContainerItemTouched()) {
        // The item that took the touch over follows the finger.
        if (auto handler = container->onTouch) handler(TouchEventType::Moved, p);
        lastPoint = p;
        return;
    }
    const float diff = p.y - touchPoint.y;
    const float diff2 = p.x - touchPoint.x;
    const Vec2 newOffset{touchOffset.x, touchOffset.y + diff};
    totalMoveDistance += std::fabs(p.y - lastPoint.y);

    const float H = viewHeight(), C = containerHeight();
    const float border = SCROLL_BORDER_RESTRICTION_FACTOR * H;
    const bool scrollAllowed = diff >= 0 ? newOffset.y <= border : newOffset.y >= (H - C) - border;

    bool pickedUp = false;
    Layer* tool = toolTouched.get();
    if ((!tool || isDraggable(tool)) && std::fabs(diff2) >= SCROLL_TOOL_PICKUP_THRESHOLD &&
        std::fabs(diff2) > std::fabs(diff) && std::fabs(diff) <= H * paginateFactor)
        pickedUp = handOver(p);

    if (!pickedUp) {
        // A list at rest needs a few points of travel before it moves; once it moves, every
        // move scrolls.
        if (isScrollMoving || std::fabs(diff) > SCROLL_MOVE_THRESHOLD) {
            isScrollMoving = true;
            if (scrollAllowed) scrollView->setContentOffset(newOffset);
        }
    }
    lastPoint = p;
}

bool ScrollLayer::handOver(Vec2 p) {
    // The first item met on the way from where the touch began to where the finger is.
    const Vec2 way = p - touchPoint;
    const float shares[] = {0.0f, 1.0f / 3, 2.0f / 3, 1.0f};
    std::optional<Vec2> point;
    for (float share : shares) {
        Vec2 sample = touchPoint + way * share;
        if (containerItemAt(sample)) {
            point = sample;
            break;
        }
    }
    if (!point) return false;

    touchContainer(*point);
    if (hasContainerItemTouched()) {
        if (auto handler = container->onTouch) handler(TouchEventType::Moved, p);
        untouchScrollOnToolPickup = true;
        ended(p, false);
        if (Layer* tool = toolTouched.get()) dim(tool, false);
        return true;
    }
    // Nobody took it: close the container's touch again.
    if (auto handler = container->onTouch) handler(TouchEventType::Ended, *point);
    return false;
}

void ScrollLayer::bounceBack(Vec2 p) {
    // Judged by the offset the finger asked for, not the one the limits let it reach.
    const float diff = p.y - touchPoint.y;
    const float top = viewHeight() - containerHeight();
    if (diff > 0 && touchOffset.y + diff > 0)
        scrollView->setContentOffsetInDuration({touchOffset.x, std::max(0.0f, top)}, SCROLL_MOVE_DURATION);
    else if (diff < 0 && touchOffset.y + diff < top)
        scrollView->setContentOffsetInDuration({touchOffset.x, top}, SCROLL_MOVE_DURATION);
}

void ScrollLayer::ended(Vec2 p, bool cancelled) {
    isScrollMoving = false;
    if (untouchScrollOnToolPickup || !hasContainerItemTouched()) bounceBack(p);
    if (untouchScrollOnToolPickup) {
        // A hand-over: the item keeps the container's touch.
        untouchScrollOnToolPickup = false;
        return;
    }
    Ptr<Layer> tool = toolTouched.lock();
    toolTouched.reset();
    if (tool && !hasContainerItemTouched()) {
        dim(tool.get(), false);
        if (!cancelled && totalMoveDistance <= SCROLL_STATIC_TOOL_CLICK_MOVE_THRESHOLD()) {
            if (auto handler = tool->onTouch) handler(TouchEventType::Began, p);
            if (auto handler = tool->onTouch) handler(TouchEventType::Ended, p);
        }
    }
    if (containerTouched) {
        // The item that owns the container's touch gets its end and its priority back. A
        // cancelled touch is passed on as such, so a handed-over item never keeps a touch
        // that is gone.
        containerTouched = false;
        if (auto handler = container->onTouch) handler(cancelled ? TouchEventType::Cancelled : TouchEventType::Ended, p);
    }
}

}  // namespace game
