#include "engine/audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cmath>

#include "engine/audio/SoundDecoder.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Maps 0..1 to the mixer's whole steps, 0..128: 0.5 becomes 64. The callers pass values that are
// already clamped.
int mixVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::create(int channels) {
    // The result is not null even without a device; such an object keeps its state and makes no
    // sound.
    return std::unique_ptr<SdlAudio>(new SdlAudio(channels));
}

SdlAudio::SdlAudio(int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::write(std::string("Audio: no audio device (") + SDL_GetError() + "); sound is off");
        return;
    }
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    if ((Mix_Init(wanted) & wanted) != wanted) log::write(std::string("Audio: some decoders are missing: ") + Mix_GetError());
    if (Mix_OpenAudio(SoundDecoder::kDeviceFormat.rate, AUDIO_S16SYS, SoundDecoder::kDeviceFormat.channels, 1024) != 0) {
        log::write(std::string("Audio: cannot open the audio device (") + Mix_GetError() + "); sound is off");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The device may differ in rate and channels (never in sample format): effects are decoded to what it took.
    int rate = 0, deviceChannels = 0;
    Uint16 sampleFormat = 0;
    if (Mix_QuerySpec(&rate, &sampleFormat, &deviceChannels) && sampleFormat == AUDIO_S16SYS)
        format_ = SoundDecoder::Format{rate, deviceChannels};
    open_ = true;
    int allocated = Mix_AllocateChannels(channels > 0 ? channels : 1);
    generation_.assign(static_cast<size_t>(allocated), 0);
    Mix_Volume(-1, mixVolume(effectsVolume_));
    Mix_VolumeMusic(mixVolume(musicVolume_));
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Halted first: the mixer must not be reading data that is being freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, c] : chunks_) freeChunk(file, c);
    for (auto& [file, m] : musics_)
        if (m) Mix_FreeMusic(m);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    std::string full = locate(file);  // logs a missing file even without a device
    if (!full.empty() && open_) {
        // Decoded here rather than by the mixer's own loaders, which know no bound: the
        // samples come in the device's format, so the mixer plays them in place.
        std::string why;
        std::optional<std::string> wav;
        if (auto data = readSound(full, why)) wav = SoundDecoder::decodeToWav(*data, format_, &why);
        if (wav) {
            std::string& kept = effectData_[file] = std::move(*wav);
            auto* samples = reinterpret_cast<Uint8*>(kept.data()) + 44;
            c = Mix_QuickLoad_RAW(samples, static_cast<Uint32>(kept.size() - 44));
            if (!c) {
                why = Mix_GetError();
                effectData_.erase(file);
            }
        }
        if (!c) reportUnloadable(file, why);
    }
    chunks_[file] = c;  // a miss is remembered too, so the disk is asked once
    return c;
}

void SdlAudio::freeChunk(const std::string& file, Mix_Chunk* c) {
    if (c) Mix_FreeChunk(c);  // the samples are ours, freed after it
    effectData_.erase(file);
}

Mix_Music* SdlAudio::music(const std::string& file) {
    if (auto it = musics_.find(file); it != musics_.end()) return it->second;
    Mix_Music* m = nullptr;
    std::string full = locate(file);
    if (!full.empty() && open_) {
        std::string why;
        auto data = readSound(full, why);
        // The mixer allocates what a container's chunks claim, so those are checked first.
        if (data) why = SoundDecoder::containerFault(*data);
        if (data && why.empty()) {
            // The mixer streams from bytes that live as long as the music: the file as its
            // readers may see it, or else the sound decoded whole beside it.
            std::string& kept = musicData_[file] = SoundDecoder::forMixer(*data);
            m = loadMusic(kept);
            if (!m) {
                if (auto wav = SoundDecoder::decodeToWav(*data, format_, &why)) {
                    kept = std::move(*wav);
                    m = loadMusic(kept);
                    if (!m) why = Mix_GetError();
                }
            }
            if (!m) musicData_.erase(file);
        }
        if (!m) reportUnloadable(file, why);
    }
    musics_[file] = m;
    return m;
}

