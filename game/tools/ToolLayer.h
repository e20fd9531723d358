#pragma once
// A treatment tool: a button that is picked up, dragged over the model and put back.
// Treatments attach to it as actions run at touch began, moved and ended, after the tool
// has worked out its working point `toolPoint` in world coordinates.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "game/framework/ButtonLayer.h"

#include "host/Scribble.h"

namespace game {

class ToolLayer;

inline constexpr int TOOL_MAX_ZORDER = 100860;

// A callback kept in one of a tool's chains; `point` is the touch point in world space.
using ToolAction = std::function<void(ToolLayer* tool, Vec2 point)>;

// What a tool's bench page does for it.
class ToolShadowHost {
public:
    virtual ~ToolShadowHost() = default;
    virtual void toggleToolShadow(int toolTag, bool visible) = 0;
};

// Values copied onto a new tool after its defaults.
struct ToolOptions {
    std::optional<bool> canPickUp;
    std::optional<Vec2> toolPointLocal;
    std::optional<std::string> touchSound;
    std::optional<float> scaleOnPickUp;
    std::optional<float> rotateOnPickUp;
    std::optional<std::string> spriteStateOnPickUp;
    std::optional<float> moreTouchSpace;
    // Anything else, applied last.
    std::function<void(ToolLayer&)> configure;
};

class ToolLayer : public ButtonLayer {
public:
    static Ptr<ToolLayer> create(const SpriteSource& sprite, const ToolOptions& options = {});

    void addTouchBeganAction(ToolAction action) { began_.push_back(std::move(action)); }
    void addTouchMovedAction(ToolAction action) { moved_.push_back(std::move(action)); }
    void addTouchEndedAction(ToolAction action) { ended_.push_back(std::move(action)); }

    void updateToolPoint(Vec2 worldPoint);

    bool touchBegan(Vec2 worldPoint) override;
    void touchMoved(Vec2 worldPoint) override;
    void touchEnded(Vec2 worldPoint) override;

    bool canPickUp = true;
    float scaleOnPickUp = 1.0f;
    float rotateOnPickUp = 0.0f;  // degrees, clockwise
    std::optional<ButtonState> spriteStateOnPickUp;
    Vec2 toolPointLocal;
    std::optional<Vec2> toolPoint;
    float pickUpAnimationDuraton = 0.2f;
    bool rotateLock = false;
    // Margin of the single-target hit tests of the tool box routines.
    std::optional<float> moreTouchSpace;
    Weak<engine::Node> benchParent;
    ToolShadowHost* benchShadowHost() const;

    // --- state the tool behaviours keep on the tool -----------------------------------------
    // The painter of the stroke in progress.
    Ptr<host::Scribble> scribblePainter;
    std::optional<engine::TimerId> resetEmitterActionHandle;
    std::optional<unsigned> soundOnPickupHandle;

protected:
    ToolLayer();

private:
    void runChain(const std::vector<ToolAction>& chain, Vec2 p);

    std::vector<ToolAction> began_, moved_, ended_;
    std::optional<int> savedZ_;
};

}  // namespace game
