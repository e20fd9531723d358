#pragma once
// Single-touch input for registered nodes. Each finger is its own touch: its "began" goes to
// every registered node that is running and that the gate lets through, and the later events
// of that finger only to those that answered true. A touch whose end can no longer come (its
// finger began again, or its claimants' scene is leaving) is cancelled to its claimants, so
// none of them waits for it for ever.
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace engine {

enum class TouchEventType { Began, Moved, Ended, Cancelled };

std::string_view toString(TouchEventType type);

using TouchHandler = std::function<bool(TouchEventType, Vec2)>;

class TouchInput {
public:
    // One handler per node; registering again replaces it.
    void registerNode(Node* node, TouchHandler handler);
    void unregisterNode(Node* node);
    bool isRegistered(Node* node) const;

    // Delivers one event of finger `id`. Answers whether any node took the "began"
    // (for the other kinds, whether the touch was being followed).
    bool handle(int id, TouchEventType type, Vec2 worldPoint);
    // Whether a node still follows finger id.
    bool isTracking(int id) const { return touches_.count(id) != 0; }

    // Which nodes may take a new touch (the director closes it to a scene that is leaving).
    // Unset: every running node may.
    using Gate = std::function<bool(Node* node)>;
    void setGate(Gate gate) { gate_ = std::move(gate); }
    // Sends "cancelled", at the last point of its touch, to every claimant within `root`'s
    // tree; the claimants outside it follow their fingers on.
    void cancelTouchesWithin(Node* root);

    // While set, every new finger goes to this handler alone, which follows it to its end
    // (a modal box over the scene); fingers already followed carry on as before. An empty
    // handler ends the modal state.
    void setModalHandler(TouchHandler handler);
    bool hasModalHandler() const { return modal_ != nullptr; }

    // Forgets every listener, touch and the modal handler; the gate stays.
    void clear();

private:
    struct Listener {
        Weak<Node> node;
        std::shared_ptr<TouchHandler> handler;
    };
    struct Claim {
        Ptr<Node> node;  // held alive until its touch ends
        std::shared_ptr<TouchHandler> handler;
    };
    struct Touch {
        std::vector<Claim> claims;
        Vec2 last;  // where a cancel is delivered
    };
    static void deliver(const std::vector<Claim>& claims, TouchEventType type, Vec2 p);

    std::vector<Listener> listeners_;
    std::map<int, Touch> touches_;
    std::shared_ptr<TouchHandler> modal_;
    Gate gate_;
};

}  // namespace engine
