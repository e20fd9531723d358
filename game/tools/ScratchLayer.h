#pragma once
// A picture on a canvas that strokes erase (scratch-out: it starts whole) or paint in
// (scratch-in: it starts empty); it reports how much of the canvas is transparent.
#include "engine/render/Sprite.h"
#include "game/framework/Layer.h"
#include "host/EnhancedRenderTexture.h"

namespace game {

class ScratchLayer : public Layer {
public:
    static Ptr<ScratchLayer> create();

    bool scratchOut = true;
    // Drawn only into the canvas and handed to the painter; never in the node tree.
    Ptr<engine::Sprite> scratchSprite;
    Ptr<engine::Node> brushSprite;
    Ptr<host::EnhancedRenderTexture> renderTexture;

    // Takes the picture's size and makes the canvas, once.
    void setupScratch();
    // Back to the mode's start: the whole picture (scratch-out) or nothing (scratch-in). A
    // scratch-out layer without its picture (let go while off the scene) keeps its canvas
    // and shows the whole picture as soon as it is back on the scene with it.
    void reset();
    float getPercentageTransparent(float threshold = 0.1f);

protected:
    ScratchLayer();
    void didEnter() override;

private:
    bool resetPending_ = false;
};

}  // namespace game
