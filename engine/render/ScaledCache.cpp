#include "engine/render/ScaledCache.h"

#include <cstring>

namespace engine {

bool ScaledCache::eligible(const DrawCommand& cmd) {
    // Scaled, not turned: the copy covers the box exactly and its edges stay as drawn.
    return cmd.texture && cmd.transformed && cmd.repeat == PIXMAN_REPEAT_PAD && !cmd.spans && !cmd.tinted &&
           cmd.triangles.empty();
}

// Sampling is relative to the box's corner, so a picture moved by whole pixels (a tool
// under the finger) with the same box size and transform samples the same copy. Texels
// painted since are sampled again where they changed.
bool ScaledCache::sameLook(const DrawCommand& a, const DrawCommand& b) {
    return a.texture == b.texture && a.x1 - a.x0 == b.x1 - b.x0 &&
           a.y1 - a.y0 == b.y1 - b.y0 && a.rx == b.rx && a.ry == b.ry && a.rw == b.rw && a.rh == b.rh &&
           a.filter == b.filter && a.repeat == b.repeat &&
           std::memcmp(&a.transform, &b.transform, sizeof(a.transform)) == 0;
}

std::uint64_t ScaledCache::lookKey(const DrawCommand& cmd) {
    std::uint64_t h = 14695981039346656037ull;
    auto add = [&h](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    int size[2] = {cmd.x1 - cmd.x0, cmd.y1 - cmd.y0};
    add(&cmd.texture, sizeof cmd.texture);
    add(size, sizeof size);
    add(&cmd.transform, sizeof cmd.transform);
    return h;
}

void ScaledCache::prepare(const DrawList& list, const DamageRegion& damage, std::vector<const DrawCommand*>& out) {
    ++frame_;
    const auto& commands = list.commands;
    out.assign(commands.size(), nullptr);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& cmd = commands[i];
        if (!eligible(cmd)) continue;
        // The sampling depends on the box and the transform only, not on op or alpha.
        std::uint64_t key = lookKey(cmd);
        Entry* entry = nullptr;
        auto [lo, hi] = entries_.equal_range(key);
        for (auto it = lo; it != hi; ++it)
            if (sameLook(it->second.look, cmd) && it->second.frame != frame_) entry = &it->second;
        bool seenBefore = entry != nullptr;
        if (!entry) {
            Entry e;
            e.source = const_cast<Texture*>(cmd.texture);
            e.version = cmd.textureVersion;
            e.look = cmd;
            entry = &entries_.emplace(key, std::move(e))->second;
        }
        entry->frame = frame_;
        bool needed = false;
        const PixelBox box{cmd.x0, cmd.y0, cmd.x1, cmd.y1};
        for (const PixelBox& b : damage.boxes()) needed |= b.intersects(box);
        if (!needed || !seenBefore) continue;
        // Copy pixels to sample again, relative to the box's corner.
        PixelBox resample;
        if (!entry->copy) {
            if (pixels_ + box.area() > kMaxPixels) continue;
            entry->copy = Texture::create(box.x1 - box.x0, box.y1 - box.y0);
            pixels_ += box.area();
            resample = {0, 0, box.x1 - box.x0, box.y1 - box.y0};
        } else if (entry->version != cmd.textureVersion) {
            PixelBox p = pixelsOfTexels(cmd, cmd.texture->changedBetween(entry->version, cmd.textureVersion));
            resample = {p.x0 - cmd.x0, p.y0 - cmd.y0, p.x1 - cmd.x0, p.y1 - cmd.y0};
        }
        entry->version = cmd.textureVersion;
        entry->look = cmd;
        if (!resample.empty()) {
            // Exactly as drawing the picture samples each of those pixels of its box.
            pixman_image_t* src = pixman_image_create_bits(
                PIXMAN_a8r8g8b8, cmd.rw, cmd.rh,
                const_cast<std::uint32_t*>(cmd.texture->pixels()) + std::size_t(cmd.ry) * cmd.texture->stride() + cmd.rx,
                cmd.texture->stride() * 4);
            pixman_image_set_transform(src, &cmd.transform);
            pixman_image_set_filter(src, cmd.filter, nullptr, 0);
            pixman_image_set_repeat(src, cmd.repeat);
            pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, entry->copy->image(), resample.x0, resample.y0, 0, 0,
                                     resample.x0, resample.y0, resample.x1 - resample.x0, resample.y1 - resample.y0);
            pixman_image_unref(src);
            entry->copy->markDirty(resample);
        }
        entry->standIn = cmd;
        entry->standIn.texture = entry->copy.get();
        entry->standIn.textureVersion = entry->copy->version();
        entry->standIn.rx = entry->standIn.ry = 0;
        entry->standIn.rw = entry->copy->width();
        entry->standIn.rh = entry->copy->height();
        entry->standIn.transformed = false;
        entry->standIn.offsetX = cmd.x0;
        entry->standIn.offsetY = cmd.y0;
        entry->standIn.filter = PIXMAN_FILTER_NEAREST;
        entry->standIn.repeat = PIXMAN_REPEAT_NONE;
        out[i] = &entry->standIn;
    }
    // Pictures this frame did not draw the same way are gone.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.frame == frame_) {
            ++it;
            continue;
        }
        if (it->second.copy) pixels_ -= it->second.copy->width() * static_cast<long long>(it->second.copy->height());
        it = entries_.erase(it);
    }
}

}  // namespace engine
