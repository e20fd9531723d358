#pragma once
// The default sound backend: plays nothing, records every call in order, and tells its
// listeners (the player's trace, a test) as each one happens. It keeps the state a caller can
// ask about (music playing, volumes) as a device would, and logs what a device would about a
// sound: missing, or found but not decodable.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

struct AudioEvent {
    enum class Kind { Music, Effect };
    enum class Op { Play, Stop, StopAll, Preload, Unload };
    Kind kind = Kind::Effect;
    Op op = Op::Play;
    std::string file;  // play, preload, unload
    unsigned id = 0;   // effect play and stop
    bool loop = false; // play

    friend bool operator==(const AudioEvent&, const AudioEvent&) = default;
};

// "music" / "effect"; "play", "stop", "stopAll", "preload", "unload" (the trace's words).
const char* toString(AudioEvent::Kind kind);
const char* toString(AudioEvent::Op op);

class RecordingAudio : public Audio {
public:
    using Listener = std::function<void(const AudioEvent&)>;

    // The current backend when it is a recorder, else null.
    static RecordingAudio* current();

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop = false) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    bool isBackgroundMusicPlaying() override { return musicPlaying_; }
    void setBackgroundMusicVolume(float volume) override { musicVolume_ = clampVolume(volume); }
    float getBackgroundMusicVolume() override { return musicVolume_; }

    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void setEffectsVolume(float volume) override { effectsVolume_ = clampVolume(volume); }
    float getEffectsVolume() override { return effectsVolume_; }

    const std::vector<AudioEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    // Effects started and not stopped since (a recorder has no clock, so none ends by itself).
    const std::map<unsigned, std::string>& activeEffects() const { return active_; }
    const std::string& currentMusic() const { return music_; }

    // Returns an id for removeListener.
    int addListener(Listener listener);
    void removeListener(int id);

private:
    void record(AudioEvent e);
    // Finds and test-decodes a sound the first time it is asked for as music or as an effect.
    void check(const std::string& file, AudioEvent::Kind kind);

    std::vector<AudioEvent> events_;
    std::map<int, Listener> listeners_;
    int nextListener_ = 1;
    std::map<unsigned, std::string> active_;
    std::set<std::pair<AudioEvent::Kind, std::string>> checked_;
    std::string music_;
    bool musicPlaying_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
