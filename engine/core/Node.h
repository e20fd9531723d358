#pragma once
// The scene-graph node: a transform, a drawing order among siblings, lifecycle events,
// and the actions and timers that run on it while it is part of the running scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class DrawContext;

using TimerId = std::uint64_t;

// Extra data any node may carry, owned by the node (the game keeps its marks here).
struct NodeExtension {
    virtual ~NodeExtension() = default;
};

class Node : public Ref {
public:
    static Ptr<Node> create();

    // --- tree -------------------------------------------------------------------------
    void addChild(const Ptr<Node>& child);
    void addChild(const Ptr<Node>& child, int z);
    void addChild(const Ptr<Node>& child, int z, int tag);
    Node* getChildByTag(int tag) const;
    template <class T>
    T* getChildByTag(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
    const std::vector<Ptr<Node>>& getChildren() const { return children_; }
    Node* getParent() const { return parent_; }
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true) { removeFromParentAndCleanup(cleanup); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren(bool cleanup = true);
    void reorderChild(Node* child, int z);

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getLocalZOrder() const { return z_; }
    void setLocalZOrder(int z);
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // --- geometry ---------------------------------------------------------------------
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }

    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    // A node that ignores its anchor for position is placed by its bottom-left corner;
    // it still scales and turns about its anchor.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void ignoreAnchorPointForPosition(bool on) { ignoreAnchor_ = on; }

    Size getContentSize() const { return size_; }
    virtual void setContentSize(Size s) { size_ = s; }

    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }

    // Clockwise, in degrees.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }

    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    // When on (the default) the node's opacity multiplies into its children's.
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }

    Affine nodeToParentTransform() const;
    Affine parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // The content box in the parent's space.
    Rect getBoundingBox() const;

    // --- lifecycle --------------------------------------------------------------------
    bool isRunning() const { return running_; }
    // Driven by the engine (scene changes, add/remove on a running parent); each calls the
    // matching hook on this node and then reaches the whole subtree.
    void enter();
    void exit();
    void enterTransitionDidFinish();
    void exitTransitionDidStart();
    void cleanup();

    // --- actions ----------------------------------------------------------------------
    Ptr<Action> runAction(const Ptr<Action>& action);
    void stopAction(const Ptr<Action>& action);
    void stopAllActions();
    int getNumberOfRunningActions() const;

    // --- timers -----------------------------------------------------------------------
    // Runs once, `delay` seconds from now (while this node runs).
    TimerId scheduleOnce(std::function<void()> fn, float delay);
    // Runs every `interval` seconds, first one interval from now.
    TimerId schedule(std::function<void(float)> fn, float interval);
    void unschedule(TimerId id);
    void unscheduleAll();

    // --- drawing ----------------------------------------------------------------------
    // Draws this node's own content; `world` maps node space to the frame, `alpha` is the
    // displayed opacity 0..1. Children are drawn by the visit, not here.
    virtual void draw(DrawContext&, const Affine& /*world*/, float /*alpha*/) {}
    // A node that clips its children returns the clip box in its own space.
    virtual std::optional<Rect> clippingRect() const { return std::nullopt; }

    // --- extension --------------------------------------------------------------------
    template <class T>
    T& extension() {
        if (!dynamic_cast<T*>(extension_.get())) extension_ = std::make_unique<T>();
        return static_cast<T&>(*extension_);
    }
    template <class T>
    T* findExtension() const { return dynamic_cast<T*>(extension_.get()); }

protected:
    Node();
    ~Node() override;

    // The node's own hooks, called by enter/exit/... before the subtree is reached.
    // (Named apart from the replaceable per-instance hooks the widget layer adds.)
    virtual void didEnter() {}
    virtual void willExit() {}
    virtual void didFinishEnterTransition() {}
    virtual void didStartExitTransition() {}
    virtual void willCleanup() {}

private:
    friend class ActionManager;
    friend class Scheduler;

    void insertChild(const Ptr<Node>& child, int z);
    void detachChild(std::size_t index, bool cleanup);

    Node* parent_ = nullptr;
    std::vector<Ptr<Node>> children_;  // ordered by z, then insertion
    int tag_ = -1;
    int z_ = 0;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    bool ignoreAnchor_ = false;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    bool cascadeOpacity_ = true;
    Color3B color_;

    bool running_ = false;
    bool transitionFinished_ = false;

    std::vector<Ptr<Action>> actions_;
    bool actionsDirty_ = false;
    std::ptrdiff_t actionSlot_ = -1;  // index in the action manager's target list
    int timerCount_ = 0;

    std::unique_ptr<NodeExtension> extension_;
};

}  // namespace engine
