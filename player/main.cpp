// The desktop player: parses the command line and runs the game in a window or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "game/startup/main.h"
#include "player/Options.h"
#include "player/Player.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string program = argc > 0 ? argv[0] : "player";
    player::Options options;
    try {
        options = player::parseOptions(args);
    } catch (const player::OptionsError& e) {
        // A bad command line prints the usage to stderr and exits with 2; asking for help prints
        // it to stdout and exits with 0.
        std::fprintf(stderr, "player: %s\n%s", e.what(), player::usageText(program).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(player::usageText(program).c_str(), stdout);
        return 0;
    }
    player::resolvePaths(options);

    // Copied out here because options is moved into the Player below; the lambda keeps its own
    // copy for when the game is started.
    const engine::Size frame = options.device.frame;
    player::Player::StartGame startGame = [frame] {
        game::initialize({G::Target::DesktopPlayer, frame});
        return game::main();
    };

    // What run returns becomes the exit status.
    return player::Player(std::move(options), std::move(startGame)).run();
}
