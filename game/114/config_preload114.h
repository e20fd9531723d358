#pragma once
// Folder 114's preload lists: what her spa and makeup scenes load before they are built.
#include "game/shell/config_preload.h"

namespace game::config_preload114 {

// The "spa114" and "makeup114" entries for the present device class.
PreloadEntry spa();
PreloadEntry makeup();

}  // namespace game::config_preload114
