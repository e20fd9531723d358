#pragma once
// Start-up: the program's entry into the game. `initialize` brings the shared state into
// being; `main` then fixes the canvas, finds the resources, reads the configuration,
// preloads, installs the host's hooks, runs the home scene and sets up advertising.
#include <optional>
#include <string>

#include "game/base/Globals.h"

namespace game {

// The shared globals, the preload lists and the cross-promotion feed, in that order.
void initialize(const G::PlatformInfo& platform);
// Runs once, under the error handler: an error ends it at the failing step, and its message
// is the answer (empty when start-up went through).
std::optional<std::string> main();
// What the advertising service's events do (registered by main).
void onAdvertEvent(const std::string& event);
// Forgets what a run of main left behind (tests start each case from here).
void resetStartupForTests();
// The design size main picks for the device class and orientation.
engine::Size designSizeFor(G::DeviceClass device, bool landscape, bool android);

}  // namespace game
