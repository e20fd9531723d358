/*
 * Keeps one table of patient folders and walks it once for each start-up job: preload lists,
 * benches and scenes. The PATIENT_FOLDER macro pastes a number into five namespace names, so
 * PATIENT_FOLDER(108) takes its functions from scene_spa108, scene_makeup108, scene_show108,
 * config_bench108 and config_preload108. A row whose folder lacks one of them fails to compile.
 * The three loops hold no state of their own and follow the order of the table.
 */
#include "game/startup/PatientFolders.h"

#include <string>

#include "game/108/config_bench108.h"
#include "game/108/config_preload108.h"
#include "game/108/scene_makeup108.h"
#include "game/108/scene_show108.h"
#include "game/108/scene_spa108.h"
#include "game/111/config_bench111.h"
#include "game/111/config_preload111.h"
#include "game/111/scene_makeup111.h"
#include "game/111/scene_show111.h"
#include "game/111/scene_spa111.h"
#include "game/112/config_bench112.h"
#include "game/112/config_preload112.h"
#include "game/112/scene_makeup112.h"
#include "game/112/scene_show112.h"
#include "game/112/scene_spa112.h"
#include "game/113/config_bench113.h"
#include "game/113/config_preload113.h"
#include "game/113/scene_makeup113.h"
#include "game/113/scene_show113.h"
#include "game/113/scene_spa113.h"
#include "game/114/config_bench114.h"
#include "game/114/config_preload114.h"
#include "game/114/scene_makeup114.h"
#include "game/114/scene_show114.h"
#include "game/114/scene_spa114.h"
#include "game/116/config_bench116.h"
#include "game/116/config_preload116.h"
#include "game/116/scene_makeup116.h"
#include "game/116/scene_show116.h"
#include "game/116/scene_spa116.h"

namespace game::patient_folders {

// One row per folder; each names the folder's namespaces once.
#define PATIENT_FOLDER(n)                                                                                          \
    PatientFolder {                                                                                                 \
        .id = n,                                                                                                   \
        .registerScenes = {scene_spa##n::registerModule, scene_makeup##n::registerModule,                         \
                           scene_show##n::registerModule},                                                         \
        .initializeBench = config_bench##n::initialize, .benchTables = config_bench##n::tables,                   \
        .spaPreload = config_preload##n::spa, .makeupPreload = config_preload##n::makeup,                         \
    }

// Built on the first call and kept until the program ends, so the reference stays valid and no
// other file's static initialisation can see it half made.
const std::vector<PatientFolder>& all() {
    static const std::vector<PatientFolder> folders{PATIENT_FOLDER(108), PATIENT_FOLDER(111), PATIENT_FOLDER(112),
                                                    PATIENT_FOLDER(113), PATIENT_FOLDER(114), PATIENT_FOLDER(116)};
    return folders;
}

#undef PATIENT_FOLDER

void registerPreloadLists() {
    for (const PatientFolder& f : all()) {
        // The keys are the prefix plus the number, "spa108" for folder 108. The makeup route in
        // main.cpp builds its key the same way, so both spellings must change together.
        config_preload::registerEntry("spa" + std::to_string(f.id), f.spaPreload);
        config_preload::registerEntry("makeup" + std::to_string(f.id), f.makeupPreload);
    }
}

void initializeBenches() {
    for (const PatientFolder& f : all()) f.initializeBench();
}

// Goes folder by folder, spa, makeup, then show: all three of 108 are registered before the first
// of 111.
void registerScenes() {
    for (const PatientFolder& f : all())
        for (void (*registerScene)() : f.registerScenes) registerScene();
}

}  // namespace game::patient_folders
