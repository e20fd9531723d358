/*
 * Steps node actions through a list whose entries are tied to the nodes: actionSlot_ is a node's
 * index in targets_, or -1 when it is not listed. While update walks the list, removals only blank
 * their entry and additions go to the end, so indices stay valid; compact closes the gaps
 * afterwards.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Error.h"

namespace engine {

void ActionManager::addTarget(Node* node) {
    if (node->actionSlot_ >= 0) return;
    node->actionSlot_ = static_cast<std::ptrdiff_t>(targets_.size());
    targets_.push_back(node);
}

void ActionManager::removeTarget(Node* node) {
    if (node->actionSlot_ < 0) return;
    targets_[static_cast<std::size_t>(node->actionSlot_)] = nullptr;
    node->actionSlot_ = -1;
    if (!updating_) compact();
}

std::size_t ActionManager::targetCount() const {
    return static_cast<std::size_t>(std::count_if(targets_.begin(), targets_.end(), [](Node* n) { return n; }));
}

// Moves entries down in place and rewrites each slot: in [A, null, C], C goes from slot 2 to 1.
// Order is kept.
void ActionManager::compact() {
    std::size_t out = 0;
    for (Node* n : targets_) {
        if (!n) continue;
        n->actionSlot_ = static_cast<std::ptrdiff_t>(out);
        targets_[out++] = n;
    }
    targets_.resize(out);
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Nodes appended during the walk lie past this count and wait for the next frame.
    const std::size_t count = targets_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Node* node = targets_[i];
        if (!node || !node->isRunning()) continue;
        // A step may drop the last other reference to its node.
        Ptr<Node> hold(node);
        // Actions added during this frame start stepping next frame.
        const std::size_t n = node->actions_.size();
        // The second test covers a list that shrank during a step.
        for (std::size_t j = 0; j < n && j < node->actions_.size(); ++j) {
            Ptr<Action> action = node->actions_[j];
            if (action->isStopped() || action->isDone()) continue;
            // An action whose step raised is taken off rather than raising every frame.
            if (!guarded([&] { action->step(dt); })) action->stop();
            if (action->isDone() || action->isStopped()) node->actionsDirty_ = true;
            if (!node->isRunning()) break;
        }
        if (node->actionsDirty_) {
            std::erase_if(node->actions_, [](const Ptr<Action>& a) { return a->isStopped() || a->isDone(); });
            node->actionsDirty_ = false;
        }
        if (node->actions_.empty() && node->actionSlot_ >= 0) {
            targets_[static_cast<std::size_t>(node->actionSlot_)] = nullptr;
            node->actionSlot_ = -1;
        }
    }
    updating_ = false;
    compact();
}

}  // namespace engine