Mix_Music* SdlAudio::loadMusic(const std::string& bytes) {
    if (bytes.size() > std::size_t(INT_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
}

// --- music ----------------------------------------------------------------------------------

void SdlAudio::preloadBackgroundMusic(const std::string& file) { music(file); }

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    // Halted before the new file is looked up, so the old track ends even if the new one is
    // missing or cannot be decoded.
    if (open_) Mix_HaltMusic();
    // Set whether or not loading works, so that a stop with releaseData also clears a remembered
    // failure and the next play tries the file again.
    currentMusic_ = file;
    if (Mix_Music* m = music(file)) {
        // -1 repeats the track until it is halted.
        if (Mix_PlayMusic(m, loop ? -1 : 0) != 0) logOnce(file, "Audio: cannot play " + file + ": " + Mix_GetError());
    }
}

void SdlAudio::stopBackgroundMusic(bool releaseData) {
    if (!open_) return;
    Mix_HaltMusic();
    if (releaseData && !currentMusic_.empty()) {
        if (auto it = musics_.find(currentMusic_); it != musics_.end()) {
            if (it->second) Mix_FreeMusic(it->second);
            musics_.erase(it);
        }
        musicData_.erase(currentMusic_);
        currentMusic_.clear();
    }
}

bool SdlAudio::isBackgroundMusicPlaying() { return open_ && Mix_PlayingMusic() != 0; }

void SdlAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (open_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

// --- effects --------------------------------------------------------------------------------

unsigned SdlAudio::playEffect(const std::string& file, bool loop) {
    // Taken before anything can fail, so a sound that stays silent still gets a handle of its own.
    unsigned id = nextEffectId();
    Mix_Chunk* c = chunk(file);
    if (!c) return id;  // also every effect without a device
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    // The mixer returns -1 when every channel is busy. The second test guards the index into
    // generation_.
    if (channel < 0 || static_cast<size_t>(channel) >= generation_.size()) {
        // Logged once per backend object, whatever the file, so a burst of effects does not flood
        // the log.
        if (!reportedBusy_) log::write(std::string("Audio: no free channel, effect dropped: ") + Mix_GetError());
        reportedBusy_ = true;
        return id;
    }
    // Volume belongs to the channel and not to the sound, so it is set again for each play.
    Mix_Volume(channel, mixVolume(effectsVolume_));
    // Raising the counter is what retires older handles: if channel 3 stood at 4, this play is
    // stored with 5, and a handle that holds 4 no longer matches.
    plays_[id] = Play{channel, ++generation_[static_cast<size_t>(channel)]};
    // Handles of earlier plays on this channel are dead now; forget them.
    std::erase_if(plays_, [&](const auto& p) {
        return p.second.channel == channel && p.second.generation != generation_[static_cast<size_t>(channel)];
    });
    return id;
}

// The channel a handle still owns, or -1 when the handle is unknown or its channel has been given
// to a later play. A sound that ended by itself still yields its channel until that is reused;
// halting it then is harmless.
int SdlAudio::channelOf(unsigned id) const {
    auto it = plays_.find(id);
    if (it == plays_.end()) return -1;
    const Play& p = it->second;
    return generation_[static_cast<size_t>(p.channel)] == p.generation ? p.channel : -1;
}

void SdlAudio::stopEffect(unsigned id) {
    int channel = channelOf(id);
    // Erased after the lookup, which needs the entry. Stopping the same handle twice therefore
    // does nothing the second time.
    plays_.erase(id);
    if (open_ && channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudio::stopAllEffects() {
    plays_.clear();
    if (open_) Mix_HaltChannel(-1);
}

void SdlAudio::preloadEffect(const std::string& file) { chunk(file); }

void SdlAudio::unloadEffect(const std::string& file) {
    auto it = chunks_.find(file);
    if (it == chunks_.end()) return;
    if (Mix_Chunk* c = it->second) {
        // Channels still playing this data are halted before it is freed.
        for (size_t ch = 0; ch < generation_.size(); ++ch) {
            if (Mix_GetChunk(static_cast<int>(ch)) == c) {
                Mix_HaltChannel(static_cast<int>(ch));
                std::erase_if(plays_, [&](const auto& p) { return p.second.channel == static_cast<int>(ch); });
            }
        }
    }
    freeChunk(file, it->second);
    chunks_.erase(it);
}

void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    // Reaches effects already playing, too. Without a device the value is just kept.
    if (open_) Mix_Volume(-1, mixVolume(effectsVolume_));
}

}  // namespace engine
