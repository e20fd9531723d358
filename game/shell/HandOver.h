#pragma once
// The slots through which the stages hand the model along: makeup to show, and (one
// character) spa to makeup. A slot is an owning handle: storing takes the hold, resetting
// gives it back.
#include "game/framework/Layer.h"

namespace G {

inline engine::Ptr<game::Layer> makeup2showLayer;
inline engine::Ptr<game::Layer> spa2makeupLayer;
// kShowFromMakeup once a makeup scene that says so has handed its model to the show; 0 until
// then, and nothing sets it back.
inline int showId = 0;
inline constexpr int kShowFromMakeup = 2;

// Gives back the show scene's hold on the handed-over model and empties the slot.
inline void resetAllInstance() { makeup2showLayer.reset(); }

}  // namespace G
