#include "game/shell/config_preload.h"

#include <map>
#include <stdexcept>

#include "game/base/Globals.h"
#include "game/shell/PreloadLists.h"

namespace game::config_preload {

namespace {

// The transparent comparison lets find search with a string_view without making a string. Map
// nodes do not move, so a pointer to an entry stays good until the table is cleared.
std::map<std::string, PreloadEntry, std::less<>>& table() {
    static std::map<std::string, PreloadEntry, std::less<>> entries;
    return entries;
}
// Tells a table not yet built from one that merely lacks a key.
bool built = false;

// The patient folders' entries, as start-up registered them; kept across resetForTests.
std::map<std::string, EntryBuild, std::less<>>& folderEntries() {
    static std::map<std::string, EntryBuild, std::less<>> builds;
    return builds;
}

using preload_lists::files;

// --- entries -----------------------------------------------------------------------------

PreloadEntry global() {
    // Holds sounds only; its image and music lists stay unset here.
    PreloadEntry e;
    files(e.sounds, "sfx/common/",
          {"arrow.mp3", "bottom icon click.mp3", "camera.mp3", "menu toggle.mp3", "menu-item-click.mp3",
           "right side icon click.mp3", "share close.mp3", "swipe left.mp3", "swipe right.mp3"});
    return e;
}

PreloadEntry home() {
    PreloadEntry e;
    files(e.images, "home/", {"1.png", "2.png", "5a.png", "5b.png"});
    // This picture and the next exist once per device class, and just the matching one is loaded.
    e.images.push_back(G::iOSValue<std::string>("home/model-i4.png", "home/model-i5.png", "home/model-ipad.png"));
    e.images.push_back(G::iOSValue<std::string>("home/i4.png", "home/i5.png", "home/ipad.png"));
    e.sounds = {"sfx/home/enter.mp3"};
    // Music is listed for this entry alone; the stage entries leave theirs unset.
    e.musics = {"sfx/bgs/Home+Map - BG Music.mp3"};
    return e;
}

}  // namespace

void initialize() {
    auto& t = table();
    t.clear();
    t["global"] = global();
    t["home"] = home();
    for (const auto& [key, build] : folderEntries()) t[key] = build();
    built = true;
}

void registerEntry(std::string_view key, EntryBuild build) { folderEntries()[std::string(key)] = build; }

bool isInitialized() { return built; }

const PreloadEntry* find(std::string_view key) {
    // Null means either an unbuilt table or an unknown key. The pointer leads into the table and
    // is good until the next initialize or resetForTests.
    if (!built) return nullptr;
    auto it = table().find(key);
    return it == table().end() ? nullptr : &it->second;
}

const PreloadEntry& entry(std::string_view key) {
    // Tested before the lookup, because null from find could not tell the two failures apart. A
    // caller that catches both must name out_of_range first, since it derives from logic_error.
    if (!built) throw std::logic_error("config_preload: the lists are read before they were initialised");
    if (const PreloadEntry* e = find(key)) return *e;
    throw std::out_of_range("config_preload: no preload entry \"" + std::string(key) + "\"");
}

void resetForTests() {
    // Back to the state before the first initialize: find returns null and entry throws.
    table().clear();
    built = false;
}

}  // namespace game::config_preload
