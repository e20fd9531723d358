// PNG through libpng's simplified reader: it handles every colour type, depth, palette,
// transparency chunk and interlacing, and writes rows straight into the texels.
#include <bit>

#include <png.h>

#include "engine/render/Canvas.h"
#include "engine/render/PictureDecoder.h"

namespace engine::image {
namespace {

class PngDecoder final : public PictureDecoder {
public:
    explicit PngDecoder(std::string_view bytes) : bytes_(bytes) {
        image_.version = PNG_IMAGE_VERSION;
    }
    ~PngDecoder() override { png_image_free(&image_); }

    bool readHeader(std::string& error) override {
        if (!png_image_begin_read_from_memory(&image_, bytes_.data(), bytes_.size())) {
            error = image_.message;
            return false;
        }
        // libpng refuses sides past 2^31 - 1 itself; the caller judges the size.
        width_ = static_cast<int>(image_.width);
        height_ = static_cast<int>(image_.height);
        return true;
    }

    bool decode(std::uint32_t* texels, std::string& error, std::string&) override {
        // Bytes B, G, R, A in memory are the native 0xAARRGGBB word on a little-endian machine.
        image_.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
        if (!png_image_finish_read(&image_, nullptr, texels, width_ * 4, nullptr)) {
            error = image_.message;
            return false;
        }
        // Eight-bit output is straight alpha.
        premultiplyInPlace(texels, std::size_t(width_) * std::size_t(height_));
        return true;
    }

private:
    std::string_view bytes_;
    png_image image_{};
};

}  // namespace

std::unique_ptr<PictureDecoder> pngDecoder(std::string_view bytes) { return std::make_unique<PngDecoder>(bytes); }

}  // namespace engine::image
