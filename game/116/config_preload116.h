#pragma once
// Folder 116's preload lists: what her spa and makeup scenes load before they are built.
#include "game/shell/config_preload.h"

namespace game::config_preload116 {

// The "spa116" and "makeup116" entries for the present device class.
PreloadEntry spa();
PreloadEntry makeup();

}  // namespace game::config_preload116
