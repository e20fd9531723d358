#pragma once
// Writes the stand-in pack into a folder laid out like the game's resources ("108/spa/soap.png",
// "sfx/108/spa/...mp3", "particles/shower.plist"), so that the folder can sit on the search
// path behind the real pack. An index of what each file was made from lets a later run redo
// only what changed and remove what the manifest no longer names.
#include <string>
#include <vector>

#include "tools/standins/StandInManifest.h"

namespace engine::standin {

struct PackReport {
    int made = 0;  // files written this run
    int kept = 0;  // files already up to date
    int removed = 0;
    // Files that could not be made (a missing sound tool, a full disk), one line each.
    std::vector<std::string> problems;
};

// The name of the index inside the pack folder.
inline constexpr const char* kIndexFile = ".standins-index.json";

// `jobs` pictures are encoded and sounds made at once.
PackReport writePack(const Manifest& manifest, const std::string& folder, int jobs);

}  // namespace engine::standin
