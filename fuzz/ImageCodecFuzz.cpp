// Feeds arbitrary bytes to the picture decoders (PNG, JPEG, TIFF): each must answer a texture,
// an error or a refusal for size, never crash, hang or leak, and never allocate for a size
// it refuses.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto d = engine::image::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (d.texture) {
        const std::int64_t texels = std::int64_t(d.texture->width()) * d.texture->height();
        if (texels <= 0 || texels > engine::image::kMaxPixels || d.tooLarge) __builtin_trap();
    } else if (d.error.empty()) {
        __builtin_trap();  // a failure always says why
    }
    return 0;
}
