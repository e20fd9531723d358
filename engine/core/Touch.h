#pragma once
// Single-touch input for registered nodes. Each finger is its own touch: its "began" goes to
// every registered node that is running, and the later events of that finger only to those
// that answered true.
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
    bool isTracking(int id) const { return claims_.count(id) != 0; }

    // While set, every new finger goes to this handler alone, which follows it to its end
    // (a modal box over the scene); fingers already followed carry on as before. An empty
    // handler ends the modal state.
    void setModalHandler(TouchHandler handler);
    bool hasModalHandler() const { return modal_ != nullptr; }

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
    std::vector<Listener> listeners_;
    std::map<int, std::vector<Claim>> claims_;
    std::shared_ptr<TouchHandler> modal_;
};

}  // namespace engine
