/*
 * Turns the argument list into one Options value, or throws OptionsError at the first thing it
 * cannot accept. Each argument is split into a name and an optional inline value, the value is
 * settled next, and only then does the chain of names store it. Work that needs the whole line,
 * such as building the screen and the headless rule, waits until the loop is done. resolvePaths()
 * is a separate step, run on the result, and usageText() stands alone.
 */
#include "player/Options.h"

#include <charconv>

#include "engine/platform/FileUtils.h"

namespace player {
namespace {

struct Arg {
    std::string name;
    std::optional<std::string> inlineValue;  // from "--name=value"
};

// Only the first '=' splits, so "--trace=a=b.json" gives "--trace" and "a=b.json". Text without a
// leading "--" is kept whole, for parseOptions() to refuse.
Arg splitArg(const std::string& a) {
    auto eq = a.find('=');
    if (a.rfind("--", 0) == 0 && eq != std::string::npos) return {a.substr(0, eq), a.substr(eq + 1)};
    return {a, std::nullopt};
}

// Has to agree with the chain in parseOptions(): a value option missing here would arrive there
// with an empty value, and its value would be read as the next argument.
bool takesValue(const std::string& name) {
    return name == "--device" || name == "--assets" || name == "--standins" || name == "--writable" ||
           name == "--frames" || name == "--script" || name == "--trace" || name == "--feed";
}

// Reading must use up the whole text, so "10x" is refused as well as "0", "-3" and numbers too big
// for long long.
long long parseFrames(const std::string& text) {
    long long n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n <= 0)
        throw OptionsError("--frames needs a positive whole number, got '" + text + "'");
    return n;
}

std::string feedAddress(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        throw OptionsError("--feed needs an http:// or https:// address, got '" + url + "'");
    return url;
}

}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    std::optional<DeviceKind> kind;
    bool landscape = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        Arg arg = splitArg(args[i] == "-h" ? std::string("--help") : args[i]);
        const std::string& name = arg.name;
        if (name.rfind("--", 0) != 0) throw OptionsError("unexpected argument '" + args[i] + "'");
        std::string value;
        if (takesValue(name)) {
            if (arg.inlineValue) {
                value = *arg.inlineValue;
            } else if (i + 1 < args.size()) {
                // Takes the next argument whatever it looks like and steps past it, so the loop
                // does not read it as an option.
                value = args[++i];
            } else {
                throw OptionsError(name + " needs a value");
            }
            if (value.empty()) throw OptionsError(name + " needs a value");
        } else if (arg.inlineValue) {
            // Known flags get their own message: "--headless=1" takes no value, while "--foo=1" is
            // unknown.
            if (name == "--landscape" || name == "--headless" || name == "--help")
                throw OptionsError(name + " takes no value");
            throw OptionsError("unknown option '" + name + "'");
        }

        if (name == "--device") {
            kind = deviceKindFromName(value);
            if (!kind)
                throw OptionsError("--device must be small-phone, tall-phone or tablet, got '" + value + "'");
        } else if (name == "--landscape") {
            landscape = true;
        } else if (name == "--assets") {
            o.assetsDir = value;
        } else if (name == "--standins") {
            o.standinsDir = value;
        } else if (name == "--writable") {
            o.writableDir = value;
        } else if (name == "--headless") {
            o.headless = true;
        } else if (name == "--frames") {
            o.frames = parseFrames(value);
        } else if (name == "--script") {
            o.scriptFile = value;
        } else if (name == "--trace") {
            o.traceFile = value;
        } else if (name == "--feed") {
            o.feedURL = feedAddress(value);
        } else if (name == "--help") {
            o.help = true;
        } else {
            throw OptionsError("unknown option '" + name + "'");
        }
    }
    // Built after the loop so that --device and --landscape work in either order; a repeated
    // --device keeps its last value.
    o.device = Device::make(kind.value_or(DeviceKind::SmallPhone), landscape);
    // A headless run without an end would never stop.
    if (o.headless && !o.help && o.scriptFile.empty() && !o.frames)
        throw OptionsError("--headless needs --script FILE or --frames N to know when to stop");
    return o;
}

// Works through pointers to the members, so each path is replaced in place. feedURL is left out
// because it is an address, not a path.
void resolvePaths(Options& o) {
    for (std::string* path : {&o.assetsDir, &o.standinsDir, &o.writableDir, &o.scriptFile, &o.traceFile})
        *path = engine::FileUtils::absolutePath(*path);
}

std::string usageText(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --device small-phone|tall-phone|tablet   screen to imitate (default small-phone)\n"
           "  --landscape           turn the screen to landscape\n"
           "  --assets DIR          resource folder (default ./assets)\n"
           "  --standins DIR        stand-ins for files the resource folder lacks (default: the pack built\n"
           "                        beside the player)\n"
           "  --writable DIR        folder the game writes to (default ./writable)\n"
           "  --headless            no window or sound; runs on the virtual clock as fast as it can\n"
           "  --frames N            stop after N frames\n"
           "  --script FILE         play the commands in FILE (touches, waits, screenshots, ...)\n"
           "  --trace FILE          write what happened as JSON lines to FILE\n"
           "  --feed URL            fetch the More Games feed from URL (default: no feed)\n"
           "  --help                show this text\n";
}

}  // namespace player
