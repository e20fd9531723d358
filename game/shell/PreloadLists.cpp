#include "game/shell/PreloadLists.h"

#include "game/base/Globals.h"
#include "game/base/PathFormat.h"

namespace game::preload_lists {

void files(List& out, std::string_view folder, std::initializer_list<std::string_view> names) {
    for (auto n : names) out.push_back(std::string(folder) + std::string(n));
}

void series(List& out, std::string_view pattern, int from, int to) {
    for (int i = from; i <= to; ++i) out.push_back(fillPath(pattern, {i}));
}

void series(List& out, std::string_view pattern, int fixed, int from, int to) {
    for (int i = from; i <= to; ++i) out.push_back(fillPath(pattern, {fixed, i}));
}

std::string benchPicture(int folder) {
    return G::iOSValue2(fillPath("%d/spa/tools/0.png", {folder}), fillPath("%d/spa/tools/0ipad.png", {folder}));
}

std::string background(std::string_view pattern) {
    return G::iOSValue(fillPath(pattern, {1}), fillPath(pattern, {2}), fillPath(pattern, {3}));
}

}  // namespace game::preload_lists
