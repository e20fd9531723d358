/*
 * Keeps the creators in a map inside a function, so it is built at first use and registrations
 * during static initialisation find it ready.
 */
#include "game/shell/SceneRegistry.h"

#include <map>

namespace game {

namespace {
std::map<std::string, SceneCreate>& modules() {
    static std::map<std::string, SceneCreate> m;
    return m;
}
}  // namespace

// Registering a name again replaces its earlier creator.
void registerSceneModule(const std::string& name, SceneCreate create) { modules()[name] = std::move(create); }

SceneCreate findSceneModule(const std::string& name) {
    auto it = modules().find(name);
    return it == modules().end() ? SceneCreate{} : it->second;
}

}  // namespace game
