#pragma once
// The base widget: a full-window node with a touch tree. A scene's root layer gets the
// screen's touches from the platform and hands each to the highest-priority responder that
// was hit; that responder then owns the touch until it ends, wherever the finger goes.
#include <functional>
#include <optional>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"
#include "engine/core/Touch.h"

namespace game {

using engine::Ptr;
using engine::TouchEventType;
using engine::Vec2;
using engine::Weak;

struct LayoutRecord;

// The root of the tree the node hangs in: its scene once it is on one (the node itself when it
// has no parent).
engine::Node* treeRootOf(const engine::Node* node);

class Layer : public engine::Node {
public:
    static constexpr int MAX_TOUCH_PRIORITY = 99999999;

    static Ptr<Layer> create();

    // --- replaceable operations (a scene may swap them on one instance) -------------------
    std::function<bool(TouchEventType, Vec2)> onTouch = [this](TouchEventType t, Vec2 p) { return handleTouch(t, p); };
    std::function<bool(Vec2)> onTouchBegan = [this](Vec2 p) { return touchBegan(p); };
    std::function<void(Vec2)> onTouchMoved = [this](Vec2 p) { touchMoved(p); };
    std::function<void(Vec2)> onTouchEnded = [this](Vec2 p) { touchEnded(p); };

    // Node hooks, looked up at each event; empty does nothing.
    std::function<void()> onEnter;
    std::function<void()> onExit;
    std::function<void()> onEnterTransitionFinish;
    std::function<void()> onExitTransitionStart;
    std::function<void()> onCleanup;

    // --- the class's own behaviour --------------------------------------------------------
    // What onTouch does unless replaced: the dispatcher, or a subclass's own handling.
    virtual bool handleTouch(TouchEventType type, Vec2 worldPoint) { return dispatchTouch(type, worldPoint); }
    bool dispatchTouch(TouchEventType type, Vec2 worldPoint);
    virtual bool touchBegan(Vec2 worldPoint);
    virtual void touchMoved(Vec2 worldPoint);
    virtual void touchEnded(Vec2 worldPoint);
    // Puts the class's own handling back after a scene replaced onTouch.
    void restoreOnTouch();

    // --- handlers -------------------------------------------------------------------------
    // The answer to "began": nothing or true accepts, false refuses.
    std::function<std::optional<bool>(Layer* sender, Vec2 point)> touchBeganHandler;
    std::function<void(Layer* sender, Vec2 point)> touchMovedHandler;
    std::function<void(Layer* sender, Vec2 point)> touchEndedHandler;
    // Runs at every end of a touch this layer handled itself, after touchEndedHandler.
    std::function<void(Layer* sender)> tapHandler;

    // --- touch tree -----------------------------------------------------------------------
    bool isTouchEnabled = false;
    // Hit only where one of its own responders is hit.
    bool touchThroughTransparent = false;

    virtual bool touchHit(Vec2 worldPoint);
    int getTouchPriority() const { return touchPriority_; }
    void setTouchPriority(int priority);
    Layer* getTouchDispatcher() const { return touchDispatcher_.get(); }
    void addToTouchResponders(Layer* child);
    void removeFromTouchResponders(Layer* child);
    void removeAllTouchResponders();
    void reorderTouchResponders();
    // The live members, in asking order.
    std::vector<Layer*> getTouchResponders() const;
    bool hasTouchBegun() const { return touchHasBegan_; }
    int getOldTouchPriority() const { return oldTouchPriority_; }

    // Makes this layer a receiver of the platform's single touches (scene roots only).
    void enableTouchDispatching(bool on);

    static bool GLOBAL_TOUCH_INTERCEPTED;
    static void setGlobalTouchIntercepted(bool state) { GLOBAL_TOUCH_INTERCEPTED = state; }

    // Runs an action while the layer cannot be hit.
    Ptr<engine::Action> runActionSafe(const Ptr<engine::FiniteTimeAction>& action);
    engine::Action* getSafeAction() const { return actionRunningSafe_.get(); }

    // Builds children from records (see LayoutRecord).
    void layout(const std::vector<LayoutRecord>& records);

protected:
    Layer();
    void didEnter() override;
    void willExit() override;
    void didFinishEnterTransition() override;
    void didStartExitTransition() override;
    void willCleanup() override;

private:
    void compactResponders();

    int touchPriority_ = 0;
    Weak<Layer> touchDispatcher_;
    std::vector<Weak<Layer>> touchResponders_;  // never owning
    bool touchHasBegan_ = false;
    int oldTouchPriority_ = 0;
    Ptr<Layer> captured_;  // kept alive until its touch ends
    Ptr<engine::Action> actionRunningSafe_;
    std::optional<bool> origIsTouchEnabled_;
};

}  // namespace game
