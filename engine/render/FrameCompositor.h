#pragma once
// Keeps a frame up to date by drawing again only what changed. Each call records the tree
// as the renderer would draw it, compares the recording with the previous one, and plays
// it only inside the boxes where the two differ; elsewhere the frame keeps its pixels,
// which are the ones a full drawing would give. A frame in which nothing changed costs a
// visit of the tree and no pixel.
#include "engine/core/Geometry.h"
#include "engine/render/Canvas.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListDiff.h"
#include "engine/render/ScaledCache.h"

namespace engine {

class Node;

class FrameCompositor {
public:
    // Brings `frame` up to what Renderer::drawScene would draw into it; returns the boxes
    // drawn again (empty: the frame is unchanged).
    const DamageRegion& composeScene(Canvas& frame);
    // The same for `root` drawn with `base` over the scene background.
    const DamageRegion& compose(Node* root, Canvas& frame, const Affine& base);
    // The next call draws the whole frame (for when someone else has written its pixels).
    void invalidate() { valid_ = false; }

private:
    template <class Record>
    const DamageRegion& update(Canvas& frame, const Record& record);

    DrawList lists_[2];
    int shown_ = 0;  // the list the frame shows
    DrawListDiff diff_;
    DamageRegion damage_;
    // Still scaled pictures kept at their screen scale, and this frame's stand-ins from them.
    ScaledCache scaled_;
    std::vector<const DrawCommand*> standIns_;
    // The frame last drawn: another canvas (or a resized one) is drawn whole.
    const std::uint32_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0, stride_ = 0;
    bool valid_ = false;
};

}  // namespace engine
