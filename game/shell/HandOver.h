#pragma once
// The slots through which the stages hand the model along: makeup to show, and (one
// character) spa to makeup. A slot is an owning handle: storing takes the hold, resetting
// gives it back.
#include "game/framework/Layer.h"

namespace G {

inline engine::Ptr<game::Layer> makeup2showLayer;
inline engine::Ptr<game::Layer> spa2makeupLayer;
inline int showId = 0;

// Gives back the show scene's hold on the handed-over model and empties the slot.
inline void resetAllInstance() { makeup2showLayer.reset(); }

}  // namespace G
