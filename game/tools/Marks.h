#pragma once
// Marks that the treatment helpers, the tool box and the stages leave on model nodes.
#include "engine/core/Node.h"

namespace game {

struct Marks : engine::NodeExtension {
    bool isDrop = false;   // target treated
    bool isDone = false;   // the shampoo may no longer be applied; a tug succeeded
    bool isCatch = false;  // treated by the cream
    bool isDrop2 = false;  // soap: this stroke already faded the shampoo
    bool isDrop3 = false;  // blower: this stroke already switched the hair
    bool isDrop4 = false;  // comb: this stroke already switched the hair
    bool hitLock = false;
    bool animateLock = false;
    bool isMoveLock = false;
    bool isDoneAll = false;
    int progressNum = 0;  // a progress bar's count, 0..100
};

// The node's marks, made on first use.
inline Marks& marks(engine::Node* node) { return node->extension<Marks>(); }
// The node's marks if it has any.
inline const Marks* findMarks(const engine::Node* node) { return node->findExtension<Marks>(); }

}  // namespace game
