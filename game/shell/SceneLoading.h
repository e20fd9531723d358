#pragma once
// `scene_loading`: the loading-scene variant start-up chose. Every scene change but makeup
// to show goes through its create.
#include "game/loadings/TAVRIK/scene_loading.h"

namespace game {

struct LoadingSceneModule {
    using Create = std::function<engine::Ptr<engine::Scene>(scene_loadingTAVRIK::ResourceList images,
                                                            scene_loadingTAVRIK::ResourceList sounds,
                                                            scene_loadingTAVRIK::ResourceList musics,
                                                            scene_loadingTAVRIK::NextSceneFunc next)>;
    Create create;

    engine::Ptr<engine::Scene> operator()(scene_loadingTAVRIK::NextSceneFunc next) const {
        return create(std::nullopt, std::nullopt, std::nullopt, std::move(next));
    }
    engine::Ptr<engine::Scene> operator()(const PreloadEntry& entry, scene_loadingTAVRIK::NextSceneFunc next) const {
        return create(entry.images, entry.sounds, entry.musics, std::move(next));
    }
};

// The one variant there is, until start-up sets it (to the same).
inline LoadingSceneModule scene_loading{
    [](auto images, auto sounds, auto musics, auto next) {
        return scene_loadingTAVRIK::create(std::move(images), std::move(sounds), std::move(musics), std::move(next));
    }};

}  // namespace game
