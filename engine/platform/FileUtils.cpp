/*
 * Finds files by name across an ordered list of folders, reads them whole under a size limit, and
 * replaces files so that a reader sees either the old content or the new. Lookups copy the folder
 * settings under mutex_ in searchOrder and then probe the disk with the lock released; getFileData
 * passes the path found on to readFile. writeFileAtomic sends relative names to the writable
 * folder, fills a temporary beside the target and renames it over the target. A writer that dies
 * midway leaves its temporary behind, which removeStaleTemporaries clears later.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/OutputFile.h"

namespace engine {
namespace {

// Reads errno at the moment of the call, so it has to run before any close or log call that may
// change it.
std::string errnoText() { return std::strerror(errno); }

// stat follows links, so a link to a plain file counts, while a folder, a pipe or a dangling link
// does not.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A variable that is set but empty counts as unset. With only HOME=/home/u the result is
// /home/u/.local/share/parlour/.
std::string defaultWritablePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/parlour/";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/parlour/";
    return (std::filesystem::temp_directory_path() / "parlour").string() + "/";
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils utils;
    return utils;
}

// An empty path stays empty instead of becoming the current folder, which setWritablePath relies
// on. Normalising works on the text alone: with /srv as the current folder, "a/../b" becomes
// "/srv/b" without looking at links.
std::string FileUtils::absolutePath(const std::string& path) {
    if (path.empty() || isAbsolutePath(path)) return path;
    std::error_code ec;
    auto full = std::filesystem::absolute(path, ec);
    if (ec) {
        log::write("FileUtils: cannot make \"" + path + "\" a full path: " + ec.message());
        return path;
    }
    return full.lexically_normal().string();
}

// Every stored folder goes through here, so lookups can join folder and name directly. Empty stays
// empty, because a lone "/" would turn an unset folder into the file system's root.
std::string FileUtils::withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    std::lock_guard lock(mutex_);
    root_ = withSlash(dir);
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard lock(mutex_);
    return root_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard lock(mutex_);
    searchPaths_.clear();
    // Relative entries are kept relative and joined to root_ only in searchOrder, so a later
    // setResourceRoot moves them too.
    for (const auto& p : paths) searchPaths_.push_back(withSlash(p));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard lock(mutex_);
    auto resolved = withSlash(path);
    if (front)
        searchPaths_.insert(searchPaths_.begin(), resolved);
    else
        searchPaths_.push_back(resolved);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

void FileUtils::setFallbackFolder(const std::string& dir) {
    std::lock_guard lock(mutex_);
    fallback_ = withSlash(dir);
}

std::string FileUtils::getFallbackFolder() const {
    std::lock_guard lock(mutex_);
    return fallback_;
}

std::vector<std::string> FileUtils::searchOrder() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> order;
    // With root "/app/", search paths "hd/" and "/mnt/x/" and fallback "/base/", the order is
    // /app/hd/, /mnt/x/, /app/, /base/.
    for (const auto& p : searchPaths_) order.push_back(isAbsolutePath(p) ? p : root_ + p);
    bool hasRoot = false;
    // A root that is listed already keeps its place and is not added again. An empty search path
    // joins to exactly root_, so it can put the root ahead of other folders.
    for (const auto& p : order) hasRoot = hasRoot || p == root_;
    if (!hasRoot) order.push_back(root_);
    if (!fallback_.empty()) order.push_back(fallback_);
    return order;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    // An absolute name is returned without checking that it exists; a relative one comes back only
    // if a regular file was found.
    if (isAbsolutePath(filename)) return filename;
    for (const auto& dir : searchOrder()) {
        auto candidate = dir + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

std::vector<std::string> FileUtils::allPathsForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    if (isAbsolutePath(filename)) {
        if (isRegularFile(filename)) return {filename};
        return {};
    }
    // Matches keep the search order, so the first is the one fullPathForFilename picks. A folder
    // listed twice yields its file twice.
    std::vector<std::string> found;
    for (const auto& dir : searchOrder())
        if (auto candidate = dir + filename; isRegularFile(candidate)) found.push_back(std::move(candidate));
    return found;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    auto full = fullPathForFilename(filename);
    // The second check matters for absolute names, which the lookup returns untested.
    return !full.empty() && isRegularFile(full);
}

bool FileUtils::ensureDirectory(const std::string& dir) const {
    std::error_code ec;
    // The return value is false for a folder that already exists, so success is judged by the
    // error code and the check below.
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        log::write("FileUtils: cannot create the folder " + dir + ": " + ec.message());
        return false;
    }
    return true;
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard lock(mutex_);
    // A relative folder is fixed against the current folder now, so a later change of directory
    // does not move it. An empty one clears the setting, and getWritablePath then picks the
    // default.
    writable_ = withSlash(absolutePath(dir));
    writableReady_ = !writable_.empty() && ensureDirectory(writable_);
}

std::string FileUtils::writablePathSetting() const {
    std::lock_guard lock(mutex_);
    // May be empty: unlike getWritablePath, this neither chooses the default nor touches the disk.
    return writable_;
}

std::string FileUtils::getWritablePath() {
    std::lock_guard lock(mutex_);
    if (writable_.empty()) writable_ = withSlash(absolutePath(defaultWritablePath()));
    // Checked each time: someone may have removed the folder since.
    std::error_code ec;
    // A failed creation leaves writableReady_ false, so the next call tries again; the path is
    // returned either way.
    if (!writableReady_ || !std::filesystem::is_directory(writable_, ec)) writableReady_ = ensureDirectory(writable_);
    return writable_;
}

std::optional<std::string> FileUtils::getFileData(const std::string& filename, std::size_t maxBytes,
                                                  ReadFailure* failure) const {
    auto full = fullPathForFilename(filename);
    if (full.empty()) {
        if (failure) *failure = {"file not found: " + filename};
        else log::write("FileUtils: file not found: " + filename);
        return std::nullopt;
    }
    return readFile(full, maxBytes, failure);
}

std::optional<std::string> FileUtils::readFile(const std::string& full, std::size_t maxBytes, ReadFailure* failure) {
    // The reason goes to the caller's failure record if there is one and to the log otherwise,
    // never to both.
    auto refuse = [&](std::string why, bool tooLarge = false) -> std::optional<std::string> {
        if (failure) *failure = {std::move(why), tooLarge};
        else log::write("FileUtils: " + why);
        return std::nullopt;
    };
    auto tooLarge = [&](std::uint64_t size) {
        return refuse(full + " is " + std::to_string(size) + " bytes, over the limit of " + std::to_string(maxBytes) +
                          " for a file of its kind",
                      true);
    };
    // The kind and size come first: opening a FIFO waits for a writer that may never come,
    // and a huge file is refused before any of it is read.
    struct stat st {};
    if (::stat(full.c_str(), &st) != 0) return refuse("cannot open " + full + ": " + errnoText());
    if (!S_ISREG(st.st_mode)) return refuse("not a regular file: " + full);
    // The limit itself is allowed: with maxBytes 10, a file of 10 bytes passes and one of 11 is
    // refused.
    if (std::uint64_t(st.st_size) > maxBytes) return tooLarge(std::uint64_t(st.st_size));
    // Never blocking, and checked again on what was opened, in case the name changed hands.
    int fd = ::open(full.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse("cannot open " + full + ": " + errnoText());
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse("not a regular file: " + full);
    }
    std::string data;
    // The file may have grown since the first stat, so the reservation is capped at the limit. It
    // is only a hint; the loop below settles the real length.
    data.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), maxBytes));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so repeating it loses
            // nothing.
            if (errno == EINTR) continue;
            // The text is built before close, which may overwrite errno.
            std::string why = "cannot read " + full + ": " + errnoText();
            ::close(fd);
            return refuse(std::move(why));
        }
        if (n == 0) break;
        // A file growing while it is read is held to the same limit.
        if (data.size() + std::size_t(n) > maxBytes) {
            ::close(fd);
            return tooLarge(data.size() + std::size_t(n));
        }
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

namespace {

// Temporaries are named after their target and their writer: ".NAME.tmp-PID-XXXXXX".
std::string temporaryPrefix(const std::string& name) { return '.' + name + ".tmp-"; }

// Whether the process that made a temporary may still be writing it: its id is in the name,
// after the prefix. Names without one come from builds that did not write it.
bool writerMayBeAlive(std::string_view rest) {
    // For "4242-Ab12Cd" the dash is at 4 and the id is 4242; an older "Ab12Cd" has no dash and
    // counts as abandoned.
    auto dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0) return false;
    long pid = 0;
    auto r = std::from_chars(rest.data(), rest.data() + dash, pid);
    // The whole part before the dash must be a number. Zero and negative ids are refused because
    // kill takes them to mean process groups.
    if (r.ec != std::errc() || r.ptr != rest.data() + dash || pid <= 0) return false;
    // Another thread of this process may be in the middle of a write. For other ids, signal 0
    // below only asks whether the process exists and sends nothing.
    if (pid == ::getpid()) return true;
    // EPERM: the process exists but belongs to someone else.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

// Removes a temporary once it is older than kStaleTemporaryAge, or sooner if its writer is gone.
// The age rule also catches names whose process id now belongs to an unrelated process. A path
// without a slash means the current folder, not the writable one.
void FileUtils::removeStaleTemporaries(const std::string& path) {
    auto slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string prefix = temporaryPrefix(path.substr(slash == std::string::npos ? 0 : slash + 1));
    const auto now = std::filesystem::file_time_type::clock::now();
    std::error_code ec;
    // A folder that cannot be opened sets ec and ends the loop at once, leaving nothing to do.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        std::error_code timeError;
        auto written = std::filesystem::last_write_time(it->path(), timeError);
        if (timeError) continue;  // gone already: its writer renamed it
        const bool old = now - written > kStaleTemporaryAge;
        if (!old && writerMayBeAlive(std::string_view(name).substr(prefix.size()))) continue;
        std::error_code removeError;
        std::filesystem::remove(it->path(), removeError);
    }
}

bool FileUtils::writeFileAtomic(const std::string& path, std::string_view data, std::string* error) {
    auto refuse = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (path.empty() || path.back() == '/') {
        log::write("FileUtils: cannot write to \"" + path + "\": not a file name");
        return refuse("not a file name");
    }
    // getWritablePath takes mutex_ and creates the folder if needed. The folder of an absolute
    // path is not created, so a missing one fails at mkostemp.
    std::string target = isAbsolutePath(path) ? path : getWritablePath() + path;
    // The writable folder ends with '/', so the target always names its folder.
    auto slash = target.rfind('/');
    std::string dir = target.substr(0, slash + 1);
    std::string name = target.substr(slash + 1);
    // A device or a pipe at the target is never replaced by a plain file.
    struct stat st {};
    // lstat looks at the link itself. A link passes, and the rename then replaces the link, not
    // the file it points to.
    if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        log::write("FileUtils: cannot write " + target + ": not a regular file");
        return refuse("not a regular file");
    }

    // Same folder as the target, so the rename never crosses file systems.
    std::string tmp = dir + temporaryPrefix(name) + std::to_string(::getpid()) + "-XXXXXX";
    // mkostemp writes the chosen name over the X's in tmp, so the later unlink and rename use the
    // real name.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        std::string why = errnoText();
        log::write("FileUtils: cannot create a temporary file for " + target + ": " + why);
        return refuse(why);
    }
    OutputFile out(fd, tmp);
    // Each failure up to and including the rename removes the temporary and leaves the target as
    // it was.
    auto fail = [&](const std::string& why) {
        log::write("FileUtils: cannot write " + target + " (" + why + ")");
        out.close();
        ::unlink(tmp.c_str());
        return refuse(why);
    };
    // mkostemp creates the file readable by its owner alone; this gives it ordinary permissions
    // whatever the umask.
    if (::fchmod(fd, 0644) != 0) return fail("chmod: " + errnoText());
    // The data must be on disk before the rename; otherwise a power loss could leave the new name
    // on an empty or partial file.
    if (!out.write(data) || !out.sync() || !out.close()) return fail(out.error());
    if (::rename(tmp.c_str(), target.c_str()) != 0) return fail("rename: " + errnoText());

    // The rename is durable only once the folder's entry is on disk.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::fsync(dfd) != 0) {
        // The new content is in place; only its durability across a power loss is in doubt.
        log::write("FileUtils: cannot flush the folder " + dir + ": " + errnoText());
    }
    if (dfd >= 0) ::close(dfd);
    return true;
}

}  // namespace engine
