#pragma once
// The one check a frame makes of a folder's row before it builds from it: an entry the frame
// cannot do without is named when it is missing, instead of being called through null.
#include <stdexcept>
#include <string>

namespace game {

inline void requireRowEntry(bool present, const char* sceneName, const char* entry) {
    if (!present) throw std::logic_error(std::string(sceneName ? sceneName : "a stage") + ": its frame row has no " + entry);
}

}  // namespace game
