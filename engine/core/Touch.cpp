#include "engine/core/Touch.h"

#include <algorithm>

#include "engine/core/Error.h"

namespace engine {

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

bool TouchInput::handle(int id, TouchEventType type, Vec2 p) {
    std::erase_if(listeners_, [](const Listener& l) { return l.node.expired(); });
    if (type == TouchEventType::Began) {
        claims_.erase(id);  // a finger that never ended is forgotten
        if (modal_) {
            auto modal = modal_;
            guarded([&] { (*modal)(type, p); });
            claims_[id] = {Claim{Ptr<Node>(), modal}};
            return true;
        }
        std::vector<Claim> taken;
        auto snapshot = listeners_;
        for (auto& l : snapshot) {
            Ptr<Node> node = l.node.lock();
            if (!node || !node->isRunning()) continue;
            bool answer = false;
            guarded([&] { answer = (*l.handler)(type, p); });
            if (answer) taken.push_back({node, l.handler});
        }
        if (taken.empty()) return false;
        claims_[id] = std::move(taken);
        return true;
    }
    auto it = claims_.find(id);
    if (it == claims_.end()) return false;
    std::vector<Claim> claims = it->second;
    if (type == TouchEventType::Ended || type == TouchEventType::Cancelled) claims_.erase(it);
    for (auto& c : claims)
        guarded([&] { (*c.handler)(type, p); });
    return true;
}

void TouchInput::setModalHandler(TouchHandler handler) {
    modal_ = handler ? std::make_shared<TouchHandler>(std::move(handler)) : nullptr;
}

void TouchInput::clear() {
    listeners_.clear();
    claims_.clear();
    modal_.reset();
}

}  // namespace engine
