#include "engine/platform/Json.h"

#include <exception>

namespace engine::Json {
namespace {

// Nesting depth of the brackets outside strings; stops counting once past the limit.
bool tooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') --depth;
    }
    return false;
}

}  // namespace

std::optional<nlohmann::json> parse(std::string_view text, std::string* error) {
    if (tooDeep(text)) {
        if (error) *error = "nesting deeper than " + std::to_string(kMaxDepth);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::string dump(const nlohmann::json& value) {
    // Objects are ordered maps, so the keys come out sorted.
    return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine::Json
