#pragma once
// Reader for property lists (sprite-frame sheets, particle descriptions), XML or binary,
// turned into JSON values so callers walk one familiar tree:
//   dict -> object, array -> array, string/data/date -> string (data keeps its base64 text),
//   real -> number, integer -> integer, true/false -> boolean.
// Any malformed input yields an empty result and one log line naming the source and the fault.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class PropertyList {
public:
    // Deeper nesting than this is refused: real files stay far below it, and the limit keeps
    // hostile input from exhausting the stack.
    static constexpr int kMaxDepth = 64;
    // The largest file read: frame sheets and particle descriptions (an embedded picture
    // included) are kilobytes.
    static constexpr std::size_t kMaxFileBytes = std::size_t(8) << 20;
    // The most values (dictionary keys included) a list may hold: ten times a frame sheet of
    // two thousand frames. A binary list may refer to one value from many places, so it is
    // measured as if each were copied out, and may hold no more text than a file may.
    static constexpr std::uint64_t kMaxValues = std::uint64_t(1) << 18;

    // `path` is looked up through the file search paths (a full path is taken as is).
    static std::optional<nlohmann::json> parseFile(const std::string& path);
    // `sourceName` only labels log lines.
    static std::optional<nlohmann::json> parseString(std::string_view text,
                                                     const std::string& sourceName = "<string>");
};

}  // namespace engine
