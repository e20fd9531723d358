// Feeds arbitrary bytes to the configuration file reader: it must make an object or raise
// its one kind of error, and every lookup on what it made must answer, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/core/Log.h"
#include "game/shell/ConfigCSV.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::log::setConsoleEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Ptr<game::ConfigCSV> csv;
    try {
        csv = game::ConfigCSV::createFromText(text, "fuzz.csv");
    } catch (const std::runtime_error&) {
        return 0;  // malformed quoting is reported, not survived
    }
    if (csv->rows().size() != csv->keys().size()) __builtin_trap();
    // Every key, and pieces of keys, through every lookup.
    for (const auto& key : csv->keys()) {
        (void)csv->line(key);
        (void)csv->string(key);
        (void)csv->number(key);
        (void)csv->point(key);
        (void)csv->size(key);
        (void)csv->stringCoord(key);
        const std::string_view part = std::string_view(key).substr(0, key.size() / 2);
        (void)csv->stringKeyContains(part);
        (void)csv->numberKeyContains(part);
        (void)csv->pointKeyContains(part);
        (void)csv->sizeKeyContains(part);
        (void)csv->stringCoordKeyContains(part);
    }
    (void)csv->linesKeyContains("");
    return 0;
}
