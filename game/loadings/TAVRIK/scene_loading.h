#pragma once
// The loading scene between two scenes: a still picture covers the screen while the textures
// the previous scene left behind are dropped and the next scene's lists are preloaded; then
// the picture fades out and the next scene, built only at that moment, replaces it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/shell/config_preload.h"

namespace game::scene_loadingTAVRIK {

using ResourceList = std::optional<std::vector<std::string>>;
using NextSceneFunc = std::function<engine::Ptr<engine::Scene>()>;

inline constexpr const char* kSceneName = "scene_loadingTAVRIK";
inline constexpr int kBackgroundTag = 10;
inline constexpr float kCheckInterval = 0.5f;
inline constexpr float kPreloadDelay = 0.3f;
inline constexpr float kFadeOutSeconds = 0.5f;

// The picture for the present orientation and device class.
std::string backgroundPicture();

// `next` is called once, when the fade-out has ended. A caller with nothing to preload
// passes no lists.
engine::Ptr<engine::Scene> create(ResourceList images, ResourceList sounds, ResourceList musics, NextSceneFunc next);
inline engine::Ptr<engine::Scene> create(NextSceneFunc next) {
    return create(std::nullopt, std::nullopt, std::nullopt, std::move(next));
}
// A preload entry's three lists.
inline engine::Ptr<engine::Scene> create(const PreloadEntry& entry, NextSceneFunc next) {
    return create(entry.images, entry.sounds, entry.musics, std::move(next));
}

}  // namespace game::scene_loadingTAVRIK
