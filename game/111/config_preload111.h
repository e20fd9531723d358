#pragma once
// Folder 111's preload lists: what her spa and makeup scenes load before they are built.
#include "game/shell/config_preload.h"

namespace game::config_preload111 {

// The "spa111" and "makeup111" entries for the present device class.
PreloadEntry spa();
PreloadEntry makeup();

}  // namespace game::config_preload111
