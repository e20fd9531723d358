/*
 * Writes a file through one descriptor that the object owns, in the order write, sync, close. The
 * first step to fail records its reason through failed(), and ok() then turns later writes and
 * syncs into no-ops, while close() still releases the descriptor. Steps first ask a process-wide
 * fault hook, guarded by its own mutex.
 */
#include "engine/platform/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace engine {
namespace {

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

OutputFile::FaultHook& hook() {
    static OutputFile::FaultHook h;
    return h;
}

}  // namespace

void OutputFile::setFaultHook(FaultHook h) {
    std::lock_guard lock(hookMutex());
    hook() = std::move(h);
}

int OutputFile::injected(Step step) const {
    std::lock_guard lock(hookMutex());
    // The hook runs with the mutex held, so it must not call setFaultHook or write through another
    // OutputFile, which would lock it again.
    return hook() ? hook()(path_, step) : 0;
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) failed("open", errno);
}

OutputFile::OutputFile(int fd, std::string path) : path_(std::move(path)), fd_(fd) {
    if (fd_ < 0) failed("open", EBADF);
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::failed(const char* step, int error) {
    // The first reason is kept, since later failures usually follow from it.
    if (error_.empty()) error_ = std::string(step) + ": " + std::strerror(error);
    return false;
}

bool OutputFile::write(std::string_view data) {
    if (!ok()) return false;
    if (int e = injected(Step::Write)) return failed("write", e);
    while (!data.empty()) {
        ssize_t n = ::write(fd_, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed("write", errno);
        }
        // The kernel may take part of the data: if 4 of 10 bytes go out, the loop goes on with the
        // other 6.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool OutputFile::sync() {
    if (!ok()) return false;
    if (int e = injected(Step::Sync)) return failed("fsync", e);
    // EINVAL: a pipe or a terminal (a trace sent to /dev/stdout), which has no disk to reach.
    if (::fsync(fd_) != 0 && errno != EINVAL) return failed("fsync", errno);
    return true;
}

bool OutputFile::close() {
    if (fd_ < 0) return ok();
    int e = injected(Step::Close);
    // Closed whatever happens: a descriptor that failed is not retried.
    int rc = ::close(fd_);
    // Saved at once, before another call can overwrite errno.
    int closeErrno = errno;
    fd_ = -1;
    if (e) return failed("close", e);
    if (rc != 0) return failed("close", closeErrno);
    return ok();
}

}  // namespace engine
