#pragma once
// Behaviours given to a tool by appending actions to its chains: scratching a layer along
// the tool's path, particles and a sound while held, and treating targets one at a time;
// plus three effects the scenes use (a stepped progress bar, a fade-in and a blink).
#include <functional>
#include <optional>
#include <string>

#include "engine/render/ProgressTimer.h"
#include "game/framework/SpriteLayer.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolLayer.h"
#include "game/tools/config_model.h"

namespace game {

struct DropCallbacks {
    std::function<void(ToolLayer* tool)> touchBeganCallBack;
    // index counts from 1 in the group's list; point is the touch point.
    std::function<void(engine::Node* sprite, int index, Vec2 point, ToolLayer* tool)> hitOneCallBack;
    std::function<void(ToolLayer* tool)> allHitCallBack;
    std::function<void(ToolLayer* tool)> touchEndedCallBack;
};

struct ParticleOptions {
    // In the tool's space; absent: the tool's working point.
    std::optional<Vec2> particlePosition;
    int particleZ = -1;
    // The node the emitter lives in; absent: the tool itself.
    Ptr<engine::Node> particleLayer;
    std::optional<float> repeatTime;
    bool sound = false;
};

namespace config_tools {

// Strokes of the tool erase (scratchOutOrNot) or paint in `scratch`. `scratchOpacity`
// absent: 0.9 erasing, 1.0 painting in. `isValidCallBack`, when given, must answer true
// for a move to paint.
void performScratch(ToolLayer* tool, const Ptr<ScratchLayer>& scratch, bool scratchOutOrNot,
                    const Ptr<engine::Node>& brushSprite, std::function<void(float share)> percentageCallback = {},
                    std::optional<float> scratchOpacity = {}, std::function<bool()> isValidCallBack = {});
// The same for a tool that is aimed anew while it lives: `target` names the layer at each
// step of a stroke; while it names none, strokes paint nothing and report nothing.
void performScratch(ToolLayer* tool, std::function<ScratchLayer*()> target, bool scratchOutOrNot,
                    const Ptr<engine::Node>& brushSprite, std::function<void(float share)> percentageCallback = {},
                    std::optional<float> scratchOpacity = {}, std::function<bool()> isValidCallBack = {});

void withParticleAnimation(ToolLayer* tool, const std::string& particlePlist, const ParticleOptions& options = {});

void playSoundOnPickup(ToolLayer* tool, const std::string& sound, bool isLoop);

void performOneByOneDrop(ToolLayer* tool, engine::Node* parent, const DropGroup& group, const DropCallbacks& callbacks);

// n percent more (0 resets); `finish` runs 2 s after the bar is full.
void progressStep(int n, engine::ProgressTimer* bar, std::function<void()> finish = {});

void fadeInLayer(bool on, SpriteLayer* layer, float t = 1);
void winkLayer(bool on, SpriteLayer* layer, float t = 1);

}  // namespace config_tools
}  // namespace game
