// The desktop player: parses the command line and runs the game in a window or headless.
#include "player/CommandLine.h"

int main(int argc, char** argv) { return player::runCommandLine(argc, argv); }
