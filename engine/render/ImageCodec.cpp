#include "engine/render/ImageCodec.h"

#include <mutex>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/Canvas.h"

namespace engine::image {
namespace {

void initOnce() {
    // The codecs load lazily; do it once so parallel decodes never race on it.
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

Ptr<Texture> decode(const std::string& file, std::string* error) {
    initOnce();
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    Ptr<Texture> t = Texture::createFromSurface(surface);
    SDL_FreeSurface(surface);
    if (!t && error) *error = SDL_GetError();
    if (t) t->setPath(file);
    return t;
}

bool encode(const std::uint32_t* pixels, int width, int height, int stridePixels, const std::string& file,
            ImageFormat format, std::string* error) {
    initOnce();
    if (width <= 0 || height <= 0) {
        if (error) *error = "empty picture";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_LockSurface(s);
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch);
        const std::uint32_t* in = pixels + std::size_t(y) * stridePixels;
        for (int x = 0; x < width; ++x) {
            if (format == ImageFormat::JPEG) {
                out[x] = in[x] | 0xff000000u;
            } else {
                Color4B c = unpremultiply(in[x]);
                out[x] = (std::uint32_t(c.a) << 24) | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
            }
        }
    }
    SDL_UnlockSurface(s);
    int rc = format == ImageFormat::PNG ? IMG_SavePNG(s, file.c_str()) : IMG_SaveJPG(s, file.c_str(), 90);
    if (rc != 0 && error) *error = IMG_GetError();
    SDL_FreeSurface(s);
    return rc == 0;
}

}  // namespace engine::image
