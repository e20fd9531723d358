#pragma once
// The game's picture paths are filled by the engine's path formatter.
#include "engine/platform/PathFormat.h"

namespace game {

using engine::fillPath;
using engine::PathArg;

}  // namespace game
