#pragma once
// Every sound effect, whatever its kind (WAV, MP3, Ogg, AAC in .m4a...), is decoded here with
// FFmpeg's libraries into 16-bit PCM in the format the mixer plays, bounded in bytes, so a
// hostile file costs at most the cap. The mixer plays the result as is; the recording backend
// runs the very same decode, so a headless run refuses exactly what a device run refuses.
// Music is streamed by the mixer from bytes vetted here first (containerFault, forMixer);
// this decoder stands in for what the mixer cannot read.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Interleaved signed 16-bit samples at `rate`, `channels` of them per frame.
struct PcmFormat {
    int rate = 0;
    int channels = 0;
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

class SoundDecoder {
public:
    // Decoded sound beyond this many bytes of PCM is refused: about six minutes of stereo at 44.1 kHz.
    static constexpr std::size_t kMaxPcmBytes = 64u << 20;
    // No single allocation inside FFmpeg may exceed this: a header claiming gigabytes fails
    // the allocation instead of reserving and zeroing them.
    static constexpr std::size_t kMaxLibraryAllocation = 16u << 20;

    using Format = PcmFormat;
    // What the player asks of the audio device, and what a headless run decodes to.
    static constexpr Format kDeviceFormat{44100, 2};

    // The whole sound as a WAV file in `format` (a 44-byte header, then the samples); nullopt
    // with `error` when it cannot be decoded or holds more than kMaxPcmBytes of samples.
    static std::optional<std::string> decodeToWav(std::string_view bytes, Format format, std::string* error);
    // Whether decodeToWav would give sound: the same decode, keeping none of the samples.
    static bool check(std::string_view bytes, Format format, std::string* error);
    // Whether the first samples decode: for music, which the mixer streams rather than decodes whole.
    static bool probe(std::string_view bytes, std::string* error);

    // Why the file's container is refused before any decoder reads it (a RIFF chunk that
    // claims more bytes than the file holds, which decoders would allocate); empty when sound.
    static std::string containerFault(std::string_view bytes);
    // The bytes for the mixer's music readers: ID3v2 tags at the start, which its MP3 reader
    // misreads when damaged (reading outside its buffers), become one empty tag that still
    // marks the file as MP3. The sound needs nothing from them.
    static std::string forMixer(std::string_view bytes);
};

}  // namespace engine
