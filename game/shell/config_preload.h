#pragma once
// What each scene loads into memory before it is built: pictures, sound effects and music
// by scene key ("global", "home", "spa113", "makeup116", ...). The shell's own two keys are
// here; each patient folder's come from the folder, registered by start-up. Device-dependent
// names are resolved once, by initialize(), after the shared globals have fixed the device class.
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The three lists of one key; any may be empty; no path repeats within a list.
struct PreloadEntry {
    std::vector<std::string> images;
    std::vector<std::string> sounds;
    std::vector<std::string> musics;
};

namespace config_preload {

// Builds one key's entry for the device class of the moment.
using EntryBuild = PreloadEntry (*)();
// Adds (or replaces) a key that initialize() builds besides "global" and "home"; it stays
// registered across resetForTests.
void registerEntry(std::string_view key, EntryBuild build);

// Builds every entry for the present device class (after G::initialize). Calling it again
// rebuilds them, so a test may switch device classes.
void initialize();
bool isInitialized();

// The entry of `key`; throws std::out_of_range for an unknown key and std::logic_error
// before initialize().
const PreloadEntry& entry(std::string_view key);
// The entry of `key`, or null (also before initialize()).
const PreloadEntry* find(std::string_view key);

// Back to "not built".
void resetForTests();

}  // namespace config_preload
}  // namespace game
