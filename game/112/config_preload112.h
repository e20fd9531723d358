#pragma once
// Folder 112's preload lists: what her spa and makeup scenes load before they are built.
#include "game/shell/config_preload.h"

namespace game::config_preload112 {

// The "spa112" and "makeup112" entries for the present device class.
PreloadEntry spa();
PreloadEntry makeup();

}  // namespace game::config_preload112
