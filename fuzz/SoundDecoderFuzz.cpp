// Feeds arbitrary bytes to both ways a sound is read: the decoder every effect goes through
// (FFmpeg's libraries) and the mixer's streaming loaders that music goes through, by way of
// the SDL backend as the player uses it, on SDL's dummy device. Each must answer sound or a
// reason, never crash, hang, leak or allocate past the cap, and a headless check must agree
// with a device's decode.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/SdlAudio.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

using engine::SoundDecoder;

const std::string& folder() {
    static const std::string dir = "/tmp/sound-decoder-fuzz-" + std::to_string(::getpid());
    return dir;
}

engine::SdlAudio& device() {
    static std::unique_ptr<engine::SdlAudio> audio = [] {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::log::setConsoleEnabled(false);
        std::system(("mkdir -p '" + folder() + "'").c_str());
        engine::FileUtils::instance().setSearchPaths({folder()});
        return engine::SdlAudio::create(4);
    }();
    return *audio;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SoundDecoder::Format format = SoundDecoder::kDeviceFormat;
    std::string why, checked;
    auto wav = SoundDecoder::decodeToWav(bytes, format, &why);
    const bool heard = SoundDecoder::check(bytes, format, &checked);
    if (heard != wav.has_value()) __builtin_trap();  // headless and device must agree
    if (wav) {
        const std::size_t frame = std::size_t(format.channels) * 2;
        if (wav->size() <= 44 || wav->size() - 44 > SoundDecoder::kMaxPcmBytes || (wav->size() - 44) % frame) __builtin_trap();
    } else if (why.empty() || why != checked) {
        __builtin_trap();  // a failure always says why, and the same why
    }
    SoundDecoder::probe(bytes, &why);

    // The mixer's path, as the player takes it: a pack file played as music and as an effect.
    engine::SdlAudio& audio = device();
    if (!audio.hasDevice()) return 0;
    std::ofstream(folder() + "/sound", std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(size));
    audio.preloadEffect("sound");
    audio.unloadEffect("sound");
    audio.playBackgroundMusic("sound");
    audio.stopBackgroundMusic(true);
    return 0;
}
