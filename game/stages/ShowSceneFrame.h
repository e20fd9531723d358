#pragma once
// What every show scene does alike: the roads out through the loading scene, the photo of
// its background, and taking the handed-over model into that background.
#include <functional>

#include "engine/core/Scene.h"
#include "game/framework/Layer.h"

namespace game::show_frame {

inline constexpr const char* kClickSound = "sfx/common/menu-item-click.mp3";

// Replaces the running scene by a loading scene with the preload lists of `key` (none when
// `key` is null or unknown, the latter logged) that goes on to `next`.
void loadThen(const char* key, std::function<engine::Ptr<engine::Scene>()> next);

// A new canvas-sized render texture holding `background` as it is now (its picture,
// sparkles and model), centred on the canvas centre.
Ptr<engine::Node> photoTexture(Layer* background);

// Moves the model in G::makeup2showLayer into `background` at `z` without stopping its
// actions (the slot keeps its hold); null when the slot is empty.
Layer* takeOverModel(Layer* background, int z);

}  // namespace game::show_frame
