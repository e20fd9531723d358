#pragma once
// A window onto a larger container: the container's bottom-left corner sits at the content
// offset from the view's bottom-left corner, and the renderer clips it to the view box.
// Touches are the business of the widget built over it.
#include "engine/core/Node.h"

namespace engine {

class Action;

class ScrollView : public Node {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // Duration of setContentOffset(offset, true).
    static constexpr float kAnimationDuration = 0.15f;

    // Without a container a plain node of the view's size is made.
    static Ptr<ScrollView> create(Size viewSize, Ptr<Node> container = nullptr);

    Size getViewSize() const { return getContentSize(); }
    void setViewSize(Size size) { setContentSize(size); }

    Node* getContainer() const { return container_.get(); }
    // Replaces the content; the new container starts at offset (0, 0).
    void setContainer(Ptr<Node> container);

    // Offset y = 0 shows the container's bottom; viewHeight - containerHeight its top.
    Vec2 getContentOffset() const;
    // At once, or with a short ease-out; either way a running offset animation ends first.
    void setContentOffset(Vec2 offset, bool animated = false);
    // A steady move over `seconds` (at once for 0 or less).
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    bool isAnimating() const;

    // The offsets that keep the view filled: min = view - container (scaled), max = (0, 0).
    // For a container smaller than the view min is above max on that axis.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0, 0}; }

    // A bounceable view takes any offset it is given; otherwise offsets are held within
    // min..max on the scrolling axes (a container smaller than the view rests at 0).
    bool isBounceable() const { return bounceable_; }
    void setBounceable(bool on) { bounceable_ = on; }
    Direction getDirection() const { return direction_; }
    void setDirection(Direction d) { direction_ = d; }

    bool isClippingToBounds() const { return clipping_; }
    void setClippingToBounds(bool on) { clipping_ = on; }
    // The view box in the view's own space.
    std::optional<Rect> clippingRect() const override;

protected:
    ScrollView() = default;
    ~ScrollView() override;

private:
    Vec2 limited(Vec2 offset) const;
    void stopAnimation();
    void animateTo(Vec2 offset, float seconds, bool easeOut);

    Ptr<Node> container_;
    Ptr<Action> animation_;
    bool bounceable_ = true;
    bool clipping_ = true;
    Direction direction_ = Direction::Vertical;
};

}  // namespace engine
