/*
 * Routes a touch from a scene's root layer to one responder and runs a layer's own handling when
 * no responder takes it. The responder list is kept in descending priority, and ownership of a
 * touch is expressed through it: the owner is raised to MAX_TOUCH_PRIORITY at "began" and put back
 * at the end. A responder's onTouch is by default the same dispatcher, so the search repeats level
 * by level down the tree. Callbacks are copied before they are called, so one may replace or clear
 * itself while it runs.
 */
#include "game/framework/Layer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/base/Globals.h"

namespace game {

// Lets a new "began" take over from a touch that is still open; dispatchTouch clears it again with
// the next event it processes.
bool Layer::GLOBAL_TOUCH_INTERCEPTED = false;

engine::Node* treeRootOf(const engine::Node* node) {
    auto* top = const_cast<engine::Node*>(node);
    while (top && top->getParent()) top = top->getParent();
    return top;
}

Layer::Layer() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(engine::Director::instance().getWinSize());
}

Ptr<Layer> Layer::create() { return Ptr<Layer>(new Layer()); }

void Layer::didEnter() { if (auto f = onEnter) f(); }
void Layer::willExit() { if (auto f = onExit) f(); }
void Layer::didFinishEnterTransition() { if (auto f = onEnterTransitionFinish) f(); }
void Layer::didStartExitTransition() { if (auto f = onExitTransitionStart) f(); }
void Layer::willCleanup() { if (auto f = onCleanup) f(); }

void Layer::restoreOnTouch() {
    onTouch = [this](TouchEventType t, Vec2 p) { return handleTouch(t, p); };
}

// --- own handling ---------------------------------------------------------------------------

bool Layer::touchBegan(Vec2 p) {
    if (!touchBeganHandler) return true;
    auto handler = touchBeganHandler;
    return handler(this, p).value_or(true);
}

void Layer::touchMoved(Vec2 p) {
    if (auto handler = touchMovedHandler) handler(this, p);
}

void Layer::touchEnded(Vec2 p) {
    // Either handler may remove the layer from its parent, so it is held to the end; tapHandler is
    // read after touchEndedHandler has run and may have been changed by it.
    Ptr<Layer> hold(this);
    if (auto handler = touchEndedHandler) handler(this, p);
    if (auto tap = tapHandler) tap(this);
}

// --- responders -----------------------------------------------------------------------------

void Layer::compactResponders() {
    // Dead entries must go before any code compares priorities, since the comparisons in
    // addToTouchResponders and reorderTouchResponders dereference each entry without a null test.
    std::erase_if(touchResponders_, [](const Weak<Layer>& w) { return w.expired(); });
}

std::vector<Layer*> Layer::getTouchResponders() const {
    std::vector<Layer*> out;
    for (auto& w : touchResponders_)
        if (Layer* l = w.get()) out.push_back(l);
    return out;
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_) return;
    touchPriority_ = priority;
    // This reorders the dispatcher's list at once, even in the middle of its dispatch, which is
    // why dispatchTouch walks a copy.
    if (Layer* d = touchDispatcher_.get()) d->reorderTouchResponders();
}

void Layer::addToTouchResponders(Layer* child) {
    if (!child) return;
    child->isTouchEnabled = true;
    child->touchDispatcher_ = Weak<Layer>(this);
    compactResponders();
    // The newcomer goes ahead of its equals: with priorities 5, 3, 3 in the list, a child of
    // priority 3 is inserted at index 1 and is asked before both older ones.
    auto pos = std::find_if(touchResponders_.begin(), touchResponders_.end(), [&](const Weak<Layer>& w) {
        return w.get()->touchPriority_ <= child->touchPriority_;
    });
    touchResponders_.insert(pos, Weak<Layer>(child));
}

void Layer::removeFromTouchResponders(Layer* child) {
    if (!child) return;
    child->isTouchEnabled = false;
    child->touchDispatcher_.reset();
    auto it = std::find_if(touchResponders_.begin(), touchResponders_.end(),
                           [&](const Weak<Layer>& w) { return w.get() == child; });
    if (it != touchResponders_.end()) touchResponders_.erase(it);
}

void Layer::removeAllTouchResponders() { touchResponders_.clear(); }

void Layer::reorderTouchResponders() {
    compactResponders();
    // Equals keep their present order, so a member raised to the front for a touch stays ahead of
    // its equals once its priority is lowered again.
    std::stable_sort(touchResponders_.begin(), touchResponders_.end(), [](const Weak<Layer>& a, const Weak<Layer>& b) {
        return a.get()->touchPriority_ > b.get()->touchPriority_;
    });
}

// --- hit test and dispatch ------------------------------------------------------------------

bool Layer::touchHit(Vec2 p) {
    if (!isTouchEnabled || !isVisible()) return false;
    Vec2 local = convertToNodeSpace(p);
    engine::Size s = getContentSize();
    // The edges count as inside: a layer 100 wide is hit at x = 0 and at x = 100.
    if (local.x < 0 || local.y < 0 || local.x > s.width || local.y > s.height) return false;
    if (!touchThroughTransparent) return true;
    for (Layer* r : getTouchResponders())
        if (r->touchHit(p)) return true;
    return false;
}

