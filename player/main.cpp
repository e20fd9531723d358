// The desktop player: parses the command line and runs the game (or, until the game's
// start-up exists, the engine's demo) in a window or headless.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "player/DemoScene.h"
#include "player/Options.h"
#include "player/Player.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string program = argc > 0 ? argv[0] : "player";
    player::Options options;
    try {
        options = player::parseOptions(args);
    } catch (const player::OptionsError& e) {
        std::fprintf(stderr, "player: %s\n%s", e.what(), player::usageText(program).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(player::usageText(program).c_str(), stdout);
        return 0;
    }

    // What runs first: the one line to change when the game's start-up takes over.
    std::function<void()> startGame = player::startDemo;

    return player::Player(std::move(options), std::move(startGame)).run();
}
