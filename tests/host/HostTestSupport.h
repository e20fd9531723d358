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
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace test {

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
