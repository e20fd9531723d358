#pragma once
// Draws a stand-in picture from its look in the manifest. Uses the engine's labels, so it runs
// on one thread at a time.
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "tools/standins/StandInManifest.h"

namespace engine::standin {

// The picture for `path` (its name is written small under the role).
Ptr<Texture> paint(const PictureLook& look, const std::string& path);

// One frame of a sheet: the sheet's look with the frame's number, `frame` of `count`.
Ptr<Texture> paintFrame(const PictureLook& look, const std::string& name, int frame, int count);

}  // namespace engine::standin
