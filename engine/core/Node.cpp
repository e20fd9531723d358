/*
 * Implements the scene tree: ordered children, transforms, lifecycle hooks, and the actions and
 * timers tied to a node. A parent owns its children through Ptr, while parent_ is a plain back
 * pointer that is cleared on detaching and on destruction. Lifecycle calls run the node's own hook
 * first and then pass down to the children. Since hooks may add or remove nodes, those walks go
 * over a copy of the child list and hold the node itself. Actions and timers are driven by the
 * Director's managers, so they must be withdrawn when the node goes.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"

namespace engine {

Node::Node() = default;

Node::~Node() {
    auto& director = Director::instance();
    // Both managers are given this node's raw address as a target, so the entries go before the
    // memory does.
    director.actionManager().removeTarget(this);
    director.scheduler().unscheduleAllForTarget(this);
    for (auto& a : actions_) a->stop();
    // Children someone else still holds outlive us with no parent.
    for (auto& c : children_) c->parent_ = nullptr;
}

Ptr<Node> Node::create() { return Ptr<Node>(new Node()); }

// --- tree -------------------------------------------------------------------------------

void Node::insertChild(const Ptr<Node>& child, int z) {
    child->z_ = z;
    // The list stays sorted by z, and equal values keep the order of adding: a new child with z 0
    // in a list of 0, 0, 5 lands at index 2.
    auto pos = std::upper_bound(children_.begin(), children_.end(), z,
                                [](int zz, const Ptr<Node>& c) { return zz < c->z_; });
    children_.insert(pos, child);
}

void Node::addChild(const Ptr<Node>& child) { addChild(child, child ? child->z_ : 0, child ? child->tag_ : -1); }
void Node::addChild(const Ptr<Node>& child, int z) { addChild(child, z, child ? child->tag_ : -1); }

void Node::addChild(const Ptr<Node>& child, int z, int tag) {
    // A child that already has a parent is ignored, not moved; it has to be removed from the old
    // parent first.
    if (!child || child.get() == this || child->parent_) return;
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, z);
    // The child is linked before its hooks run, so they can see their parent. A child joining a
    // running tree catches up on the stages its parent has been through.
    if (running_) {
        child->enter();
        if (transitionFinished_) child->enterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::detachChild(std::size_t index, bool doCleanup) {
    // Holds the child through its hooks and the erase, even if the list had the last reference.
    Ptr<Node> child = children_[index];
    if (child->running_) {
        child->exitTransitionDidStart();
        child->exit();
    }
    if (doCleanup) child->cleanup();
    // The hooks above may have changed the list; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // If a hook has already removed the child, there is nothing left to unlink.
    if (it != children_.end()) {
        child->parent_ = nullptr;
        children_.erase(it);
    }
}

void Node::removeChild(Node* child, bool doCleanup) {
    if (!child) return;
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) { detachChild(i, doCleanup); return; }
}

void Node::removeChildByTag(int tag, bool doCleanup) { removeChild(getChildByTag(tag), doCleanup); }

void Node::removeFromParentAndCleanup(bool doCleanup) {
    if (parent_) parent_->removeChild(this, doCleanup);
}

void Node::removeAllChildren(bool doCleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, doCleanup);
}

void Node::reorderChild(Node* child, int z) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const Ptr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // Without this reference the erase could destroy the node before it is inserted again.
    Ptr<Node> hold = *it;
    children_.erase(it);
    insertChild(hold, z);
}

void Node::setLocalZOrder(int z) {
    // A node with a parent must be moved within the sorted list; setting z_ alone would leave it
    // out of order.
    if (parent_) parent_->reorderChild(this, z);
    else z_ = z;
}

// --- geometry ---------------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    // With ignoreAnchor_ the position names the node's lower left corner, so the anchor is added
    // here to cancel the shift below when the node is neither scaled nor turned.
    Vec2 pos = ignoreAnchor_ ? position_ + anchor : position_;
    // Most nodes never turn; skip the trigonometry for them.
    float c = 1, s = 0;
    if (rotation_ != 0) {
        float rad = rotation_ * std::numbers::pi_v<float> / 180.0f;
        c = std::cos(rad);
        s = std::sin(rad);
    }
    // Clockwise turn in a y-up space.
    Affine m{c * scaleX_, -s * scaleX_, s * scaleY_, c * scaleY_, pos.x, pos.y};
    // Shifts the origin so that the anchor point lands on pos. With scale 2, no turn, anchor (10,
    // 20) and pos (100, 50), the origin goes to (80, 10), and the anchor maps back to (100, 50).
    m.tx -= m.a * anchor.x + m.c * anchor.y;
    m.ty -= m.b * anchor.x + m.d * anchor.y;
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    // Each ancestor is multiplied on the left, so the innermost transform applies to a point
    // first.
    for (Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
    return m;
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's coordinates and encloses the turned and scaled content.
    return nodeToParentTransform().applyRect({0, 0, size_.width, size_.height});
}

// --- lifecycle --------------------------------------------------------------------------

void Node::enter() {
    Ptr<Node> hold(this);
    transitionFinished_ = false;
    // Set before didEnter, so a child added from that hook enters at once through addChild; the
    // running_ test in the loop keeps it from entering twice.
    running_ = true;
    didEnter();
    auto children = children_;
    for (auto& c : children)
        if (c->parent_ == this && !c->running_) c->enter();
}

void Node::enterTransitionDidFinish() {
    Ptr<Node> hold(this);
    transitionFinished_ = true;
    didFinishEnterTransition();
    auto children = children_;
    for (auto& c : children)
        if (c->parent_ == this) c->enterTransitionDidFinish();
}

void Node::exitTransitionDidStart() {
    Ptr<Node> hold(this);
    didStartExitTransition();
    auto children = children_;
    for (auto& c : children)
        if (c->parent_ == this) c->exitTransitionDidStart();
}

void Node::exit() {
    Ptr<Node> hold(this);
    willExit();
    auto children = children_;
    for (auto& c : children)
        if (c->parent_ == this && c->running_) c->exit();
    // Cleared last, so the node still counts as running while its hook and its children's exits
    // take place.
    running_ = false;
}

void Node::cleanup() {
    Ptr<Node> hold(this);
    willCleanup();
    // Stops this node's actions and timers even if it was not running, then does the same down the
    // tree.
    stopAllActions();
    unscheduleAll();
    auto children = children_;
    for (auto& c : children)
        if (c->parent_ == this) c->cleanup();
}

// --- actions ----------------------------------------------------------------------------

Ptr<Action> Node::runAction(const Ptr<Action>& action) {
    if (!action) return action;
    action->startWithTarget(this);
    actions_.push_back(action);
    Director::instance().actionManager().addTarget(this);
    return action;
}

void Node::stopAction(const Ptr<Action>& action) {
    if (!action) return;
    // A stopped action stays in the list and only the dirty flag is raised, so stopping one from
    // within a walk over the actions does not invalidate that walk.
    for (auto& a : actions_)
        if (a == action && !a->isStopped()) {
            a->stop();
            actionsDirty_ = true;
        }
}

void Node::stopAllActions() {
    for (auto& a : actions_) a->stop();
    if (!actions_.empty()) actionsDirty_ = true;
}

int Node::getNumberOfRunningActions() const {
    // Stopped or finished actions may still be in the list, so its size would count too many.
    return static_cast<int>(std::count_if(actions_.begin(), actions_.end(),
                                          [](const Ptr<Action>& a) { return !a->isStopped() && !a->isDone(); }));
}

// --- timers -----------------------------------------------------------------------------

TimerId Node::scheduleOnce(std::function<void()> fn, float delay) {
    return Director::instance().scheduler().schedule(
        this, [fn = std::move(fn)](float) { fn(); }, 0, 0, delay);
}

TimerId Node::schedule(std::function<void(float)> fn, float interval) {
    // The interval is passed a second time where scheduleOnce passes its delay, so the first call
    // also waits one interval.
    return Director::instance().scheduler().schedule(this, std::move(fn), interval, Scheduler::kRepeatForever,
                                                     interval);
}

void Node::unschedule(TimerId id) { Director::instance().scheduler().unschedule(id); }

void Node::unscheduleAll() { Director::instance().scheduler().unscheduleAllForTarget(this); }

}  // namespace engine
