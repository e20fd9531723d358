// Feeds arbitrary bytes to the property-list reader: it must answer a value or nothing,
// never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::log::setConsoleEnabled(false), true);
    (void)quiet;
    auto value = engine::PropertyList::parseString(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    // A value that came back must be a well-formed JSON tree.
    if (value) (void)value->dump();
    return 0;
}
