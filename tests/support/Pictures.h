#pragma once
// Test pictures: a texture of a given size registered in the cache under a path, so that
// sprites made from that path get exactly that size and, as a loaded picture does, know
// the path they came from.
#include <cstdint>
#include <string>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace test {

inline engine::Ptr<engine::Texture> picture(const std::string& path, int width, int height,
                                            std::uint32_t argb = 0xffffffffu) {
    auto texture = engine::Texture::create(width, height);
    std::uint32_t* px = texture->pixels();
    for (int i = 0; i < width * height; ++i) px[i] = argb;
    texture->setPath(path);
    engine::TextureCache::instance().addTexture(path, texture);
    return texture;
}

}  // namespace test
