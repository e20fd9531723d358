// Every picture, sound and tune the preload lists name, on every device class, has its stand-in,
// also for the stages still to be built.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/standins/StandInManifest.h"
#include "game/shell/config_preload.h"
#include "tests/support/Harness.h"

namespace {

using G::DeviceClass;

// Both loops use EXPECT, so one run goes through each device and key and names each missing file
// with the list that wants it.
TEST(StandInCoverageTest, EveryFileOfEveryPreloadListHasAStandIn) {
    const auto manifest = engine::standin::Manifest::load(PARLOUR_SOURCE_DIR "/assets/standins.json");
    const auto paths = manifest.allPaths();
    const std::set<std::string> known(paths.begin(), paths.end());
    // The keys are written out by hand, so a new stage's list is checked here once its key is
    // added.
    const char* keys[] = {"global",    "home",      "spa108",    "spa111",    "spa112",    "spa113",   "spa114",
                          "spa116",    "makeup108", "makeup111", "makeup112", "makeup113", "makeup114", "makeup116"};
    for (DeviceClass device : {DeviceClass::SmallPhone, DeviceClass::TallPhone, DeviceClass::Tablet}) {
        test::Harness h({.device = device});
        // Runs with this pass's harness already in place, since the device is handed to the
        // harness and not to the call. The reset that ends the pass lets the next device start
        // from initialize() again.
        game::config_preload::initialize();
        for (const char* key : keys) {
            const game::PreloadEntry& e = game::config_preload::entry(key);
            for (const auto* list : {&e.images, &e.sounds, &e.musics})
                for (const std::string& file : *list) EXPECT_TRUE(known.count(file)) << key << ": " << file;
        }
        game::config_preload::resetForTests();
    }
}

}  // namespace
