#pragma once
// PNG and JPEG files to and from premultiplied textures. Decoding may run on any thread.
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ImageFormat { PNG, JPEG };

namespace image {

// Null on a missing or undecodable file; `error` (if given) then says why.
Ptr<Texture> decode(const std::string& file, std::string* error = nullptr);
// Writes premultiplied pixels (stride in pixels) as straight alpha; JPEG drops alpha,
// which shows the picture as if over black.
bool encode(const std::uint32_t* pixels, int width, int height, int stridePixels, const std::string& file,
            ImageFormat format, std::string* error = nullptr);

}  // namespace image
}  // namespace engine
