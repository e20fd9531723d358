#pragma once
// Finding a node of a kind in a running scene's tree.
#include "engine/core/Node.h"

namespace test {

// The first node of class T in `n`'s tree, `n` itself first, then depth first; null if none.
template <class T>
T* firstOfType(engine::Node* n) {
    if (!n) return nullptr;
    if (auto* t = dynamic_cast<T*>(n)) return t;
    for (const auto& c : n->getChildren())
        if (T* t = firstOfType<T>(c.get())) return t;
    return nullptr;
}

}  // namespace test
