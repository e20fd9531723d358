/*
 * Keeps two recordings that swap roles on each call, one matching the pixels in the frame and one
 * being filled. The two public methods only choose what gets recorded; update compares, plays the
 * damaged boxes and remembers the frame for the next call.
 */
#include "engine/render/FrameCompositor.h"

#include "engine/render/Renderer.h"

namespace engine {

template <class Record>
const DamageRegion& FrameCompositor::update(Canvas& frame, const Record& record) {
    DrawList& next = lists_[1 - shown_];
    DrawList& shown = lists_[shown_];
    next.clear();
    record(next);
    damage_.reset(frame.width(), frame.height());
    // The old recording describes the frame only if memory, size and stride are all unchanged;
    // otherwise, as on the first call, everything counts as damaged.
    bool same = valid_ && pixels_ == frame.pixels() && width_ == frame.width() && height_ == frame.height() &&
                stride_ == frame.stride();
    if (same) diff_.compare(shown, next, damage_);
    else damage_.addAll();
    if (!damage_.empty()) scaled_.prepare(next, damage_, standIns_);
    playRegion(next, frame, Renderer::threadCount(), damage_, Renderer::kSceneBackground, &standIns_);
    // What the old recording drew is gone from the frame; let its textures go.
    shown.clear();
    // The list just played becomes the one the next call compares against.
    shown_ = 1 - shown_;
    pixels_ = frame.pixels();
    width_ = frame.width();
    height_ = frame.height();
    stride_ = frame.stride();
    valid_ = true;
    return damage_;
}

const DamageRegion& FrameCompositor::composeScene(Canvas& frame) {
    return update(frame, [&](DrawList& list) { Renderer::recordScene(list, frame); });
}

const DamageRegion& FrameCompositor::compose(Node* root, Canvas& frame, const Affine& base) {
    return update(frame, [&](DrawList& list) { Renderer::recordNode(root, list, frame, base); });
}

}  // namespace engine
