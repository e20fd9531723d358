/*
 * Scans the format once, replacing each %d or %s with the next argument and copying everything
 * else, so "a-%d-%s.png" with 3 and "x" gives "a-3-x.png".
 */
#include "engine/platform/PathFormat.h"

namespace engine {

std::string fillPath(std::string_view format, const std::vector<PathArg>& args) {
    std::string out;
    out.reserve(format.size() + 8);
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.size() && (format[i + 1] == 'd' || format[i + 1] == 's')) {
            // A token with no argument left stays as written.
            if (next < args.size()) {
                const PathArg& a = args[next++];
                // The argument's own type decides the text, not the token's letter.
                out += std::holds_alternative<int>(a) ? std::to_string(std::get<int>(a)) : std::get<std::string>(a);
            } else {
                out.append(format.substr(i, 2));
            }
            // Skips the token's letter as well.
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace engine
