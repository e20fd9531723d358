/*
 * Scrolls by moving a container node inside the view: the content offset is the container's
 * position, with no second copy to keep in step. Both offset setters hold the target within limits
 * and end the running animation before they move anything. An animated move is an action run on
 * the view, which finds the container anew at each step.
 */
#include "engine/render/ScrollView.h"

#include <algorithm>

#include "engine/actions/Action.h"

namespace engine {
namespace {

// Moves the view's container to a new offset, steadily or slowing into the end. It runs
// on the view itself, so that the view's actions are the offset animations.
class ContentMove : public ActionInterval {
public:
    static Ptr<ContentMove> create(float seconds, Vec2 to, bool easeOut) {
        return Ptr<ContentMove>(new ContentMove(seconds, to, easeOut));
    }
    // The start offset is read when the action starts, not when it is created, so the move begins
    // from wherever the container then is.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        if (Node* c = container()) from_ = c->getPosition();
    }
    void update(float t) override {
        Node* c = container();
        if (!c) return;
        // Quadratic ease-out: half the time (t = 0.5) covers 0.75 of the way.
        if (easeOut_) t = 1 - (1 - t) * (1 - t);
        // The end is set to `to_` itself, so rounding cannot leave the container slightly off.
        c->setPosition(t >= 1 ? to_ : from_ + (to_ - from_) * t);
    }

private:
    ContentMove(float seconds, Vec2 to, bool easeOut) : ActionInterval(seconds), to_(to), easeOut_(easeOut) {}
    Node* container() const {
        auto* view = dynamic_cast<ScrollView*>(target_);
        return view ? view->getContainer() : nullptr;
    }
    Vec2 from_, to_;
    bool easeOut_;
};

}  // namespace

Ptr<ScrollView> ScrollView::create(Size viewSize, Ptr<Node> container) {
    Ptr<ScrollView> view(new ScrollView());
    view->setContentSize(viewSize);
    if (!container) {
        container = Node::create();
        container->setContentSize(viewSize);
    }
    view->setContainer(std::move(container));
    return view;
}

ScrollView::~ScrollView() = default;

void ScrollView::setContainer(Ptr<Node> container) {
    // A null or already present container changes nothing, and the current offset stays.
    if (!container || container == container_) return;
    // Must come before the swap, or the old animation would go on to move the new container.
    stopAnimation();
    if (container_) removeChild(container_.get());
    container_ = std::move(container);
    // Placed by its bottom-left corner, whatever its anchor.
    container_->ignoreAnchorPointForPosition(true);
    container_->setPosition(0, 0);
    addChild(container_);
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return {};
    Size view = getViewSize(), c = container_->getContentSize();
    // A container 500 high at scale 2 in a view 300 high gives 300 - 1000 = -700, the offset that
    // shows its top.
    return {view.width - c.width * container_->getScaleX(), view.height - c.height * container_->getScaleY()};
}

Vec2 ScrollView::limited(Vec2 offset) const {
    if (bounceable_) return offset;
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // A container 100 wide in a view 300 wide has lo = 200 and hi = 0; taking the smaller as the
    // lower bound keeps the range valid for std::clamp and rests it at 0. The axis that does not
    // scroll is left as given.
    if (direction_ != Direction::Vertical) offset.x = std::clamp(offset.x, std::min(lo.x, hi.x), hi.x);
    if (direction_ != Direction::Horizontal) offset.y = std::clamp(offset.y, std::min(lo.y, hi.y), hi.y);
    return offset;
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        animateTo(offset, kAnimationDuration, true);
        return;
    }
    stopAnimation();
    if (container_) container_->setPosition(limited(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    if (seconds <= 0) setContentOffset(offset, false);
    else animateTo(offset, seconds, false);
}

void ScrollView::animateTo(Vec2 offset, float seconds, bool easeOut) {
    stopAnimation();
    if (!container_) return;
    // The limit is applied once, to the target, with the sizes and scale of this moment.
    animation_ = runAction(ContentMove::create(seconds, limited(offset), easeOut));
}

void ScrollView::stopAnimation() {
    // An action that has already finished is only let go of, not stopped again.
    if (animation_ && !animation_->isDone()) stopAction(animation_);
    animation_.reset();
}

// A finished or stopped action may still be held in `animation_`, so holding one is not enough.
bool ScrollView::isAnimating() const { return animation_ && !animation_->isDone() && !animation_->isStopped(); }

std::optional<Rect> ScrollView::clippingRect() const {
    if (!clipping_) return std::nullopt;
    Size view = getViewSize();
    return Rect(0, 0, view.width, view.height);
}

}  // namespace engine