void Layer::enableTouchDispatching(bool on) {
    auto& input = engine::Director::instance().touchInput();
    if (!on) {
        input.unregisterNode(this);
        return;
    }
    // The platform calls the instance's current onTouch at each event.
    input.registerNode(this, [this](TouchEventType t, Vec2 p) {
        auto handler = onTouch;
        return handler ? handler(t, p) : false;
    });
}

// A "began" goes to the first live member, in priority order, that is hit and still in this scene.
// If that member has priority 5, it keeps 5 in oldTouchPriority_ and holds 99999999 while the
// touch lasts, so later events find it by priority alone. If no member takes the event, the
// layer's own onTouchBegan, onTouchMoved or onTouchEnded gets it.
bool Layer::dispatchTouch(TouchEventType type, Vec2 p) {
    Ptr<Layer> hold(this);
    const bool isEnd = type == TouchEventType::Ended || type == TouchEventType::Cancelled;

    if (G::isAndroid && G::isBackground) {
        applog("++++++ discard touch events when application is in background ++++++");
        return false;
    }

    if (type == TouchEventType::Began) {
        if (touchHasBegan_) {
            if (!GLOBAL_TOUCH_INTERCEPTED) return false;  // a second finger
            // End the stale touch at the new point, then start afresh.
            if (auto handler = onTouch) handler(TouchEventType::Ended, p);
        }
        touchHasBegan_ = true;
    } else if (isEnd) {
        // An end without an open touch, such as one after a refused "began", is reported as
        // handled but delivered to nobody.
        if (!touchHasBegan_) return true;
        touchHasBegan_ = false;
    }

    GLOBAL_TOUCH_INTERCEPTED = false;

    compactResponders();
    // Strong references to a copy of the list: raising a priority reorders touchResponders_, and a
    // handler may remove or release members while the loop runs.
    std::vector<Ptr<Layer>> members;
    members.reserve(touchResponders_.size());
    for (auto& w : touchResponders_) members.emplace_back(w.get());

    engine::Node* scene = treeRootOf(this);
    for (auto& m : members) {
        // The owner skips the hit test, so it still gets moves and the end when the finger has
        // left it or it can no longer be hit.
        if (m->touchPriority_ != MAX_TOUCH_PRIORITY && !m->touchHit(p)) continue;
        // A member handed on to another scene (a model the next scene took over while this one
        // leaves) is no part of this one's touches any more; it only hears how its touch ends.
        const bool elsewhere = treeRootOf(m.get()) != scene;
        if (type == TouchEventType::Began) {
            if (elsewhere) continue;
            // A member still holding the top priority from a lost touch keeps its real one.
            if (m->touchPriority_ != MAX_TOUCH_PRIORITY) m->oldTouchPriority_ = m->touchPriority_;
            m->setTouchPriority(MAX_TOUCH_PRIORITY);
            captured_ = m;
        }
        // For a move or an end, a member that is merely under the finger is passed over; only the
        // owner goes on.
        if (m->touchPriority_ != MAX_TOUCH_PRIORITY) continue;
        if (elsewhere && type == TouchEventType::Moved) return true;

        auto handler = m->onTouch;
        bool answer = handler ? handler(type, p) : false;
        if (isEnd || (type == TouchEventType::Began && !answer)) {
            // A refused "began" ends the touch here too: nothing else of it will arrive.
            m->setTouchPriority(m->oldTouchPriority_);
            if (type == TouchEventType::Began) touchHasBegan_ = false;
            // The handler may have started another touch here meanwhile, so only this member's own
            // hold is released.
            if (captured_ == m) captured_.reset();
        }
        return answer;
    }

    switch (type) {
        case TouchEventType::Began: {
            auto handler = onTouchBegan;
            bool answer = handler ? handler(p) : true;
            // A refusal closes the touch, so that the next "began" is not turned away as a second
            // finger.
            if (!answer) touchHasBegan_ = false;
            return answer;
        }
        case TouchEventType::Moved:
            if (auto handler = onTouchMoved) handler(p);
            return true;
        case TouchEventType::Ended:
        case TouchEventType::Cancelled:
            if (auto handler = onTouchEnded) handler(p);
            return true;
    }
    return true;
}

// --- safe action ----------------------------------------------------------------------------

Ptr<engine::Action> Layer::runActionSafe(const Ptr<engine::FiniteTimeAction>& action) {
    // Stopping the earlier action means its end step never runs, so its saved flag is put back
    // here; otherwise the new begin step would save false and leave the layer untouchable
    // afterwards.
    if (actionRunningSafe_) {
        stopAction(actionRunningSafe_);
        actionRunningSafe_.reset();
        if (origIsTouchEnabled_) isTouchEnabled = *origIsTouchEnabled_;
    }
    // Emptied so that an action stopped before its begin step has run restores nothing left over
    // from the one before it.
    origIsTouchEnabled_.reset();
    auto begin = engine::CallFunc::create([this] {
        // The flag is saved when the sequence starts, not when it is built, so a change made in
        // between is kept.
        origIsTouchEnabled_ = isTouchEnabled;
        isTouchEnabled = false;
    });
    auto end = engine::CallFunc::create([this] {
        isTouchEnabled = origIsTouchEnabled_.value_or(isTouchEnabled);
        actionRunningSafe_.reset();
    });
    Ptr<engine::Action> seq = engine::sequence(begin, action, end);
    actionRunningSafe_ = seq;
    return runAction(seq);
}

}  // namespace game
