#pragma once
// PNG, JPEG and TIFF files to premultiplied textures, and textures to PNG and JPEG files.
// A picture's size is read from its header first: one beyond kMaxPixels is refused before
// anything is allocated for it, and every decode holds its memory from a budget, so hostile
// files and many decodes at once stay bounded. Decoding may run on any thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/render/DecodeBudget.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ImageFormat { PNG, JPEG };

namespace image {

// The largest picture accepted: as many texels as 4096 x 4096 (64 MiB decoded), over five
// times the largest background the game shows (1536 x 2048). A side may be longer if the
// other is shorter.
inline constexpr std::int64_t kMaxPixels = std::int64_t(4096) * 4096;
// The largest picture file read: the texels of the largest accepted picture, uncompressed.
inline constexpr std::size_t kMaxFileBytes = std::size_t(4 * kMaxPixels);

// The engine's budget for decodes in flight: two of the largest pictures, or many small ones.
DecodeBudget& sharedBudget();

struct Decoded {
    Ptr<Texture> texture;   // null when the picture is unusable
    std::string error;      // why it is unusable
    bool tooLarge = false;  // refused for its size, read from its header; never decoded
    std::string damage;     // a fault it survived (a file cut short): it shows as far as it could be read
};

// A picture file's bytes (what a description file embeds).
Decoded read(std::string_view bytes, DecodeBudget& budget = sharedBudget());
// A file over kMaxFileBytes is refused from its size, as tooLarge, before any of it is read.
Decoded readFile(const std::string& file, DecodeBudget& budget = sharedBudget());
// Null on a missing, undecodable or refused file; `error` (if given) then says why.
Ptr<Texture> decode(const std::string& file, std::string* error = nullptr);

// Premultiplied pixels (stride in pixels) as a PNG or JPEG file's bytes, in straight alpha;
// JPEG drops alpha, which shows the picture as if over black. Empty, with `error`, on failure.
std::optional<std::string> encodeToMemory(const std::uint32_t* pixels, int width, int height, int stridePixels,
                                          ImageFormat format, std::string* error = nullptr);
// The same, written to `file` (a relative one in the working directory) by the checked,
// crash-safe write: false on any failure (a full disk), with the old file left as it was.
bool encode(const std::uint32_t* pixels, int width, int height, int stridePixels, const std::string& file,
            ImageFormat format, std::string* error = nullptr);
// Which of the two formats a file's bytes hold, from its signature; empty for neither.
std::optional<ImageFormat> formatOf(std::string_view bytes);

}  // namespace image
}  // namespace engine
