#pragma once
// Captures the engine log for a test.
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace test {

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

}  // namespace test
