/*
 * Passes sound calls on to the wrapped backend, then tells a listener what was asked, and turns
 * such events into trace lines. The backend goes first, so a call that throws there is not
 * reported, and a new effect's id is known by the time its event is built.
 */
#include "player/TracedAudio.h"

#include "player/Trace.h"

namespace player {

using engine::AudioEvent;
using Kind = engine::AudioEvent::Kind;
using Op = engine::AudioEvent::Op;

TracedAudio::TracedAudio(std::unique_ptr<engine::Audio> inner, Listener listener)
    : inner_(std::move(inner)), listener_(std::move(listener)) {}

void TracedAudio::preloadBackgroundMusic(const std::string& file) {
    inner_->preloadBackgroundMusic(file);
    report({Kind::Music, Op::Preload, file});
}

void TracedAudio::playBackgroundMusic(const std::string& file, bool loop) {
    inner_->playBackgroundMusic(file, loop);
    music_ = file;
    report({Kind::Music, Op::Play, file, 0, loop});
}

// The call names no file, so the event carries the last one given to playBackgroundMusic(), or an
// empty name if there was none.
void TracedAudio::stopBackgroundMusic(bool releaseData) {
    inner_->stopBackgroundMusic(releaseData);
    report({Kind::Music, Op::Stop, music_});
}

unsigned TracedAudio::playEffect(const std::string& file, bool loop) {
    unsigned id = inner_->playEffect(file, loop);
    report({Kind::Effect, Op::Play, file, id, loop});
    return id;
}

void TracedAudio::stopEffect(unsigned id) {
    inner_->stopEffect(id);
    // Reported for whatever id was passed, with no check that it is still playing.
    report({Kind::Effect, Op::Stop, {}, id});
}

void TracedAudio::stopAllEffects() {
    inner_->stopAllEffects();
    report({Kind::Effect, Op::StopAll, {}});
}

void TracedAudio::preloadEffect(const std::string& file) {
    inner_->preloadEffect(file);
    report({Kind::Effect, Op::Preload, file});
}

void TracedAudio::unloadEffect(const std::string& file) {
    inner_->unloadEffect(file);
    report({Kind::Effect, Op::Unload, file});
}

void traceAudioEvent(Trace& trace, const AudioEvent& e) {
    if (e.kind == Kind::Effect) {
        switch (e.op) {
            case Op::Play: trace.effectPlay(e.file, e.id, e.loop); break;
            case Op::Stop: trace.effectStop(e.id); break;
            case Op::StopAll: trace.effectStopAll(); break;
            case Op::Preload:
            case Op::Unload: break;
        }
        return;
    }
    // Music preloads get a line although effect preloads do not; the loop flag is not passed on
    // for music.
    switch (e.op) {
        case Op::Play:
        case Op::Stop:
        case Op::Preload: trace.music(engine::toString(e.op), e.file); break;
        case Op::StopAll:
        case Op::Unload: break;
    }
}

}  // namespace player
