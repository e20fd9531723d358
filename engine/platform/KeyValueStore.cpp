/*
 * Holds one JSON object in memory as a copy of a file and writes the whole object back on a set.
 * Getters and the shared write() take the mutex and then call loadIfNeeded, which reads the file
 * when the current path differs from the one last loaded, so a moved writable folder is picked up
 * at the next access. A value whose write failed lives in the memory copy alone and is gone after
 * the next load. The observer is called last, with the mutex released.
 */
#include "engine/platform/KeyValueStore.h"

#include <charconv>
#include <climits>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Json.h"

namespace engine {
namespace {

using nlohmann::json;

}  // namespace

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    return store;
}

KeyValueStore::KeyValueStore(std::string filePath) : fixedPath_(std::move(filePath)) {}

std::string KeyValueStore::currentPath() const {
    if (FileUtils::isAbsolutePath(fixedPath_)) return fixedPath_;
    return FileUtils::instance().getWritablePath() + (fixedPath_.empty() ? std::string(kFileName) : fixedPath_);
}

std::string KeyValueStore::filePath() const { return currentPath(); }

void KeyValueStore::reload() {
    std::lock_guard lock(mutex_);
    // currentPath() never returns an empty string, so the cleared path cannot match and the next
    // access loads again. Values that did not reach the file are dropped then.
    loadedPath_.clear();
}

void KeyValueStore::loadIfNeeded() {
    std::string path = currentPath();
    if (path == loadedPath_) return;
    // Recorded before the read, so a missing or unreadable file is tried and logged once rather
    // than at each access; reload() or a changed path tries again.
    loadedPath_ = path;
    values_ = json::object();
    // A write killed half-way leaves its temporary behind; another player's write in progress
    // on the same file is left alone.
    FileUtils::removeStaleTemporaries(path);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        log::write("KeyValueStore: no " + path + " yet; every key reads as its default");
        return;
    }
    // The file is the game's own: read where it is, never looked up among the resources.
    FileUtils::ReadFailure failure;
    auto text = FileUtils::readFile(path, kMaxFileBytes, &failure);
    auto parsed = text ? Json::parse(*text) : std::nullopt;
    // Requiring an object keeps values_ one at all times, which find(key) and values_[key] rely
    // on. A file holding [1] is valid JSON but still leaves the store empty.
    if (!parsed || !parsed->is_object()) {
        const std::string why = text ? "" : " (" + failure.why + ")";
        log::write("KeyValueStore: " + path + " is unreadable" + why + "; every key reads as its default");
        return;
    }
    values_ = std::move(*parsed);
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->is_number_integer()) {
        // A hand-edited or foreign file may hold numbers past int; they read as the default.
        if (it->is_number_unsigned()) {
            // The parser holds non-negative numbers as unsigned, so the range is checked before
            // narrowing: 3000000000 gives the default, not a wrapped negative.
            auto u = it->get<std::uint64_t>();
            return u <= static_cast<std::uint64_t>(INT_MAX) ? static_cast<int>(u) : defaultValue;
        }
        auto i = it->get<std::int64_t>();
        return i >= INT_MIN && i <= INT_MAX ? static_cast<int>(i) : defaultValue;
    }
    if (it->is_string()) {
        const auto& s = it->get_ref<const std::string&>();
        int v = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole string must be used up: "12" gives 12, while "12a", " 12" and "99999999999"
        // give the default.
        if (r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty()) return v;
    }
    return defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();
    return defaultValue;
}

bool KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    return write(key, value, std::to_string(value));
}

bool KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    return write(key, value, value);
}

bool KeyValueStore::write(const std::string& key, json value, const std::string& text) {
    WriteObserver observer;
    bool written = false;
    {
        std::lock_guard lock(mutex_);
        loadIfNeeded();
        values_[key] = std::move(value);
        // Invalid UTF-8 in a string is written as U+FFFD rather than failing the whole file.
        std::string data = values_.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
        written = FileUtils::instance().writeFileAtomic(loadedPath_, data);
        if (!written)
            log::write("KeyValueStore: " + loadedPath_ + " keeps its old content; " + key + " is " + text +
                       " for this run only");
        // Copied under the lock, so a setWriteObserver on another thread cannot replace the
        // function while it is being called.
        observer = observer_;
    }
    // Outside the lock: an observer may read the store.
    if (observer) observer(key, text, written);
    return written;
}

void KeyValueStore::setWriteObserver(WriteObserver observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

}  // namespace engine
