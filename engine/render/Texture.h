#pragma once
// A picture in memory: premultiplied 8-bit ARGB texels, 1 texel = 1 point.
// Textures are shared by reference; the texture cache keeps decoded files.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <pixman.h>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/PixelBox.h"

struct SDL_Surface;

namespace engine {

class Texture : public Ref {
public:
    // Transparent texels.
    static Ptr<Texture> create(int width, int height);
    // Copies premultiplied pixels (stride in pixels).
    static Ptr<Texture> createWithPremultiplied(const std::uint32_t* pixels, int width, int height, int stridePixels);
    // Copies a straight-alpha surface of any SDL format, premultiplying once.
    static Ptr<Texture> createFromSurface(SDL_Surface* surface);

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_; }  // in pixels
    Size getContentSize() const { return {float(width_), float(height_)}; }
    std::uint32_t* pixels() { return pixels_.data(); }
    const std::uint32_t* pixels() const { return pixels_.data(); }
    // The whole texture as a pixman image sharing the texels.
    pixman_image_t* image() const { return image_; }

    // Every texel fully opaque (lets drawing copy instead of blend). Checked lazily;
    // call markDirty() after writing texels.
    bool isOpaque() const;
    // Every texel may have changed.
    void markDirty() { markDirty(bounds()); }
    // Only the texels in `box` changed (a brush stamp, a picture drawn in).
    void markDirty(PixelBox box);
    // Counts markDirty() calls, so a reader can tell whether the texels changed since it looked.
    std::uint64_t version() const { return version_; }
    // The texels changed after version `from` up to version `to`, so a frame drawn from the
    // older texels needs only that part drawn again; the whole texture once the changes
    // reach further back than it remembers.
    PixelBox changedBetween(std::uint64_t from, std::uint64_t to) const;
    PixelBox bounds() const { return {0, 0, width_, height_}; }

    // The file it came from ("" for made ones) and whether it stands in for a missing one.
    const std::string& path() const { return path_; }
    void setPath(std::string p) { path_ = std::move(p); }
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool on) { placeholder_ = on; }

protected:
    Texture(int width, int height);
    ~Texture() override;

private:
    int width_, height_;
    std::vector<std::uint32_t> pixels_;
    pixman_image_t* image_ = nullptr;
    mutable bool opaqueKnown_ = false;
    mutable bool opaque_ = false;
    std::uint64_t version_ = 0;
    // The box each of the latest versions changed, at index version % size.
    static constexpr std::size_t kHistory = 16;
    std::array<PixelBox, kHistory> changes_{};
    std::string path_;
    bool placeholder_ = false;
};

}  // namespace engine
