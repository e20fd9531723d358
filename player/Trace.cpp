/*
 * Turns each event into a line of JSON and writes it to a file or to a caller's stream. The event
 * methods build their own fields and pass them to emit, which puts the time and kind in front and
 * hands the line to writeLine under the mutex. While touch runs its callback, writeLine collects
 * lines in held_ instead, and touch writes them after its own line. Once end has run, emit drops
 * what comes later.
 */
#include "player/Trace.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Director.h"

namespace player {
namespace {

using Json = nlohmann::ordered_json;

// Times and points are rounded so the lines stay readable; the float noise of a sum of
// 1/60 s steps says nothing.
// Rounded to `perUnit` steps (1e6: microseconds); dividing by the power of ten gives the
// nearest double, so 0.55 prints as 0.55.
double rounded(double v, double perUnit) { return std::round(v * perUnit) / perUnit; }

// An indent of -1 keeps the object on one line, and line breaks inside strings come out escaped.
// Bytes that are not valid UTF-8 are replaced, where the default handler would throw.
std::string fields(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

Trace::Trace(const std::string& path) : file_(std::make_unique<engine::OutputFile>(path)) {
    clock_ = [] { return engine::Director::instance().getTotalTime(); };
}

Trace::Trace(std::ostream& out) : out_(&out) {
    clock_ = [] { return engine::Director::instance().getTotalTime(); };
}

Trace::~Trace() { detachSceneHook(); }

bool Trace::ok() const {
    std::lock_guard lock(mutex_);
    return file_ ? file_->ok() : out_ && out_->good();
}

std::string Trace::error() const {
    std::lock_guard lock(mutex_);
    if (file_) return file_->ok() ? "" : "cannot write the trace '" + file_->path() + "': " + file_->error();
    return out_ && out_->good() ? "" : "cannot write the trace";
}

bool Trace::close() {
    {
        std::lock_guard lock(mutex_);
        if (file_) {
            file_->sync();
            file_->close();
        }
    }
    // The inner scope has released the mutex by now; ok() locks it again, and std::mutex is not
    // recursive.
    return ok();
}

namespace {
// The trace the hook leads to, so that an older trace going away leaves a newer one hooked.
Trace* hooked = nullptr;
}  // namespace

void Trace::attachSceneHook() {
    hooked = this;
    // The listener holds a bare this, so the trace has to detach before it dies, which the
    // destructor sees to.
    sceneListener() = [this](std::string_view op, std::string_view name) { scene(op, name); };
}

void Trace::detachSceneHook() {
    if (hooked != this) return;
    hooked = nullptr;
    sceneListener() = nullptr;
}

void Trace::writeLine(const std::string& line) {
    if (held_) {
        held_->push_back(line);
        return;
    }
    // Each line goes out whole as it happens: a run that crashes still leaves what happened up
    // to the crash.
    if (file_) {
        file_->write(line + '\n');
        return;
    }
    if (!out_) return;
    *out_ << line << '\n';
    out_->flush();
}

void Trace::emit(std::string_view kind, const std::string& fieldsJson) {
    Json head;
    head["t"] = rounded(clock_ ? clock_() : 0.0, 1e6);
    head["kind"] = kind;
    std::string line = fields(head);
    if (fieldsJson.size() > 2) {  // not "{}"
        // Joins two objects as text: {"t":1.5,"kind":"log"} loses its last brace, gains a comma
        // and takes {"text":"hi"} from its second character on, giving
        // {"t":1.5,"kind":"log","text":"hi"}.
        line.pop_back();
        line += ',';
        line.append(fieldsJson, 1);
    }
    std::lock_guard lock(mutex_);
    if (ended_) return;
    writeLine(line);
}

void Trace::log(const std::string& text) { emit("log", fields(Json{{"text", text}})); }

void Trace::effectPlay(const std::string& file, long long id, bool loop) {
    emit("effect", fields(Json{{"op", "play"}, {"file", file}, {"id", id}, {"loop", loop}}));
}

void Trace::effectStop(long long id) { emit("effect", fields(Json{{"op", "stop"}, {"id", id}})); }

void Trace::effectStopAll() { emit("effect", fields(Json{{"op", "stopAll"}})); }

void Trace::music(std::string_view op, const std::string& file) {
    emit("music", fields(Json{{"op", op}, {"file", file}}));
}

void Trace::host(const std::string& call, const std::vector<std::string>& args) {
    emit("host", fields(Json{{"call", call}, {"args", args}}));
}

void Trace::scene(std::string_view op, std::string_view name) {
    emit("scene", fields(Json{{"op", op}, {"name", name}}));
}

bool Trace::touch(std::string_view type, float x, float y, const std::function<bool()>& deliver) {
    {
        std::lock_guard lock(mutex_);
        held_.emplace();
    }
    bool answer = false;
    try {
        // The mutex is free here because what deliver causes comes back through emit, which locks
        // it.
        answer = deliver();
    } catch (...) {
        std::lock_guard lock(mutex_);
        // Without this reset, later lines would go on piling up in held_ and not reach the output.
        held_.reset();
        throw;
    }
    std::vector<std::string> caused;
    {
        std::lock_guard lock(mutex_);
        // held_ must be empty before the emit below, or the touch line would be held too. The
        // collected lines keep the times they were stamped with.
        caused = std::move(*held_);
        held_.reset();
    }
    Json j{{"type", type}, {"x", rounded(x, 1e3)}, {"y", rounded(y, 1e3)}};
    if (type == "began") j["answer"] = answer;
    emit("touch", fields(j));
    std::lock_guard lock(mutex_);
    if (!ended_)
        for (auto& line : caused) writeLine(line);
    return answer;
}

void Trace::store(const std::string& key, const std::string& value, bool ok) {
    emit("store", fields(Json{{"key", key}, {"value", value}, {"ok", ok}}));
}

void Trace::end(long long frames, bool error, const std::string& reason) {
    Json j{{"frames", frames}, {"error", error}};
    if (error && !reason.empty()) j["reason"] = reason;
    emit("end", fields(j));
    std::lock_guard lock(mutex_);
    // Set after emit, which would otherwise drop the end line itself.
    ended_ = true;
}

}  // namespace player
