#pragma once
// What every stage scene keeps of one visit: its root, background and model, and the three
// brushes its painting tools share. A frame's own state builds on it, and a folder's scene
// state on that, so the folder's hooks reach the frame's nodes (weakly: the state never keeps
// a node alive).
#include <array>

#include "engine/render/ParticleSystem.h"
#include "game/framework/Layer.h"
#include "game/framework/LayoutRecord.h"
#include "game/framework/SpriteLayer.h"

namespace game {

struct StageState {
    virtual ~StageState() = default;

    const char* sceneName = "";
    Weak<Layer> root;
    Weak<Layer> background;
    Weak<SpriteLayer> model;
    // Made at enter, given up at exit.
    Ptr<engine::Node> brushSolid, brushSolidMedium, brushSolidSmall;

    template <class T = engine::Node>
    T* modelChild(int tag) const {
        SpriteLayer* m = model.get();
        return m ? dynamic_cast<T*>(m->getChildByTag(tag)) : nullptr;
    }
    // The large, medium and small dot brushes.
    void makeBrushes();
    void releaseBrushes();
};

// The record of a stage's background picture: the device's one of `pictures` (small phone,
// tall phone, tablet), at z 0 under `tag`.
LayoutRecord backgroundRecord(const std::array<const char*, 3>& pictures, int tag);

// A running emitter of the sparkle picture for the device, at `at`.
Ptr<engine::ParticleSystem> sparkleEmitter(engine::Vec2 at);
// Where the sparkles over a stage's background stand: across the visible middle, near the top.
engine::Vec2 topSparklePlace();

}  // namespace game
