/*
 * Checks an address against a short list of schemes, remembers it, and in Open mode starts an
 * external program on it. open runs these steps in that order, using the mode, command and list
 * that the static methods share through state(). That state has no lock, so calls must come from
 * one thread.
 */
#include "host/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace host {
namespace {

struct State {
    UrlOpenMode mode = UrlOpenMode::Record;
    std::string command = "xdg-open";
    std::vector<std::string> accepted;
};

State& state() {
    static State s;
    return s;
}

// Only `s` is lowered, so `prefix` must be given in lower case. The cast matters because tolower
// is undefined for negative char values.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Keeps a log line one line, whatever the address holds.
std::string printable(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

bool spawnOpener(const std::string& command, const std::string& url) {
    // Arguments go straight to the program: no shell ever reads the address.
    std::vector<char*> argv{const_cast<char*>(command.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, command.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number, so the message is built from rc and not from errno.
    if (rc != 0) {
        engine::log::write("openURL: cannot start " + command + ": " + std::strerror(rc));
        return false;
    }
    // Reaped in the background so that no zombie is left and the engine thread never waits.
    std::thread([pid] {
        int status = 0;
        // A signal may interrupt the wait before the child ends, so it is tried again.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // True means the program was started, not that it managed to open the address.
    return true;
}

}  // namespace

bool UrlOpener::isOpenable(std::string_view url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    for (std::string_view scheme : {"http://", "https://", "itms-apps://"})
        if (startsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

void UrlOpener::setMode(UrlOpenMode mode) { state().mode = mode; }
UrlOpenMode UrlOpener::mode() { return state().mode; }
void UrlOpener::setCommand(std::string command) { state().command = std::move(command); }

bool UrlOpener::open(const std::string& url) {
    if (!isOpenable(url)) {
        engine::log::write("openURL refused \"" + printable(url) + "\": only http, https and itms-apps addresses are opened");
        return false;
    }
    auto& s = state();
    // Added before the mode is looked at, so an address stays listed even if its opener fails to
    // start.
    s.accepted.push_back(url);
    if (s.mode == UrlOpenMode::Open) return spawnOpener(s.command, url);
    engine::log::write("openURL " + url + " (recorded, not opened)");
    return true;
}

const std::vector<std::string>& UrlOpener::accepted() { return state().accepted; }
void UrlOpener::clearAccepted() { state().accepted.clear(); }

}  // namespace host
