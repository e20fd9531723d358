#include "engine/platform/Accelerometer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Error.h"

namespace engine {

Accelerometer& Accelerometer::instance() {
    static Accelerometer accelerometer;
    return accelerometer;
}

// A dead node's entry goes first, so a new node born at the same address is not taken for it.
void Accelerometer::prune() {
    std::erase_if(entries_, [](const Entry& e) { return e.node.expired(); });
}

Accelerometer::Entry* Accelerometer::find(Node* node) {
    prune();
    for (auto& e : entries_)
        if (e.node.get() == node) return &e;
    return nullptr;
}

void Accelerometer::setHandler(Node* node, Handler handler) {
    if (!node) return;
    Entry* e = find(node);
    if (!handler) {
        if (e) std::erase_if(entries_, [node](const Entry& x) { return x.node.get() == node; });
        return;
    }
    if (e)
        e->handler = std::move(handler);
    else
        entries_.push_back(Entry{Weak<Node>(node), std::move(handler), false});
}

void Accelerometer::setEnabled(Node* node, bool enabled) {
    if (Entry* e = find(node)) e->enabled = enabled;
}

bool Accelerometer::isEnabled(Node* node) const {
    for (const auto& e : entries_)
        if (!e.node.expired() && e.node.get() == node) return e.enabled;
    return false;
}

void Accelerometer::inject(float x, float y, float z, double timestamp) {
    Director::instance().post([x, y, z, timestamp] { instance().deliver(x, y, z, timestamp); });
}

void Accelerometer::shakeBurst(double timestamp) {
    // Back and forth about three times, strongest along y (the phone shaken up and down),
    // with gravity on z.
    for (int i = 0; i < kShakeSamples; ++i) {
        float swing = (i % 2 == 0) ? 1.0f : -1.0f;
        float envelope = 1.0f + 0.5f * std::sin(static_cast<float>(i) * 0.5f);
        inject(1.2f * swing * envelope, 2.5f * swing * envelope, -1.0f - 0.8f * swing, timestamp + i / 60.0);
    }
}

void Accelerometer::deliver(float x, float y, float z, double timestamp) {
    prune();
    // Handlers may register, switch or remove others (or their own node): go by a snapshot of
    // the nodes and look each one up again just before its call.
    std::vector<Weak<Node>> nodes;
    for (const auto& e : entries_) nodes.push_back(e.node);
    for (const auto& weak : nodes) {
        Ptr<Node> node = weak.lock();
        if (!node || !node->isRunning()) continue;
        Entry* e = find(node.get());
        if (!e || !e->enabled || !e->handler) continue;
        Handler handler = e->handler;  // the call may replace the entry
        guarded([&] { handler(x, y, z, timestamp); });
    }
}

}  // namespace engine
