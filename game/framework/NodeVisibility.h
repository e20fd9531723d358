#pragma once
// Shows or hides a node the caller may no longer have: a weak handle's target, a child found
// by tag. Nothing happens for null.
#include "engine/core/Node.h"

namespace game {

inline void setVisible(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace game
