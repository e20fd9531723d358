#pragma once
// Small effects the spa and makeup scenes share: the eyes' blink loop, a one-shot erasure in
// the shape of a picture, holding a tool at its target, the sparkle burst, the X-ray tool's
// approach to its frame and the touch lockout a stage scene starts with. Each scene binds them
// to its own layers and numbers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/render/ParticleSystem.h"
#include "game/framework/SpriteLayer.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolLayer.h"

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

// The blink of the current character, whose pictures share one format filled with her id and
// the picture's number: 1 open, 2 half shut and 3 shut, or, without `halfTime`, 2 shut.
BlinkPictures characterBlink(std::string_view format, std::optional<float> halfTime, float shutTime);

// The blink layer and the loop running on it.
struct BlinkLoop {
    engine::Weak<SpriteLayer> layer;
    BlinkPictures pictures;
    engine::Ptr<engine::Action> winkingAction;
};

// true: the eyes open at once and blink for ever, the first blink after 2.5 s; false: the eyes
// shut and stay shut. A loop already running is replaced, so only one ever runs.
void winkEyes(BlinkLoop& loop, bool enabled);

// The water drops of a model: the drop animation layer and the wipeable drops (a scratch-out
// layer of `parent` tagged `dropsTag`); `frames` names the animation's five pictures by number.
struct WaterDrops {
    engine::Weak<SpriteLayer> animation;
    engine::Weak<engine::Node> parent;
    int dropsTag = 0;
    std::string frames;
};
// true: both hidden at once (a running animation still shows the drops at its end); false:
// the drops hide and fill up again while the animation plays its five frames 0.08 s apart,
// then the animation hides and the drops show. A run does not stop one in progress.
void watersHide(const WaterDrops& drops, bool isHide);

// The expression loop of a face: a default face whose lids blink on a loop, and a reaction
// face that, where the scene gives a return time, gives way to the default face again.
struct Expression {
    struct Step {
        std::string eyelash;
        std::string eyeBallShadow;  // empty: the shadow keeps its picture
        float hold = 0;
    };
    engine::Weak<SpriteLayer> eyelash, eyebrow, eyeBallShadow;
    engine::Weak<engine::Node> skin2;
    engine::Weak<engine::Node> owner;  // the return is a delayed call bound to it (the model)
    // The default face: its fixed layers, then the loop on the eyelash layer.
    std::string defaultEyebrow;
    bool defaultSkin2Shown = false;
    std::vector<Step> loop;
    // The reaction face.
    std::string reactionEyelash, reactionEyebrow;
    bool reactionSkin2Shown = false;
    std::optional<float> returnAfter;
    engine::Ptr<engine::Action> winkingAction;
};
// true: the default face and its loop (the loop running before stops first); false: the loop
// stops and the reaction face shows, with its return booked; a pending return is neither
// cancelled nor moved by a later reaction.
void sadAction(const std::shared_ptr<Expression>& face, bool enabled);

// Makes `overlay` transparent under the footprint of `picture` (at `scale`) centred on the
// world point `at`.
void eraserStamp(ScratchLayer* overlay, const std::string& picture, float scale, engine::Vec2 at);

// An ointment's stamp on a target (hit all the same while hidden): `overlay` cleared under the
// target's picture, at `scale`, where the target stands on the screen; the target stays hidden
// and its mark, a new picture of the same image, shows at its place and depth for 2 s.
void ointmentStamp(ScratchLayer* overlay, engine::Node* target, const std::string& picture, float scale);

// At a hit: the tool stands where it is (its working point with it) until it is let go
// (tool_hold::release); its isHold mark says the effect has run during this pick-up.
void freezeTool(ToolLayer* tool);

// An X-ray tool and the frame it is brought to on the model. At every pick-up the tool may run
// once more and takes the model's scale (a put-down rescales only tools picked up at another
// scale than 1, so one dropped beside the frame keeps it until a run ends); a move that brings
// its working point into the frame's box shrunk by 100 points on every side (a frame too small
// for that: its middle half) freezes it there, and it glides onto the frame in 0.7 s while
// `hit` starts the folder's own steps.
struct XRay {
    engine::Weak<engine::Node> frame;
    float modelScale = 1;
    // Optional: more for every pick-up.
    std::function<void(ToolLayer* tool)> pickedUp;
    // The move point at the hit, to let the tool go with at the end (endXRay).
    std::function<void(ToolLayer* tool, engine::Vec2 lastPoint)> hit;
};
void configXRay(ToolLayer* tool, XRay xRay);
// The run's end: the tool at scale 1 again, let go at `lastPoint` and gliding back.
void endXRay(ToolLayer* tool, engine::Vec2 lastPoint);

// Restarts the stopped emitter and stops it `seconds` later, a delayed call bound to
// `owner`; a burst started again before that stop is cut short by it.
void sparkleBurst(engine::ParticleSystem* emitter, float seconds, engine::Node* owner);

// Touches that begin on `root` during the next `seconds` are refused (so none of their later
// events reach the scene either); then the standard dispatcher is back.
void touchLockout(Layer* root, float seconds);

}  // namespace game::spa_routines
