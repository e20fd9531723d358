/*
 * Keeps a premultiplied picture in a vector that a pixman image views without copying, so a write
 * to the texels is also a write to what pixman draws. Such a write must be followed by
 * markDirty(), which drops the remembered opacity and files the changed box under a new version.
 * changedBetween() joins those boxes for a reader that saw older texels.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

#include "engine/render/Canvas.h"

namespace engine {

Texture::Texture(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * std::size_t(height_), 0u) {
    // pixman takes the stride in bytes and keeps the pointer, so pixels_ must not be resized while
    // the image exists.
    image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * 4);
}

Texture::~Texture() {
    if (image_) pixman_image_unref(image_);
}

Ptr<Texture> Texture::create(int width, int height) { return Ptr<Texture>(new Texture(width, height)); }

Ptr<Texture> Texture::createWithPremultiplied(const std::uint32_t* pixels, int width, int height, int stridePixels) {
    Ptr<Texture> t = create(width, height);
    for (int y = 0; y < t->height_; ++y)
        std::memcpy(t->pixels_.data() + std::size_t(y) * t->width_, pixels + std::size_t(y) * stridePixels,
                    std::size_t(t->width_) * 4);
    return t;
}

Ptr<Texture> Texture::createFromSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    // ARGB8888 in SDL's naming is the native-endian 0xAARRGGBB word pixman reads.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    Ptr<Texture> t = create(argb->w, argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        std::uint32_t* out = t->pixels_.data() + std::size_t(y) * t->width_;
        // Rows are copied one by one because a surface's pitch may be longer than its pixels.
        std::memcpy(out, static_cast<const std::uint8_t*>(argb->pixels) + std::size_t(y) * argb->pitch,
                    std::size_t(argb->w) * 4);
        premultiplyInPlace(out, std::size_t(argb->w));
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return t;
}

void Texture::markDirty(PixelBox box) {
    opaqueKnown_ = false;
    ++version_;
    changes_[version_ % kHistory] = box.intersected(bounds());
}

PixelBox Texture::changedBetween(std::uint64_t from, std::uint64_t to) const {
    if (from == to) return {};
    // With 16 slots, going from version 3 to 5 joins the boxes of 4 and 5; from 3 to 20 is 17
    // changes, so the whole texture is returned.
    if (from > to || to > version_ || to - from > kHistory) return bounds();
    PixelBox box;
    for (std::uint64_t v = from + 1; v <= to; ++v) box = box.united(changes_[v % kHistory]);
    return box;
}

bool Texture::isOpaque() const {
    if (!opaqueKnown_) {
        // The size test matters because all_of() is true for an empty range.
        opaque_ = width_ > 0 && height_ > 0 &&
                  std::all_of(pixels_.begin(), pixels_.end(), [](std::uint32_t p) { return (p >> 24) == 255; });
        opaqueKnown_ = true;
    }
    return opaque_;
}

}  // namespace engine
