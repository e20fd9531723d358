// Every picture, sound and tune the preload lists name, on every device class, has its stand-in,
// also for the stages still to be built.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tools/standins/StandInManifest.h"
#include "game/shell/config_preload.h"
#include "game/startup/PatientFolders.h"
#include "tests/support/Harness.h"

namespace {

using G::DeviceClass;

TEST(StandInCoverageTest, EveryFileOfEveryPreloadListHasAStandIn) {
    const auto manifest = engine::standin::Manifest::load(PARLOUR_SOURCE_DIR "/assets/standins.json");
    const auto paths = manifest.allPaths();
    const std::set<std::string> known(paths.begin(), paths.end());
    // The shell's own keys and each patient folder's, as start-up registers them.
    std::vector<std::string> keys{"global", "home"};
    for (const game::PatientFolder& f : game::patient_folders::all())
        for (const char* stage : {"spa", "makeup"}) keys.push_back(stage + std::to_string(f.id));
    for (DeviceClass device : {DeviceClass::SmallPhone, DeviceClass::TallPhone, DeviceClass::Tablet}) {
        test::Harness h({.device = device});
        game::config_preload::initialize();
        for (const std::string& key : keys) {
            const game::PreloadEntry& e = game::config_preload::entry(key);
            for (const auto* list : {&e.images, &e.sounds, &e.musics})
                for (const std::string& file : *list) EXPECT_TRUE(known.count(file)) << key << ": " << file;
        }
        game::config_preload::resetForTests();
    }
}

}  // namespace
