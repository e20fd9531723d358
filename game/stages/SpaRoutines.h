#pragma once
// Small effects the spa and makeup scenes share: the eyes' blink loop, a one-shot erasure in
// the shape of a picture, and the touch lockout a stage scene starts with. Each scene binds
// them to its own layers and numbers.
#include <optional>
#include <string>

#include "engine/actions/Action.h"
#include "game/framework/SpriteLayer.h"
#include "game/tools/ScratchLayer.h"

namespace game::spa_routines {

// The pictures of one blink: open, half shut (optional), shut, and how long the last two show.
struct BlinkPictures {
    std::string open;
    std::optional<std::string> half;
    std::string shut;
    float halfTime = 0;
    float shutTime = 0;
};

inline constexpr float kBlinkOpenTime = 2.5f;

// The blink layer and the loop running on it.
struct BlinkLoop {
    engine::Weak<SpriteLayer> layer;
    BlinkPictures pictures;
    engine::Ptr<engine::Action> winkingAction;
};

// true: the eyes open at once and blink for ever, the first blink after 2.5 s; false: the eyes
// shut and stay shut. A loop already running is replaced, so only one ever runs.
void winkEyes(BlinkLoop& loop, bool enabled);

// Makes `overlay` transparent under the footprint of `picture` (at `scale`) centred on the
// world point `at`.
void eraserStamp(ScratchLayer* overlay, const std::string& picture, float scale, engine::Vec2 at);

// Touches that begin on `root` during the next `seconds` are refused (so none of their later
// events reach the scene either); then the standard dispatcher is back.
void touchLockout(Layer* root, float seconds);

}  // namespace game::spa_routines
