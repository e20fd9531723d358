#pragma once
// Fails writes as a full disk would, through the file writer's fault hook, for as long as the
// object lives: every step of the chosen kind on a path containing `pathPart`, from the one
// after the first `spared` such steps on.
#include <cerrno>
#include <mutex>
#include <string>

#include "engine/platform/OutputFile.h"

namespace test {

class WriteFaults {
public:
    using Step = engine::OutputFile::Step;
    explicit WriteFaults(std::string pathPart, Step step = Step::Write, int spared = 0, int error = ENOSPC) {
        engine::OutputFile::setFaultHook(
            [pathPart = std::move(pathPart), step, spared, error, seen = 0, this](const std::string& path,
                                                                                  Step s) mutable {
                if (s != step || path.find(pathPart) == std::string::npos) return 0;
                std::lock_guard lock(mutex_);
                ++seen;
                if (seen <= spared) return 0;
                ++failed_;
                return error;
            });
    }
    ~WriteFaults() { engine::OutputFile::setFaultHook(nullptr); }
    WriteFaults(const WriteFaults&) = delete;
    WriteFaults& operator=(const WriteFaults&) = delete;

    // How many steps were made to fail.
    int failed() const {
        std::lock_guard lock(mutex_);
        return failed_;
    }

private:
    mutable std::mutex mutex_;
    int failed_ = 0;
};

// "write", "sync" or "close"; anything else reads as "write".
inline WriteFaults::Step stepNamed(const std::string& name) {
    if (name == "sync") return WriteFaults::Step::Sync;
    if (name == "close") return WriteFaults::Step::Close;
    return WriteFaults::Step::Write;
}

}  // namespace test
