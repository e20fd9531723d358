#pragma once
// What the preload lists are written with: named files of a folder, numbered series, the spa
// bench picture and the background sets, with device-dependent names resolved at the call.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace game::preload_lists {

using List = std::vector<std::string>;

// `folder` + each name.
void files(List& out, std::string_view folder, std::initializer_list<std::string_view> names);
// The numbered series `pattern` with %d = from..to ("113/spa/tip/%d.png").
void series(List& out, std::string_view pattern, int from, int to);
// A numbered series whose pattern holds a fixed first number ("113/spa/hurt3/%d/%d.png").
void series(List& out, std::string_view pattern, int fixed, int from, int to);
// The spa bench picture; the tablet name has no hyphen before "ipad".
std::string benchPicture(int folder);
// A background set: the pictures ending in 1, 2 and 3 by device class.
std::string background(std::string_view pattern);

inline constexpr std::string_view kBg2 = "backgrounds/bg-2-%d.png";

}  // namespace game::preload_lists
