// TIFF through libtiff's RGBA interface, read from memory. That interface always hands back
// premultiplied texels (it premultiplies straight alpha itself), so they are only reordered.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <tiffio.h>

#include "engine/render/ImageCodec.h"
#include "engine/render/PictureDecoder.h"

namespace engine::image {
namespace {

// The bytes as a read-only file for libtiff.
struct MemoryFile {
    std::string_view bytes;
    std::uint64_t at = 0;
};

tmsize_t readBytes(thandle_t handle, void* buffer, tmsize_t size) {
    auto* f = static_cast<MemoryFile*>(handle);
    if (size <= 0 || f->at >= f->bytes.size()) return 0;
    auto n = std::min<std::uint64_t>(std::uint64_t(size), f->bytes.size() - f->at);
    std::memcpy(buffer, f->bytes.data() + f->at, n);
    f->at += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t) { return 0; }

toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(handle);
    std::uint64_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? f->bytes.size() : 0;
    f->at = base + offset;  // past the end reads nothing, as a file would
    return f->at;
}

int closeNothing(thandle_t) { return 0; }
toff_t sizeOf(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes.size(); }
int mapNothing(thandle_t, void**, toff_t*) { return 0; }
void unmapNothing(thandle_t, void*, toff_t) {}

// The most libtiff may allocate in one piece.
constexpr std::uint64_t kMaxPiece = 8 * kMaxPixels;

class TiffDecoder final : public PictureDecoder {
public:
    explicit TiffDecoder(std::string_view bytes) : file_{bytes} {}
    ~TiffDecoder() override {
        if (tiff_) TIFFClose(tiff_);
    }

    bool readHeader(std::string& error) override {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetErrorHandlerExtR(options, &TiffDecoder::onError, this);
        // Unknown tags and the like are common and harmless.
        TIFFOpenOptionsSetWarningHandlerExtR(options, &TiffDecoder::onWarning, this);
        // No strip of an acceptable picture (up to 16-bit RGBA) needs more in one piece.
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxPiece));
        // "m": never map; the bytes are in memory already.
        tiff_ = TIFFClientOpenExt("picture", "rm", &file_, readBytes, writeNothing, seekTo, closeNothing, sizeOf,
                                  mapNothing, unmapNothing, options);
        TIFFOpenOptionsFree(options);
        std::uint32_t w = 0, h = 0;
        if (!tiff_ || !TIFFGetField(tiff_, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tiff_, TIFFTAG_IMAGELENGTH, &h)) {
            error = message_.empty() ? "not a readable TIFF" : message_;
            return false;
        }
        constexpr std::uint32_t kSideMax = 1u << 30;  // keeps the sides ints; the caller judges the size
        width_ = static_cast<int>(std::min(w, kSideMax));
        height_ = static_cast<int>(std::min(h, kSideMax));
        return true;
    }

    // The RGBA interface decodes a strip (or tile) at a time into a buffer of its own, one
    // piece holding every plane when planes are stored apart, after reading the strip's
    // stored bytes into another (at most the whole file).
    std::size_t workingBytes() const override {
        std::uint64_t piece = TIFFIsTiled(tiff_) ? TIFFTileSize64(tiff_) : TIFFStripSize64(tiff_);
        std::uint16_t planar = PLANARCONFIG_CONTIG, samples = 1;
        TIFFGetFieldDefaulted(tiff_, TIFFTAG_PLANARCONFIG, &planar);
        TIFFGetFieldDefaulted(tiff_, TIFFTAG_SAMPLESPERPIXEL, &samples);
        if (planar == PLANARCONFIG_SEPARATE) piece *= std::clamp<std::uint16_t>(samples, 1, 4);
        // libtiff refuses a larger piece, so it is never held.
        return static_cast<std::size_t>(std::min(piece, kMaxPiece) + file_.bytes.size());
    }

    bool decode(std::uint32_t* texels, std::string& error, std::string& damage) override {
        message_.clear();
        // Not stopping at a damaged strip: the rest of the picture still shows.
        if (!TIFFReadRGBAImageOriented(tiff_, std::uint32_t(width_), std::uint32_t(height_), texels,
                                       ORIENTATION_TOPLEFT, 0)) {
            error = message_.empty() ? "undecodable TIFF" : message_;
            return false;
        }
        // 0xAABBGGRR words (bytes R, G, B, A) to 0xAARRGGBB.
        for (std::uint32_t* p = texels; p != texels + std::size_t(width_) * std::size_t(height_); ++p)
            *p = (*p & 0xff00ff00u) | ((*p & 0xffu) << 16) | ((*p >> 16) & 0xffu);
        damage = message_;
        return true;
    }

private:
    static int onError(TIFF*, void* self, const char*, const char* format, va_list args) {
        auto* decoder = static_cast<TiffDecoder*>(self);
        if (decoder->message_.empty()) {
            char line[256];
            std::vsnprintf(line, sizeof line, format, args);
            decoder->message_ = line;
        }
        return 1;  // handled: nothing on the console
    }
    static int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

    MemoryFile file_;
    TIFF* tiff_ = nullptr;
    std::string message_;
};

}  // namespace

std::unique_ptr<PictureDecoder> tiffDecoder(std::string_view bytes) { return std::make_unique<TiffDecoder>(bytes); }

}  // namespace engine::image
