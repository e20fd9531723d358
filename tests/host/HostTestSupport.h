#pragma once
// Small helpers shared by the host tests.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "host/HostRecorder.h"

namespace test {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hosttest-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern + "/";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Ends with '/'.
    const std::string& path() const { return path_; }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::string path_;
};

// What the engine logged while the object lived (the console stays quiet meanwhile).
class LogCapture {
public:
    LogCapture() {
        engine::log::setConsoleEnabled(false);
        id_ = engine::log::addSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        engine::log::removeSink(id_);
        engine::log::setConsoleEnabled(true);
    }
    bool contains(const std::string& text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

// The host calls made while the object lived.
class HostCalls {
public:
    struct Call {
        std::string name;
        std::vector<std::string> args;
    };
    HostCalls() {
        id_ = host::addHostRecorder([this](const std::string& name, const std::vector<std::string>& args) {
            calls.push_back({name, args});
        });
    }
    ~HostCalls() { host::removeHostRecorder(id_); }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (auto& c : calls) n.push_back(c.name);
        return n;
    }
    std::vector<Call> calls;

private:
    int id_ = 0;
};

// Steps the engine (zero time) until `done`, with short real pauses that only let network
// I/O and child processes make progress. Bounded; false when `done` never came.
inline bool pumpUntil(const std::function<bool()>& done, int maxIterations = 2000) {
    for (int i = 0; i < maxIterations; ++i) {
        engine::Director::instance().step(0);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace test
