#pragma once
// One patient folder as start-up sees it: everything of hers the rest of the game is told
// about, named in one row. A new patient is a new folder and one more row in PatientFolders.
#include <array>

#include "game/benches/BenchTables.h"
#include "game/shell/config_preload.h"

namespace game {

struct PatientFolder {
    int id;  // the folder's number, which her scene names and file paths carry ("scene_spa108")
    // Puts each of her scene modules (spa, makeup, show) in the scene registry.
    std::array<void (*)(), 3> registerScenes;
    // Her spa and makeup benches: made for the device class fixed now, then read.
    void (*initializeBench)();
    const BenchTables::BenchTableSet& (*benchTables)();
    // Her "spa<id>" and "makeup<id>" preload lists. Every file they and her bench tables
    // name must have its stand-in (the stand-in tests read them from here).
    config_preload::EntryBuild spaPreload;
    config_preload::EntryBuild makeupPreload;
};

}  // namespace game
