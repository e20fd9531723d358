/*
 * Numbers named tags in declaration order and makes a pair of eyes lean toward the finger. For the
 * eyes, configMovingEye stores one shared update function, then wires touch layers and tools to
 * call it on began and moved, and to put the eyes back on ended.
 */
#include "game/tools/config_common.h"

#include <cmath>
#include <stdexcept>

#include "game/tools/ToolLayer.h"

namespace game {

TagTable::TagTable(std::initializer_list<std::string> names) {
    for (const auto& n : names) set(n, 0);
}

void TagTable::set(const std::string& name, int value) {
    // A name joins the order list only the first time, so setting it again changes its value and
    // not its place.
    if (!values_.count(name)) names_.push_back(name);
    values_[name] = value;
}

int TagTable::operator[](const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) throw std::out_of_range("no tag named " + name);
    return it->second;
}

namespace config_common {

void generateTag(TagTable& table, int /*start*/) {
    int next = 100;
    // Each name is already in the table, so set does not grow the list being walked. Three names
    // get 100, 101 and 102.
    for (const auto& name : table.names()) table.set(name, next++);
}

void configMovingEye(const MovingEyeData& data) {
    if (!data.eyesLayer) return;
    engine::Node* eyes = data.eyesLayer.get();
    Weak<engine::Node> weakEyes(eyes);
    // Taken once, so the eyes must be in their resting place when this is called.
    const Vec2 rest = eyes->getPosition();

    updateEyesPosition = [weakEyes, rest, r = data.radius](Vec2 p) {
        engine::Node* e = weakEyes.get();
        if (!e) return;
        // The rest point is in the model's space; the finger comes in world points.
        const engine::Node* parent = e->getParent();
        const Vec2 q = parent ? parent->convertToNodeSpace(p) : p;
        // Only the direction of the finger counts, not its distance. With rest (100, 50), radius 5
        // and the finger at (100, 90), the angle is a quarter turn and the eyes go to (100, 55).
        const float theta = std::atan2(q.y - rest.y, q.x - rest.x);
        e->setPosition(rest.x + r * std::cos(theta), rest.y + r * std::sin(theta));
    };
    auto follow = [](Vec2 p) {
        // Looks the shared function up at each touch, and runs a copy so that replacing it during
        // the call does not destroy the one running.
        if (auto update = updateEyesPosition) update(p);
    };
    auto backToRest = [weakEyes, rest] {
        if (engine::Node* e = weakEyes.get()) e->setPosition(rest);
    };

    for (const auto& layer : data.touchLayers) {
        Layer* l = layer.get();
        // The handler is stored on the layer itself, so it keeps a plain pointer; a strong handle
        // would make the layer own itself. The base touchBegan is named explicitly, and its result
        // is replaced by true.
        l->onTouchBegan = [l, follow](Vec2 p) {
            follow(p);
            l->Layer::touchBegan(p);
            return true;
        };
        l->onTouchMoved = [l, follow](Vec2 p) {
            follow(p);
            l->Layer::touchMoved(p);
        };
        l->onTouchEnded = [l, backToRest](Vec2 p) {
            backToRest();
            l->Layer::touchEnded(p);
        };
    }
    for (const auto& tool : data.tools) {
        // Tools append to their chains, so actions added earlier stay, whereas the layers above
        // have their handlers replaced.
        tool->addTouchBeganAction([follow](ToolLayer*, Vec2 p) { follow(p); });
        tool->addTouchMovedAction([follow](ToolLayer*, Vec2 p) { follow(p); });
        tool->addTouchEndedAction([backToRest](ToolLayer*, Vec2) { backToRest(); });
    }
}

}  // namespace config_common
}  // namespace game
