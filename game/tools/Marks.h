#pragma once
// Marks that the treatment helpers, the tool box and the stages leave on model nodes.
#include <optional>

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
    bool isHold = false;  // tool: its effect has held it during this pick-up
    bool animateLock = false;
    bool isMoveLock = false;
    bool isDoneAll = false;
    int progressNum = 0;  // a progress bar's count, 0..100
    // Shown only while an effect runs (a clock, a bobbing arrow, a band-aid on its way off):
    // when the model is handed on to the next stage, it ends there and then, hidden.
    bool isTransient = false;
    // --- kept by the tool box routines ---
    bool loadFrame = false;      // the layer's frame sheet is in the frame cache
    bool clock = false;          // bath cap: its clock sprites exist
    bool finsh1 = false;         // dark circles: the first circle was once measured cleared
    bool hasPlayEffect = false;  // tool: its one-time pick-up voice has played
    bool hadShowFinger = false;  // tweezers: the pull hint has been shown
    bool isAnimateLock = false;  // forceps picture: its pull animation is running
    // Syringe: the pustule under treatment (0 after a drain, unset before the first hit),
    // the temporary syringe of the latest hit and the tube's rest position in the tool.
    std::optional<int> doIndex;
    engine::Weak<engine::Node> newTool;
    std::optional<float> spritePositionX, spritePositionY;
};

// The node's marks, made on first use.
inline Marks& marks(engine::Node* node) { return node->extension<Marks>(); }
// The node's marks if it has any.
inline const Marks* findMarks(const engine::Node* node) { return node->findExtension<Marks>(); }

}  // namespace game
