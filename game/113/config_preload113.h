#pragma once
// Folder 113's preload lists: what her spa and makeup scenes load before they are built.
#include "game/shell/config_preload.h"

namespace game::config_preload113 {

// The "spa113" and "makeup113" entries for the present device class.
PreloadEntry spa();
PreloadEntry makeup();

}  // namespace game::config_preload113
