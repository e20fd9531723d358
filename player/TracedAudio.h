#pragma once
// Sound that reports what it is asked to do: wraps a device backend (the SDL mixer in the
// window) and tells a listener the same events the recording backend tells its listeners,
// so a windowed run's trace reads like a headless one's.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudio.h"

namespace player {

class Trace;

class TracedAudio : public engine::Audio {
public:
    using Listener = std::function<void(const engine::AudioEvent&)>;
    TracedAudio(std::unique_ptr<engine::Audio> inner, Listener listener);

    engine::Audio& inner() { return *inner_; }

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop = false) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    bool isBackgroundMusicPlaying() override { return inner_->isBackgroundMusicPlaying(); }
    void setBackgroundMusicVolume(float volume) override { inner_->setBackgroundMusicVolume(volume); }
    float getBackgroundMusicVolume() override { return inner_->getBackgroundMusicVolume(); }

    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void setEffectsVolume(float volume) override { inner_->setEffectsVolume(volume); }
    float getEffectsVolume() override { return inner_->getEffectsVolume(); }

private:
    void report(const engine::AudioEvent& e) {
        if (listener_) listener_(e);
    }
    std::unique_ptr<engine::Audio> inner_;
    Listener listener_;
    std::string music_;
};

// Writes one sound event as the trace's effect or music line (ops the trace has no word
// for, such as unloading, are left out).
void traceAudioEvent(Trace& trace, const engine::AudioEvent& e);

}  // namespace player
