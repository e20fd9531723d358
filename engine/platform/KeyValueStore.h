#pragma once
// Persistent integer and string values: one JSON object in a file of the writable folder.
// Every write reaches disk before the setter returns, atomically, so a crash at any moment
// leaves the old value or the new one; a missing or unreadable file reads as defaults. A write
// that fails (full disk, folder not writable) leaves the old file, keeps the new value for the
// rest of the run and says so: the setter answers false and the observer is told.
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class KeyValueStore {
public:
    static constexpr const char* kFileName = "UserDefault.json";
    // The largest store file read: the game keeps a handful of short values.
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;
    // Told of every write (key, value as text, whether it reached the file), e.g. for the
    // player's trace.
    using WriteObserver = std::function<void(const std::string& key, const std::string& value, bool written)>;

    // The game's store: kFileName in the writable folder, followed when the folder changes.
    static KeyValueStore& instance();
    // A store on its own file (a relative path is taken in the writable folder); empty = as instance().
    explicit KeyValueStore(std::string filePath = {});

    // A key that is missing, or holds a value of another kind, reads as the default.
    // A string holding a whole decimal number reads as that integer, an integer as its text.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});
    // True when the value reached the file.
    bool setIntegerForKey(const std::string& key, int value);
    bool setStringForKey(const std::string& key, const std::string& value);

    void setWriteObserver(WriteObserver observer);
    // Forgets what was read; the next access reads the file again.
    void reload();
    std::string filePath() const;

private:
    std::string currentPath() const;
    void loadIfNeeded();  // mutex held
    bool write(const std::string& key, nlohmann::json value, const std::string& text);

    mutable std::mutex mutex_;
    std::string fixedPath_;   // empty: follow the writable folder
    std::string loadedPath_;  // the file `values_` came from; empty before the first read
    nlohmann::json values_ = nlohmann::json::object();
    WriteObserver observer_;
};

}  // namespace engine
