#pragma once
// File services: where resources are looked up, where the game may write, and whole-file
// reads and crash-safe writes. Safe to call from worker threads (the HTTP host writes icons).
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& instance();

    // --- lookup -------------------------------------------------------------------------
    // Relative search paths are taken under the resource root ("" = the working directory),
    // in list order; the root itself is always searched after the listed paths.
    void setResourceRoot(const std::string& dir);
    std::string getResourceRoot() const;
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    // As given, each ending in '/'.
    std::vector<std::string> getSearchPaths() const;
    // A folder looked in after all the others, as given (not under the resource root): the
    // stand-ins for files the resource folders lack. "" for none.
    void setFallbackFolder(const std::string& dir);
    std::string getFallbackFolder() const;
    // The folders looked in, in order, each ending in '/' ("" for the working directory).
    std::vector<std::string> searchOrder() const;

    // A full path comes back as is; a relative one as the first existing file under the
    // search paths, or "" when none has it.
    std::string fullPathForFilename(const std::string& filename) const;
    // Every file by that name on the search paths, in search order (a full path: itself when
    // it is a file): where to look again when the first cannot be used.
    std::vector<std::string> allPathsForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    static bool isAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }
    // `path` taken against the working directory of this moment; a full path, and "", come
    // back as they are.
    static std::string absolutePath(const std::string& path);

    // --- writable folder ----------------------------------------------------------------
    // Created when set (and on first use of the default: the user's data folder); the path
    // is always a full one ending with '/'. A relative `dir` is taken against the working
    // directory when it is set, once, so the folder stays the same whatever the process does
    // with its working directory later. An empty `dir` goes back to the default.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath();
    // What was set ("" for the default), without creating anything; for putting it back.
    std::string writablePathSetting() const;

    // --- data ---------------------------------------------------------------------------
    // Files are read whole, so each reader says how large a file of its kind may be; one over
    // its limit is refused from its size before a byte is read. No file the game reads whole
    // needs more than this.
    static constexpr std::size_t kDefaultMaxBytes = std::size_t(64) << 20;

    // Why a whole-file read gave nothing.
    struct ReadFailure {
        std::string why;        // one line naming the file and the fault
        bool tooLarge = false;  // refused for its size alone
    };

    // The whole file (looked up as above), or empty with a log line. Only a regular file is
    // read (a FIFO or a device there is refused, never waited on); one larger than
    // `maxBytes` is refused. With `failure` given, nothing is logged: the caller says it.
    std::optional<std::string> getFileData(const std::string& filename, std::size_t maxBytes = kDefaultMaxBytes,
                                           ReadFailure* failure = nullptr) const;
    // The whole file at exactly `path`, never looked up on the search paths (the game's own
    // files in the writable folder); otherwise as getFileData.
    static std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes = kDefaultMaxBytes,
                                               ReadFailure* failure = nullptr);
    // Replaces the file so that a crash at any moment leaves the old or the new content:
    // a temporary file in the same folder, flushed to disk, renamed over the target, then the
    // folder flushed. A relative path is taken in the writable folder. False (and a log line,
    // and the reason in `error` when given) on any failure, with the old file untouched. A
    // target that exists but is not a regular file (a device, a pipe) is never replaced.
    bool writeFileAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);
    // Removes the temporaries that writes to `path` left behind and that no one is still
    // writing: made by a process that is gone, or older than kStaleTemporaryAge. Another
    // process's write in progress on the same file keeps its temporary.
    static void removeStaleTemporaries(const std::string& path);
    // Far longer than any write takes; a temporary this old is abandoned whoever made it.
    static constexpr std::chrono::minutes kStaleTemporaryAge{10};

private:
    FileUtils() = default;
    static std::string withSlash(std::string dir);
    bool ensureDirectory(const std::string& dir) const;

    mutable std::mutex mutex_;
    std::string root_;
    std::vector<std::string> searchPaths_;  // as given, each ending in '/'
    std::string fallback_;
    std::string writable_;
    bool writableReady_ = false;
};

}  // namespace engine
