#pragma once
// Steps the actions of every node that has some. Nodes own their actions; the manager
// keeps the list of nodes to visit, in the order they got their first action.
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class ActionManager {
public:
    void addTarget(Node* node);
    void removeTarget(Node* node);
    void update(float dt);
    std::size_t targetCount() const;

private:
    void compact();
    std::vector<Node*> targets_;
    bool updating_ = false;
};

}  // namespace engine
