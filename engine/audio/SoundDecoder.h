#pragma once
// Sounds the SDL mixer has no decoder for (AAC in .m4a above all), decoded with FFmpeg's
// libraries into 16-bit PCM and wrapped as a WAV file in memory, which the mixer's loaders
// take for effects and music alike. The recording backend asks the same decoder, so a
// headless run reports the sounds a device run would refuse.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SoundDecoder {
public:
    // Decoded sound beyond this is refused: about six minutes of stereo at 44.1 kHz.
    static constexpr std::size_t kMaxPcmBytes = 64u << 20;

    // The whole sound as a WAV file (mono or stereo, at its own rate); nullopt with `error`
    // when it cannot be decoded.
    static std::optional<std::string> decodeToWav(std::string_view bytes, std::string* error);
    // Whether decodeToWav would give sound, decoding only as far as the first samples.
    static bool probe(std::string_view bytes, std::string* error);
};

}  // namespace engine
