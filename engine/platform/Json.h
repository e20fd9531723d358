#pragma once
// Thin helpers over nlohmann-json: parsing that never throws, and a readable dump for logs.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::Json {

// Deeper nesting is refused: walking a value (dump, compare) recurses, and text from the
// network must not be able to exhaust the stack.
inline constexpr int kMaxDepth = 256;

// The value, or empty with the reason in `error` when given.
std::optional<nlohmann::json> parse(std::string_view text, std::string* error = nullptr);

// Indented by two spaces, object keys sorted; invalid UTF-8 shows as U+FFFD. Never throws.
std::string dump(const nlohmann::json& value);

}  // namespace engine::Json
