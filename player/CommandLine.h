#pragma once
// What the player's `main` does: reads the command line and runs the game as it asks.

namespace player {

// The process's exit status (docs/player.md).
int runCommandLine(int argc, char** argv);

}  // namespace player
