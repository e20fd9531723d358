#pragma once
// Fills the %d and %s tokens of a picture path ("116/spa/hurt3/hurt3-%d-%d.png") from
// arguments, in order. The path is data, never a printf format.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using PathArg = std::variant<int, std::string>;

std::string fillPath(std::string_view format, const std::vector<PathArg>& args);

}  // namespace engine
