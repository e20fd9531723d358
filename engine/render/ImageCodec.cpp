#include "engine/render/ImageCodec.h"

#include <memory>
#include <mutex>
#include <optional>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/FileUtils.h"
#include "engine/render/Canvas.h"
#include "engine/render/PictureDecoder.h"

namespace engine::image {
namespace {

std::unique_ptr<PictureDecoder> decoderFor(std::string_view bytes) {
    using namespace std::string_view_literals;
    if (bytes.starts_with("\x89PNG\r\n\x1a\n"sv)) return pngDecoder(bytes);
    if (bytes.starts_with("\xff\xd8\xff"sv)) return jpegDecoder(bytes);
    if (bytes.starts_with("II*\0"sv) || bytes.starts_with("MM\0*"sv)) return tiffDecoder(bytes);
    return nullptr;
}

void initEncoderOnce() {
    // The codecs load lazily; do it once so parallel saves never race on it.
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

DecodeBudget& sharedBudget() {
    static DecodeBudget budget(std::size_t(2 * 4 * kMaxPixels));
    return budget;
}

Decoded read(std::string_view bytes, DecodeBudget& budget) {
    Decoded out;
    std::unique_ptr<PictureDecoder> decoder = decoderFor(bytes);
    if (!decoder) {
        out.error = "not a PNG, JPEG or TIFF picture";
        return out;
    }
    if (!decoder->readHeader(out.error)) return out;
    const int w = decoder->width(), h = decoder->height();
    if (w <= 0 || h <= 0) {
        out.error = "empty picture";
        return out;
    }
    if (std::int64_t(w) * h > kMaxPixels) {
        out.tooLarge = true;
        out.error = std::to_string(w) + " x " + std::to_string(h) + " is over the limit of " +
                    std::to_string(kMaxPixels) + " pixels";
        return out;
    }
    DecodeBudget::Hold hold(budget, std::size_t(w) * std::size_t(h) * 4 + decoder->workingBytes());
    Ptr<Texture> texture = Texture::create(w, h);
    if (!decoder->decode(texture->pixels(), out.error, out.damage)) return out;
    texture->markDirty();
    out.texture = std::move(texture);
    return out;
}

Decoded readFile(const std::string& file, DecodeBudget& budget) {
    FileUtils::ReadFailure failure;
    const std::optional<std::string> bytes = FileUtils::readFile(file, kMaxFileBytes, &failure);
    if (!bytes) {
        Decoded out;
        out.error = std::move(failure.why);
        out.tooLarge = failure.tooLarge;
        return out;
    }
    Decoded out = read(*bytes, budget);
    if (out.texture) out.texture->setPath(file);
    return out;
}

Ptr<Texture> decode(const std::string& file, std::string* error) {
    Decoded d = readFile(file);
    if (!d.texture && error) *error = d.error;
    return d.texture;
}

bool encode(const std::uint32_t* pixels, int width, int height, int stridePixels, const std::string& file,
            ImageFormat format, std::string* error) {
    initEncoderOnce();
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
