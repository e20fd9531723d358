#pragma once
// One picture file being decoded, in two steps: its header first (cheap: the size is known
// before anything large is allocated), then its texels, straight into the caller's buffer.
// Each format's decoder is built on its reference library; all run on any thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine::image {

class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;

    // Reads as far as the size; false (with `error`) when the header is damaged.
    virtual bool readHeader(std::string& error) = 0;
    int width() const { return width_; }
    int height() const { return height_; }
    // Memory the decoder needs beside the texels while it runs.
    virtual std::size_t workingBytes() const { return 0; }
    // Fills width() x height() texels (stride = width) with premultiplied 0xAARRGGBB words.
    // False (with `error`) when nothing usable came out; `damage` names a fault the picture
    // survived (a file cut short decodes as far as it goes).
    virtual bool decode(std::uint32_t* texels, std::string& error, std::string& damage) = 0;

protected:
    int width_ = 0, height_ = 0;
};

// The bytes must outlive the decoder.
std::unique_ptr<PictureDecoder> pngDecoder(std::string_view bytes);
std::unique_ptr<PictureDecoder> jpegDecoder(std::string_view bytes);
std::unique_ptr<PictureDecoder> tiffDecoder(std::string_view bytes);

}  // namespace engine::image
