/*
 * Keeps the one global sound backend and the helpers that backends share. A backend finds a name
 * with locate, loads it with readSound and hands a failure to reportUnloadable. Missing and
 * unloadable sounds are both logged through logOnce, which remembers file names only, so the first
 * fault logged for a file silences later ones.
 */
#include "engine/audio/Audio.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <set>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {
std::unique_ptr<Audio>& backend() {
    static std::unique_ptr<Audio> b;
    return b;
}
}  // namespace

Audio& Audio::instance() {
    auto& b = backend();
    if (!b) b = std::make_unique<RecordingAudio>();
    return *b;
}

// Destroys the previous backend, so a reference taken from instance() before this call must not be
// used after it.
void Audio::setInstance(std::unique_ptr<Audio> next) { backend() = std::move(next); }

unsigned Audio::nextEffectId() {
    static std::atomic<unsigned> last{0};
    return ++last;  // 2^32 effects in one run are out of reach
}

float Audio::clampVolume(float v) {
    // NaN fails both comparisons below and would come back unchanged.
    if (std::isnan(v)) return 0.0f;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

void Audio::logOnce(const std::string& file, const std::string& line) {
    static std::mutex m;
    static std::set<std::string> reported;
    std::lock_guard lock(m);
    if (reported.insert(file).second) log::write(line);
}

void Audio::reportUnloadable(const std::string& file, const std::string& why) {
    logOnce(file, "Audio: cannot load " + file + ": " + why);
}

std::optional<std::string> Audio::readSound(const std::string& full, std::string& why) {
    FileUtils::ReadFailure failure;
    auto data = FileUtils::instance().getFileData(full, FileUtils::kDefaultMaxBytes, &failure);
    if (!data) why = failure.why;
    return data;
}

std::string Audio::locate(const std::string& file) {
    auto full = FileUtils::instance().fullPathForFilename(file);
    if (full.empty() || !FileUtils::instance().isFileExist(full)) {
        logOnce(file, "Audio: missing sound " + file);
        return {};
    }
    return full;
}

}  // namespace engine
