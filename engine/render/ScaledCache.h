#pragma once
// Pictures kept at their screen scale between frames. A scaled picture drawn the same way
// two frames running (a still layer of the model, or a tool moved by whole pixels) is
// resampled once into a copy the size of its box; frames after that draw the parts they
// need again from the copy, a plain blend instead of filtering every damaged pixel. A copy
// goes as soon as a frame draws its picture differently or not at all.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

class ScaledCache {
public:
    // Looks at every command of the frame's recording: `out[i]` becomes a 1:1 stand-in for
    // commands[i] drawn from a kept copy, or stays null. Copies are made for commands that
    // cross `damage` and were drawn the same in the previous frame.
    void prepare(const DrawList& list, const DamageRegion& damage, std::vector<const DrawCommand*>& out);
    void clear() { entries_.clear(); }
    // Pixels held in copies.
    long long pixels() const { return pixels_; }

    // At most this many pixels are kept (about three frames' worth).
    static constexpr long long kMaxPixels = 2LL * 1024 * 1024;

private:
    struct Entry {
        Ptr<Texture> source;  // held so that its address is not reused while it is a key
        std::uint64_t version = 0;
        DrawCommand look;     // what the copy was sampled with (no triangles, no spans)
        Ptr<Texture> copy;
        DrawCommand standIn;
        std::uint64_t frame = 0;  // the last frame that drew it
    };
    static bool eligible(const DrawCommand& cmd);
    static bool sameLook(const DrawCommand& a, const DrawCommand& b);
    static std::uint64_t lookKey(const DrawCommand& cmd);

    std::unordered_multimap<std::uint64_t, Entry> entries_;
    std::uint64_t frame_ = 0;
    long long pixels_ = 0;
};

}  // namespace engine
