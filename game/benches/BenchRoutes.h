#pragma once
// Where the benches' done and map buttons lead. The bench tables and the makeup bench change
// scenes through here; start-up fills in the loading scene, the scene factories and the makeup
// preload lists (the benches sit below all of them), and tests may put in their own.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace game::BenchRoutes {

// A list the loading scene preloads; nullopt: nothing to preload.
using ResourceList = std::optional<std::vector<std::string>>;
using NextScene = std::function<engine::Ptr<engine::Scene>()>;

// The three lists of one preload entry (images, sound effects, music).
struct PreloadLists {
    ResourceList images, sounds, musics;
};

// `create` of the loading scene: it preloads the lists, then opens `next`.
inline std::function<engine::Ptr<engine::Scene>(ResourceList images, ResourceList sounds, ResourceList musics, NextScene next)>
    loadingScene;
// `create` of the folder's makeup scene.
inline std::function<engine::Ptr<engine::Scene>(int folder)> makeupScene;
// The lists of the folder's "makeup<id>" preload entry; unset: nothing is preloaded.
inline std::function<PreloadLists(int folder)> makeupLists;
// `create` of the map scene.
inline std::function<engine::Ptr<engine::Scene>()> mapScene;

// Replaces the running scene by a loading scene that preloads the folder's makeup lists and
// then opens its makeup scene. Without a makeup scene factory (or a loading scene) it logs and
// stays.
void goToMakeup(int folder);
// Replaces the running scene by a loading scene without lists that opens the map; without a map
// factory (or a loading scene) it logs and stays.
void goToMap();

}  // namespace game::BenchRoutes
