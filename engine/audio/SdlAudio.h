#pragma once
// Sound through the SDL mixer, for the desktop player. Effects play on mixer channels; the
// mixer hands a channel to the next effect once the previous one has ended, so a handle
// remembers the channel and the generation of its play, and a stop of a handle whose channel
// has moved on does nothing. Files are found through FileUtils; effects are decoded by
// SoundDecoder (bounded, in the device's format); music is streamed by the mixer from the
// file's bytes once SoundDecoder has vetted them, or decoded by SoundDecoder when the mixer
// cannot read it; a missing or undecodable sound is silent and logged once. Without an audio device every call is silent.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundDecoder.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudio : public Audio {
public:
    // Opens the audio device (SDL_AUDIODRIVER picks the driver) with `channels` effect channels.
    static std::unique_ptr<SdlAudio> create(int channels = 32);
    ~SdlAudio() override;

    bool hasDevice() const { return open_; }

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop = false) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    bool isBackgroundMusicPlaying() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() override { return musicVolume_; }

    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() override { return effectsVolume_; }

    // The channel a handle's sound plays on while that play owns it, else -1.
    int channelOf(unsigned id) const;

private:
    explicit SdlAudio(int channels);
    Mix_Chunk* chunk(const std::string& file);
    void freeChunk(const std::string& file, Mix_Chunk* c);
    Mix_Music* music(const std::string& file);
    static Mix_Music* loadMusic(const std::string& bytes);

    struct Play {
        int channel;
        std::uint64_t generation;
    };

    bool open_ = false;
    SoundDecoder::Format format_ = SoundDecoder::kDeviceFormat;  // what the device plays
    std::map<std::string, Mix_Chunk*> chunks_;  // by file as asked; null = missing
    std::map<std::string, std::string> effectData_;  // WAV data the chunks play in place
    std::map<std::string, Mix_Music*> musics_;
    std::map<std::string, std::string> musicData_;  // what the mixer streams each music from
    std::string currentMusic_;
    std::vector<std::uint64_t> generation_;  // per channel, raised at each play on it
    std::unordered_map<unsigned, Play> plays_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool reportedBusy_ = false;
};

}  // namespace engine
