/*
 * Turns picture bytes into textures and pixels into picture bytes. Reading picks a decoder by
 * signature, takes the size from its header, checks it, holds the memory from the budget, and only
 * then creates the texture and decodes into it; readFile and decode wrap that for files. Writing
 * copies the pixels to an SDL surface, lets SDL_image encode into a string through a custom
 * stream, and has encode pass that string to the atomic file write.
 */
#include "engine/render/ImageCodec.h"

#include <cstring>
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

enum class Signature { None, PNG, JPEG, TIFF };

// What a picture file holds, from its first bytes: the one test of what a file is.
Signature signatureOf(std::string_view bytes) {
    using namespace std::string_view_literals;
    if (bytes.starts_with("\x89PNG\r\n\x1a\n"sv)) return Signature::PNG;
    if (bytes.starts_with("\xff\xd8\xff"sv)) return Signature::JPEG;
    // The sv suffix keeps the zero byte inside each literal: as a plain C string "MM\0*" would end
    // after two characters. The two forms are TIFF's little-endian and big-endian headers.
    if (bytes.starts_with("II*\0"sv) || bytes.starts_with("MM\0*"sv)) return Signature::TIFF;
    return Signature::None;
}

std::unique_ptr<PictureDecoder> decoderFor(std::string_view bytes) {
    switch (signatureOf(bytes)) {
        case Signature::PNG: return pngDecoder(bytes);
        case Signature::JPEG: return jpegDecoder(bytes);
        case Signature::TIFF: return tiffDecoder(bytes);
        case Signature::None: break;
    }
    return nullptr;
}

void initEncoderOnce() {
    // The codecs load lazily; do it once so parallel saves never race on it.
    static std::once_flag once;
    // Callers arriving during the first call wait here until it has finished.
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

DecodeBudget& sharedBudget() {
    // Two pictures of 16777216 texels at 4 bytes each: 134217728 bytes. The static is built on
    // first use, once even if threads race to it.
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
    // The decoder knows its size only after this succeeds, so it must come before width() and
    // height().
    if (!decoder->readHeader(out.error)) return out;
    const int w = decoder->width(), h = decoder->height();
    if (w <= 0 || h <= 0) {
        out.error = "empty picture";
        return out;
    }
    // Widened before multiplying, since two int sides can overflow: 65535 x 65535 is 4294836225.
    // 8192 x 2048 is exactly the limit and passes; 4097 x 4096 does not.
    if (std::int64_t(w) * h > kMaxPixels) {
        out.tooLarge = true;
        out.error = std::to_string(w) + " x " + std::to_string(h) + " is over the limit of " +
                    std::to_string(kMaxPixels) + " pixels";
        return out;
    }
    // Counts the texels plus what the decoder needs besides them: a 1000 x 1000 progressive JPEG
    // with three components takes 4000000 + 6000000 bytes. The hold lives until the function
    // returns, so it spans the whole decode.
    DecodeBudget::Hold hold(budget, std::size_t(w) * std::size_t(h) * 4 + decoder->workingBytes());
    Ptr<Texture> texture = Texture::create(w, h);
    // On failure the half-filled texture is dropped with its local pointer and out.texture stays
    // null. Damage is separate: it can be set beside a usable texture.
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
        // Passed on so that a file refused for its byte size looks to the caller like a picture
        // refused for its pixel count.
        out.tooLarge = failure.tooLarge;
        return out;
    }
    Decoded out = read(*bytes, budget);
    if (out.texture) out.texture->setPath(file);
    return out;
}

Ptr<Texture> decode(const std::string& file, std::string* error) {
    Decoded d = readFile(file);
    // A successful decode leaves the caller's string untouched, and any damage it survived is not
    // reported here.
    if (!d.texture && error) *error = d.error;
    return d.texture;
}

namespace {

// An SDL stream that grows a string: the encoders write into memory, and the file is then
// written whole through the checked, crash-safe write.
struct StringStream {
    std::string bytes;
    // The next write position; after a seek it may lie beyond the end of bytes.
    std::size_t at = 0;
};

StringStream& streamOf(SDL_RWops* rw) { return *static_cast<StringStream*>(rw->hidden.unknown.data1); }

Sint64 streamSize(SDL_RWops* rw) { return static_cast<Sint64>(streamOf(rw).bytes.size()); }

Sint64 streamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    StringStream& s = streamOf(rw);
    // Any whence other than SET or CUR counts from the end. With 100 bytes written and the
    // position at 40, an offset of -10 gives 30 from CUR and 90 from the end.
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.at) : streamSize(rw);
    if (base + offset < 0) return SDL_SetError("seek before the start");
    s.at = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(s.at);
}

