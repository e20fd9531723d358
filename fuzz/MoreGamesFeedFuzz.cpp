// Feeds arbitrary bytes to the More Games feed decoder as an answer body: it must give a list
// or nothing, never crash, hang or leak; every icon address it hands on must give a cache
// name that stays a plain file name, or none.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/shell/MoreGamesData.h"
#include "host/Http.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::log::setConsoleEnabled(false), true);
    (void)quiet;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto response = game::parseMoreGamesFeed(body, &why);
    if (!response) {
        if (why.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    for (const auto& app : response->apps) {
        if (!app.icon) continue;
        auto name = game::iconCacheName(*app.icon);
        if (name && (name->find('/') != std::string::npos || !host::isPlainFileName(*name))) __builtin_trap();
    }
    // The address itself, taken as an icon address.
    if (auto name = game::iconCacheName(body); name && name->find('/') != std::string::npos) __builtin_trap();
    return 0;
}
