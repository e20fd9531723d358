#pragma once
// A file being written, every step checked: each write, the flush to disk and the close
// report failure (a full disk shows at any of them), with the reason kept. The one place the
// engine's files are written through, so a test can make any step of any write fail.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class OutputFile {
public:
    enum class Step { Write, Sync, Close };
    // Asked before each step; an errno value (ENOSPC, EIO) makes the step fail as the disk
    // would, 0 lets it run. Tests only; empty (the default) for none. Any thread.
    using FaultHook = std::function<int(const std::string& path, Step step)>;
    static void setFaultHook(FaultHook hook);

    // Creates or truncates `path` (mode 0644); check ok().
    explicit OutputFile(std::string path);
    // Takes over an open descriptor (a temporary made with mkostemp) written as `path`.
    OutputFile(int fd, std::string path);
    // Closes the file if still open; a failure there goes unreported, so call close().
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False once any step has failed; later steps then do nothing.
    bool ok() const { return error_.empty(); }
    // What failed, e.g. "write: No space left on device"; empty while ok().
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    // All of `data`, or false.
    bool write(std::string_view data);
    // What was written reaches the disk (fsync).
    bool sync();
    // True when every step up to and including the close succeeded.
    bool close();

private:
    bool failed(const char* step, int error);
    int injected(Step step) const;

    std::string path_;
    int fd_ = -1;
    std::string error_;
};

}  // namespace engine
