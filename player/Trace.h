#pragma once
// The run's trace: one JSON object per line, in the order things happened, each with the
// game time `t` and its `kind` (log, effect, music, host, scene, touch, store, end).
//
// Scene changes reach it through Trace::sceneChanged, which the player wires to the
// director's scene listener; it does nothing while no trace is open.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/OutputFile.h"

namespace player {

class Trace {
public:
    // Writes to `path` (truncated), each line checked. Check ok() before use and after.
    explicit Trace(const std::string& path);
    // Writes to a stream the caller keeps alive (tests).
    explicit Trace(std::ostream& out);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // False once a line could not be written (a full disk); nothing more is written then.
    bool ok() const;
    // Why the trace stopped, e.g. "cannot write the trace 'run.jsonl': write: No space left
    // on device"; empty while ok().
    std::string error() const;
    // Flushes the file to disk and closes it; false (see error()) if that or any line failed.
    bool close();
    // The game time stamped on each line; defaults to the director's total time.
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    void log(const std::string& text);
    void effectPlay(const std::string& file, long long id, bool loop);
    void effectStop(long long id);
    void effectStopAll();
    // op: "play", "stop" or "preload".
    void music(std::string_view op, const std::string& file);
    void host(const std::string& call, const std::vector<std::string>& args);
    // op: "run" or "replace".
    void scene(std::string_view op, std::string_view name);
    // The touch line is written first, then whatever delivering the touch caused; `deliver`
    // returns the platform's answer, recorded for "began".
    bool touch(std::string_view type, float x, float y, const std::function<bool()>& deliver);
    // `ok`: whether the value reached the store's file.
    void store(const std::string& key, const std::string& value, bool ok);
    // `reason`, when the run stopped on an error: what went wrong, in one line.
    void end(long long frames, bool error, const std::string& reason = {});

    // --- scene hook (engine-free) ---------------------------------------------------------
    // The game calls this when it runs or replaces a scene, with the scene module's name.
    static void sceneChanged(std::string_view op, std::string_view name) {
        if (auto& fn = sceneListener()) fn(op, name);
    }
    using SceneListener = std::function<void(std::string_view op, std::string_view name)>;
    static SceneListener& sceneListener() {
        static SceneListener listener;
        return listener;
    }

    // Routes sceneChanged to this trace until detached (or destroyed).
    void attachSceneHook();
    void detachSceneHook();

private:
    // Stamps and writes one object given as its fields after t and kind (JSON text).
    void emit(std::string_view kind, const std::string& fieldsJson);
    void writeLine(const std::string& line);  // mutex held

    std::unique_ptr<engine::OutputFile> file_;
    std::ostream* out_ = nullptr;
    std::function<double()> clock_;
    mutable std::mutex mutex_;
    // While a touch is being delivered, lines wait here to follow the touch line.
    std::optional<std::vector<std::string>> held_;
    bool ended_ = false;
};

}  // namespace player
