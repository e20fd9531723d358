#pragma once
// The map of the six patients. Tapping an open node records the progress "STEP", sets the
// current character and opens her spa scene through the loading scene.
#include <string>

#include "engine/core/Scene.h"

namespace game::scene_map {

inline constexpr const char* kName = "scene_map";
inline constexpr const char* kStepKey = "STEP";

struct MapNode {
    int number;       // 1..6
    int tag;
    int characterId;
    const char* folder;
};

// Node n of the map (1..6).
const MapNode& node(int n);

engine::Ptr<engine::Scene> create();

// A new scene of the module registered as `module`; a module that is not part of this build is
// logged and the map comes instead.
engine::Ptr<engine::Scene> sceneOrMap(const std::string& module);

}  // namespace game::scene_map
