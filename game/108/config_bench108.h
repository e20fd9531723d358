#pragma once
// Folder 108's spa bench and makeup bench as data, and the two builds its scenes call. An
// item's (page, index) in the spa pages and a category's place in the makeup page are what
// the scenes address them by, so their order is fixed.
#include "game/benches/BenchTables.h"

namespace game::config_bench108 {

// Makes the tables for the device class fixed now; builds read them. A build made before any
// initialisation makes them first.
void initialize();
const BenchTables::BenchTableSet& tables();

// The paged spa bench and its menu, built with the bench click sound as the buttons' default.
SpaBenchParts createSpaBench();
// The makeup bench and its item chooser, built the same way.
MakeupBenchParts createMakeupBench();
// The tip pictures of the spa bench built last (by any folder).
inline void toolTipAnimate(bool show, int index) { BenchCL::tipAnimate(show, index); }

}  // namespace game::config_bench108
