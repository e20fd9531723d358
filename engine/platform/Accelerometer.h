#pragma once
// Accelerometer samples (x, y, z in units of g, and a timestamp in seconds) for the layers
// that asked for them. Each node has its own handler and its own delivery switch; samples
// reach only switched-on handlers of nodes that are alive and part of the running scene.
#include <functional>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace engine {

class Accelerometer {
public:
    using Handler = std::function<void(float x, float y, float z, double timestamp)>;

    static Accelerometer& instance();

    // Engine thread. An empty handler removes the node's registration. A new registration
    // starts with delivery off; replacing a handler keeps the node's switch as it was.
    void setHandler(Node* node, Handler handler);
    void setEnabled(Node* node, bool enabled);
    bool isEnabled(Node* node) const;

    // Any thread: the sample is delivered on the engine thread at the start of the next step.
    void inject(float x, float y, float z, double timestamp);
    // A hard shake: a burst of samples swinging well past 1 g on every axis, starting at
    // `timestamp` at 60 samples a second.
    void shakeBurst(double timestamp);
    static constexpr int kShakeSamples = 12;

    // Forgets every registration (between test cases, or a restart).
    void reset() { entries_.clear(); }

private:
    Accelerometer() = default;
    struct Entry {
        Weak<Node> node;
        Handler handler;
        bool enabled = false;
    };
    Entry* find(Node* node);
    void prune();
    void deliver(float x, float y, float z, double timestamp);

    std::vector<Entry> entries_;
};

}  // namespace engine
