#pragma once
// The record one tool box routine takes: the bench tool being wired, the model layers it
// works on, and the pictures, sounds and scene reactions of the treatment. A routine reads
// only its own entries; absent optional entries are skipped.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Node.h"
#include "game/framework/SpriteLayer.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolLayer.h"
#include "game/tools/config_model.h"

namespace game {

struct ToolBoxData {
    // The bench tool; a record without one is refused.
    Ptr<ToolLayer> tool;
    // The painter's brush of every scratch registration; the caller keeps it for the scene.
    Ptr<engine::Node> brush;

    // Pictures that the tool erases or paints in.
    Ptr<ScratchLayer> soapLayer;
    Ptr<ScratchLayer> dirtLayer;
    Ptr<ScratchLayer> blackEyeLayer1;
    Ptr<ScratchLayer> blackEyeLayer2;
    Ptr<ScratchLayer> speckLayer;
    Ptr<ScratchLayer> waterLayer;

    // Layers whose picture is replaced, faded or animated.
    Ptr<SpriteLayer> waterAnimateLayer;
    Ptr<SpriteLayer> shampooLayer;
    Ptr<SpriteLayer> hairLayer;
    Ptr<SpriteLayer> hairAnimateLayer;
    Ptr<SpriteLayer> baldLayer;
    Ptr<SpriteLayer> noseBlackheadAnimateLayer;

    // Layers shown, hidden, moved or used as a contact target.
    Ptr<engine::Node> bathCapLayer;
    Ptr<engine::Node> liceEggLayer;
    Ptr<engine::Node> noseBlackheadLayer;
    Ptr<engine::Node> fingerLayer;

    // The parent of the sprites of the record's groups.
    Ptr<engine::Node> parenLayer;
    std::optional<DropGroup> dropData;
    std::optional<DropGroup> coverData;
    std::optional<DropGroup> ointmentData;
    std::optional<DropGroup> liceData;
    std::optional<DropGroup> hairData;
    std::optional<DropGroup> hairData2;
    std::optional<DropGroup> forcepsData;

    // Pictures put into the tool.
    std::optional<std::string> beganImg;
    std::optional<std::string> endedImg;
    std::optional<std::string> animateImg;
    std::optional<std::string> cutImg;
    std::optional<std::string> normalImg;

    // The height a cut hair falls to, in its parent's units.
    std::optional<float> moveToY;

    // Sound effects, each played once.
    std::optional<std::string> beganEffect;
    std::optional<std::string> doneEffect;
    std::optional<std::string> endedEffect;

    // The scene's reactions.
    std::function<void()> beganCallBack;
    std::function<void()> endCallBack;
    std::function<void()> doneCallBack;
};

}  // namespace game
