#pragma once
// What every stage scene keeps of one visit: its root, background and model, and the three
// brushes its painting tools share. A frame's own state builds on it, and a folder's scene
// state on that, so the folder's hooks reach the frame's nodes (weakly: the state never keeps
// a node alive).
#include "game/framework/Layer.h"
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

}  // namespace game
