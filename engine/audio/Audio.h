#pragma once
// The game's sound service: one background music track and any number of sound effects.
// The backend is global and replaceable: recording by default (headless runs and tests never
// touch a device), the SDL mixer in the desktop player. Engine thread only.
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Audio {
public:
    virtual ~Audio() = default;

    // The current backend; a RecordingAudio until one is set. Null puts a fresh recorder back.
    static Audio& instance();
    static void setInstance(std::unique_ptr<Audio> backend);

    // --- music --------------------------------------------------------------------------
    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop = false) = 0;
    // `releaseData` also frees the track's loaded data.
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual bool isBackgroundMusicPlaying() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;  // 0..1, clamped
    virtual float getBackgroundMusicVolume() = 0;

    // --- effects ------------------------------------------------------------------------
    // A handle for stopEffect: never 0 and never handed out twice in a run, also for a sound
    // that is missing (which stays silent).
    virtual unsigned playEffect(const std::string& file, bool loop = false) = 0;
    // A handle whose sound has ended, or was never heard, is ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0..1, clamped
    virtual float getEffectsVolume() = 0;

protected:
    // Shared by every backend, so handles stay unique when the backend changes mid-run.
    static unsigned nextEffectId();
    static float clampVolume(float v);
    // Logs "Audio: missing sound FILE" the first time a file is asked for and not found; the
    // full path when found.
    static std::string locate(const std::string& file);
    static void logOnce(const std::string& file, const std::string& line);
    // Logs "Audio: cannot load FILE: WHY" once per file: a sound found but not decodable.
    static void reportUnloadable(const std::string& file, const std::string& why);
    // The whole file at `full` (what locate found), or nullopt with `why` naming the file and
    // the fault (over the size limit, not a regular file), for reportUnloadable to say.
    static std::optional<std::string> readSound(const std::string& full, std::string& why);
};

}  // namespace engine