// The stream is for writing only, so a read yields no objects.
size_t streamRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t streamWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    StringStream& s = streamOf(rw);
    const std::size_t n = size * count;
    // Grows only when the write passes the end, so an encoder that seeks back overwrites in place:
    // 20 bytes at 90 of 100 make 110, while 4 bytes at 8 leave the size alone. A gap left by a
    // seek is filled with zeros.
    if (s.bytes.size() < s.at + n) s.bytes.resize(s.at + n);
    std::memcpy(s.bytes.data() + s.at, data, n);
    s.at += n;
    return count;
}

// The stream is freed by its owner, never by the encoder.
int streamClose(SDL_RWops*) { return 0; }

}  // namespace

std::optional<std::string> encodeToMemory(const std::uint32_t* pixels, int width, int height, int stridePixels,
                                          ImageFormat format, std::string* error) {
    initEncoderOnce();
    if (width <= 0 || height <= 0) {
        if (error) *error = "empty picture";
        return std::nullopt;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    SDL_LockSurface(s);
    for (int y = 0; y < height; ++y) {
        // The surface's pitch is in bytes and may include padding, while the input stride is in
        // pixels, so each row start is computed in its own unit.
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch);
        const std::uint32_t* in = pixels + std::size_t(y) * stridePixels;
        for (int x = 0; x < width; ++x) {
            // Premultiplied half-transparent white, 0x80808080, becomes opaque grey 0xff808080 for
            // JPEG, but white at half alpha, 0x80ffffff, for PNG.
            if (format == ImageFormat::JPEG) {
                out[x] = in[x] | 0xff000000u;
            } else {
                Color4B c = unpremultiply(in[x]);
                out[x] = (std::uint32_t(c.a) << 24) | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
            }
        }
    }
    SDL_UnlockSurface(s);
    StringStream stream;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        if (error) *error = SDL_GetError();
        SDL_FreeSurface(s);
        return std::nullopt;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = streamSize;
    rw->seek = streamSeek;
    rw->read = streamRead;
    rw->write = streamWrite;
    rw->close = streamClose;
    // The callbacks find the string through this pointer, so the stream must outlive the encoder
    // call.
    rw->hidden.unknown.data1 = &stream;
    // The 0 tells SDL_image not to close the stream, which is freed just below whether or not
    // encoding worked; 90 is the JPEG quality.
    int rc = format == ImageFormat::PNG ? IMG_SavePNG_RW(s, rw, 0) : IMG_SaveJPG_RW(s, rw, 0, 90);
    SDL_FreeRW(rw);
    SDL_FreeSurface(s);
    // Success without any bytes counts as a failure too, so encode never replaces a file with an
    // empty one.
    if (rc != 0 || stream.bytes.empty()) {
        if (error) *error = rc != 0 ? IMG_GetError() : "the encoder wrote nothing";
        return std::nullopt;
    }
    return std::move(stream.bytes);
}

bool encode(const std::uint32_t* pixels, int width, int height, int stridePixels, const std::string& file,
            ImageFormat format, std::string* error) {
    // Encoding finishes in memory first, so a failure here returns before the file is touched.
    auto bytes = encodeToMemory(pixels, width, height, stridePixels, format, error);
    if (!bytes) return false;
    // A relative name is one in the working directory, as for any file the caller names.
    return FileUtils::instance().writeFileAtomic(FileUtils::absolutePath(file), *bytes, error);
}

std::optional<ImageFormat> formatOf(std::string_view bytes) {
    switch (signatureOf(bytes)) {
        case Signature::PNG: return ImageFormat::PNG;
        case Signature::JPEG: return ImageFormat::JPEG;
        // TIFF can be read but not written, so it has no ImageFormat and gives the same answer as
        // unknown bytes.
        case Signature::TIFF:
        case Signature::None: break;
    }
    return std::nullopt;
}

}  // namespace engine::image
