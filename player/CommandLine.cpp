/*
 * Turns the arguments into options, settles their paths and hands Player a deferred game start-up;
 * a bad command line or a help request returns before any Player exists.
 */
#include "player/CommandLine.h"

#include <cstdio>
#include <string>
#include <vector>

#include "game/startup/main.h"
#include "player/Options.h"
#include "player/Player.h"

namespace player {

int runCommandLine(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string program = argc > 0 ? argv[0] : "player";
    Options options;
    try {
        options = parseOptions(args);
    } catch (const OptionsError& e) {
        std::fprintf(stderr, "player: %s\n%s", e.what(), usageText(program).c_str());
        // Kept apart from the 0, 1 and 3 that Player::run returns.
        return 2;
    }
    if (options.help) {
        std::fputs(usageText(program).c_str(), stdout);
        return 0;
    }
    resolvePaths(options);

    // Copied out now: options is moved into Player below, before this callback gets to run.
    const engine::Size frame = options.device.frame;
    Player::StartGame startGame = [frame] {
        game::initialize({G::Target::DesktopPlayer, frame});
        return game::main();
    };

    return Player(std::move(options), std::move(startGame)).run();
}

}  // namespace player
