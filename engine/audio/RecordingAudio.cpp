/*
 * Turns each play, stop, preload and unload into an AudioEvent that record stores and passes to
 * the listeners. Plays and preloads first go through check, which only logs faults: a missing or
 * broken sound is still recorded and counts as playing. Volume changes leave no event.
 */
#include "engine/audio/RecordingAudio.h"

#include "engine/audio/SoundDecoder.h"

namespace engine {

const char* toString(AudioEvent::Kind kind) { return kind == AudioEvent::Kind::Music ? "music" : "effect"; }

const char* toString(AudioEvent::Op op) {
    switch (op) {
    case AudioEvent::Op::Play: return "play";
    case AudioEvent::Op::Stop: return "stop";
    case AudioEvent::Op::StopAll: return "stopAll";
    case AudioEvent::Op::Preload: return "preload";
    case AudioEvent::Op::Unload: return "unload";
    }
    return "?";
}

RecordingAudio* RecordingAudio::current() { return dynamic_cast<RecordingAudio*>(&Audio::instance()); }

void RecordingAudio::record(AudioEvent e) {
    // Stored before the listeners run, so one that reads events() finds this event last.
    events_.push_back(e);
    // A copy, so that a listener may add or remove listeners.
    auto listeners = listeners_;
    // A listener removed by an earlier one in this round still gets this event.
    for (auto& [id, listener] : listeners) listener(e);
}

int RecordingAudio::addListener(Listener listener) {
    listeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}

void RecordingAudio::removeListener(int id) { listeners_.erase(id); }

void RecordingAudio::check(const std::string& file, AudioEvent::Kind kind) {
    // Keyed by kind and name: a file used both as music and as an effect is tested twice, since
    // the two tests differ.
    if (!checked_.insert({kind, file}).second) return;
    std::string full = locate(file);
    if (full.empty()) return;
    // The decode a device run makes: an effect whole, in the format the device is asked for;
    // music, which the device streams, as far as its first samples.
    std::string why;
    auto data = readSound(full, why);
    // When the read failed, neither test runs and `why` keeps the reason from readSound.
    bool heard = false;
    if (data && kind == AudioEvent::Kind::Effect) heard = SoundDecoder::check(*data, SoundDecoder::kDeviceFormat, &why);
    else if (data) heard = SoundDecoder::probe(*data, &why);
    if (!heard) reportUnloadable(file, why);
}

void RecordingAudio::preloadBackgroundMusic(const std::string& file) {
    check(file, AudioEvent::Kind::Music);
    record({AudioEvent::Kind::Music, AudioEvent::Op::Preload, file});
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    check(file, AudioEvent::Kind::Music);
    music_ = file;
    musicPlaying_ = true;
    record({AudioEvent::Kind::Music, AudioEvent::Op::Play, file, 0, loop});
}

void RecordingAudio::stopBackgroundMusic(bool) {
    musicPlaying_ = false;
    // The track name is kept after a stop, so currentMusic() still answers it and a second stop
    // records it again.
    record({AudioEvent::Kind::Music, AudioEvent::Op::Stop, music_});
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop) {
    unsigned id = nextEffectId();
    check(file, AudioEvent::Kind::Effect);
    active_[id] = file;
    record({AudioEvent::Kind::Effect, AudioEvent::Op::Play, file, id, loop});
    return id;
}

// An unknown or already stopped id is recorded too, with an empty file name.
void RecordingAudio::stopEffect(unsigned id) {
    std::string file;
    if (auto it = active_.find(id); it != active_.end()) {
        file = it->second;
        active_.erase(it);
    }
    record({AudioEvent::Kind::Effect, AudioEvent::Op::Stop, file, id});
}

void RecordingAudio::stopAllEffects() {
    active_.clear();
    // One event without file or id stands for all the effects, however many were active.
    record({AudioEvent::Kind::Effect, AudioEvent::Op::StopAll, {}});
}

void RecordingAudio::preloadEffect(const std::string& file) {
    check(file, AudioEvent::Kind::Effect);
    record({AudioEvent::Kind::Effect, AudioEvent::Op::Preload, file});
}

void RecordingAudio::unloadEffect(const std::string& file) {
    // Leaves the active effects and the memory of checked files alone, so a later preload does not
    // test the file again.
    record({AudioEvent::Kind::Effect, AudioEvent::Op::Unload, file});
}

}  // namespace engine
