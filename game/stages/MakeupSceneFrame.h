#pragma once
// What every makeup scene does alike: reading a category button's tag, the praise draw's
// seed, and the paint-in layer that lets its picture go while it hangs in no running scene.
#include <ctime>
#include <string>

#include "game/tools/ScratchLayer.h"

namespace game::makeup_frame {

// A category button is tagged 1000 * page + index.
struct Category {
    int page = 0;
    int index = 0;
    // Its place, from 1, in the scene's list of item records.
    int position() const { return (page - 1) + index; }
};
Category categoryOfButtonTag(int tag);

// The praise draw's seed: the time in whole seconds written in decimal, reversed, cut to six
// digits and read back (so two draws in one second pick the same line).
unsigned praiseSeed(std::time_t now);

// Adds a ScratchLayer showing nothing of `image` yet (paint-in) or all of it (scratch-out),
// its bottom-left corner at (x, y) in `parent`. The picture is let go when the layer leaves
// a running scene ("cleanup the scratch layer (tag %d) on exit") and made again from `image`
// when it enters one, so a model moving to the next scene keeps its canvas but not two
// copies of every picture.
ScratchLayer* addScratchLayer(const std::string& image, bool scratchOut, const Ptr<engine::Node>& brush,
                              engine::Node* parent, float x, float y, int z, int tag);

}  // namespace game::makeup_frame
