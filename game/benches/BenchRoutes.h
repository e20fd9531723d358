#pragma once
// Where the benches' done and map buttons lead. The bench tables and the makeup bench change
// scenes through here; the shell and the stage modules fill in the scene factories and the
// makeup preload lists as they come to exist, and tests may put in their own.
#include <functional>

#include "engine/core/Scene.h"
#include "game/loadings/TAVRIK/scene_loading.h"

namespace game::BenchRoutes {

using scene_loadingTAVRIK::ResourceList;

// The three lists of one preload entry (images, sound effects, music).
struct PreloadLists {
    ResourceList images, sounds, musics;
};

// `create` of the folder's makeup scene.
inline std::function<engine::Ptr<engine::Scene>(int folder)> makeupScene;
// The lists of the folder's "makeup<id>" preload entry; unset: nothing is preloaded.
inline std::function<PreloadLists(int folder)> makeupLists;
// `create` of the map scene.
inline std::function<engine::Ptr<engine::Scene>()> mapScene;

// Replaces the running scene by a loading scene that preloads the folder's makeup lists and
// then opens its makeup scene. Without a makeup scene factory it logs and stays.
void goToMakeup(int folder);
// Replaces the running scene by a loading scene without lists that opens the map.
void goToMap();

}  // namespace game::BenchRoutes
