/*
 * Routes each finger's events to handlers. A "began" is offered to the listeners, or to the modal
 * handler alone, and the takers are stored as claims under the finger's id; later events look up
 * that id and reach only those claims. Handlers may call back into this object, so they are run
 * from copies or moved-out claims, not from the live containers.
 */
#include "engine/core/Touch.h"

#include <algorithm>
#include <string>

#include "engine/core/Error.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// A node counts as within itself. A null node is within nothing, so the modal handler's claims
// survive cancelTouchesWithin().
bool isWithin(const Node* node, const Node* root) {
    for (; node; node = node->getParent())
        if (node == root) return true;
    return false;
}
}  // namespace

std::string_view toString(TouchEventType type) {
    switch (type) {
        case TouchEventType::Began: return "began";
        case TouchEventType::Moved: return "moved";
        case TouchEventType::Ended: return "ended";
        case TouchEventType::Cancelled: return "cancelled";
    }
    return "?";
}

void TouchInput::registerNode(Node* node, TouchHandler handler) {
    auto h = std::make_shared<TouchHandler>(std::move(handler));
    // Swaps the pointer, not the function behind it: touches already claimed keep the old handler
    // to their end.
    for (auto& l : listeners_)
        if (l.node.get() == node) { l.handler = h; return; }
    listeners_.push_back({Weak<Node>(node), h});
}

void TouchInput::unregisterNode(Node* node) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.node.get() == node; });
}

bool TouchInput::isRegistered(Node* node) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.node.get() == node; });
}

void TouchInput::deliver(const std::vector<Claim>& claims, TouchEventType type, Vec2 p) {
    for (auto& c : claims)
        guarded([&] { (*c.handler)(type, p); });
}

bool TouchInput::handle(int id, TouchEventType type, Vec2 p) {
    std::erase_if(listeners_, [](const Listener& l) { return l.node.expired(); });
    if (type == TouchEventType::Began) {
        if (auto stale = touches_.find(id); stale != touches_.end()) {
            // The platform lost this finger's end: its claimants would wait for it for ever.
            Touch touch = std::move(stale->second);
            touches_.erase(stale);
            log::write("touch " + std::to_string(id) + " began again before it ended: the earlier one is cancelled");
            deliver(touch.claims, TouchEventType::Cancelled, touch.last);
        }
        if (modal_) {
            // The copy keeps the function alive if the call replaces or ends the modal handler.
            // Its answer is ignored; the finger is claimed either way.
            auto modal = modal_;
            guarded([&] { (*modal)(type, p); });
            touches_[id] = {{Claim{Ptr<Node>(), modal}}, p};
            return true;
        }
        std::vector<Claim> taken;
        // Handlers may register or unregister nodes during the loop; a listener removed midway is
        // still offered this touch.
        auto snapshot = listeners_;
        for (auto& l : snapshot) {
            Ptr<Node> node = l.node.lock();
            if (!node || !node->isRunning() || (gate_ && !gate_(node.get()))) continue;
            bool answer = false;
            guarded([&] { answer = (*l.handler)(type, p); });
            if (answer) taken.push_back({node, l.handler});
        }
        if (taken.empty()) return false;
        touches_[id] = {std::move(taken), p};
        return true;
    }
    auto it = touches_.find(id);
    if (it == touches_.end()) return false;
    it->second.last = p;
    // Copied, and erased below on an end, before delivery, so a handler that changes touches_
    // cannot disturb the loop.
    std::vector<Claim> claims = it->second.claims;
    if (type == TouchEventType::Ended || type == TouchEventType::Cancelled) touches_.erase(it);
    deliver(claims, type, p);
    return true;
}

void TouchInput::cancelTouchesWithin(Node* root) {
    if (!root) return;
    // Taken out first: a claimant's handler may start or end touches meanwhile.
    std::vector<std::pair<std::vector<Claim>, Vec2>> cancelled;
    for (auto it = touches_.begin(); it != touches_.end();) {
        auto& claims = it->second.claims;
        // Claims to keep move to the front in their order: of A, B, C with only B inside root, A
        // and C stay and B is cancelled.
        auto within = std::stable_partition(claims.begin(), claims.end(),
                                            [&](const Claim& c) { return !isWithin(c.node.get(), root); });
        if (within != claims.end()) {
            cancelled.emplace_back(std::vector<Claim>(std::make_move_iterator(within), std::make_move_iterator(claims.end())),
                                   it->second.last);
            claims.erase(within, claims.end());
        }
        it = claims.empty() ? touches_.erase(it) : std::next(it);
    }
    for (auto& [claims, last] : cancelled) deliver(claims, TouchEventType::Cancelled, last);
}

void TouchInput::setModalHandler(TouchHandler handler) {
    // An empty handler must become a null pointer, because handle() tests only the pointer.
    modal_ = handler ? std::make_shared<TouchHandler>(std::move(handler)) : nullptr;
}

void TouchInput::clear() {
    listeners_.clear();
    touches_.clear();
    modal_.reset();
}

}  // namespace engine
