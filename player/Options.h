#pragma once
// The player's command line.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "player/Device.h"

namespace player {

struct Options {
    Device device;                     // small phone, portrait
    std::string assetsDir = "assets";  // resource root
    std::string standinsDir;           // stand-ins for what the root lacks; "" = beside the player
    std::string writableDir = "writable";
    bool headless = false;
    std::optional<long long> frames;  // stop after this many frames
    std::string scriptFile;
    std::string traceFile;
    // The More Games feed's address (http or https); empty: no feed is fetched.
    std::string feedURL;
    bool help = false;
};

// A bad command line; the message names the option at fault.
class OptionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `args` excludes the program name. Takes "--name VALUE" and "--name=VALUE".
Options parseOptions(const std::vector<std::string>& args);

// The folders and files of `o` taken against the working directory of this moment, so that
// nothing later depends on where the process stands. Run once, at start-up.
void resolvePaths(Options& o);

// The --help text.
std::string usageText(const std::string& program);

}  // namespace player
