#pragma once
// The eyes leaning toward the finger, as a frame's folder row gives them: the makeup and spa
// frames apply the same row.
#include <functional>
#include <vector>

#include "game/stages/BenchSlot.h"
#include "game/stages/StageState.h"

namespace game {

// The model's eye child leans toward the finger while a listed tool is held, and, where the row
// says, on touches that only the root takes; it rests again when the finger lifts.
struct EyesFollow {
    int eyeTag;
    float radius;
    bool rootTouches;
    std::vector<BenchSlot> tools;
};

// Sets the eyes of the stage's model following as the row says; `tool` is the frame's look-up
// of a bench tool (null: none there). Nothing when the model has no such eye child.
void followEyes(const StageState& s, const EyesFollow& eyes,
                const std::function<ToolLayer*(const BenchSlot&)>& tool);

}  // namespace game
