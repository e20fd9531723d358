#pragma once
// The composition root of the patients: the table of their folders, and the loops that tell
// the preload lists, the benches and the scene registry about each.
#include <vector>

#include "game/startup/PatientFolder.h"

namespace game::patient_folders {

// Every patient folder, in the order start-up registers them.
const std::vector<PatientFolder>& all();

// Registers each folder's preload lists (before config_preload::initialize builds them).
void registerPreloadLists();
// Makes each folder's bench tables for the device class fixed now.
void initializeBenches();
// Puts each folder's spa, makeup and show scene modules in the scene registry.
void registerScenes();

}  // namespace game::patient_folders
