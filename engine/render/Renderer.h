#pragma once
// The one compositor: visits a node tree and draws it into a canvas, the same way for the
// window's frame, a render texture and a saved picture.
#include <cstdint>

#include "engine/core/Geometry.h"
#include "engine/render/Canvas.h"
#include "engine/render/PixelBox.h"

namespace engine {

class Node;
struct DrawList;

class Renderer {
public:
    // Draws the director's scene (a fade shows its scene with the colour over it) into
    // `canvas`, which shows the design area scaled to the canvas size. Clears first.
    static void drawScene(Canvas& canvas);
    // Draws `node` and its subtree over the canvas; `base` maps the node's parent space
    // to canvas pixels (flip y for a y-up world). Returns the box of pixels it touched.
    static PixelBox drawNode(Node* node, Canvas& canvas, const Affine& base);
    // The base for a y-up space of `points` fitted into the canvas.
    static Affine baseTransform(const Canvas& canvas, Size points);

    // What drawScene and drawNode would draw into `canvas`, recorded into `list` (which
    // should start empty) and not yet played.
    static void recordScene(DrawList& list, const Canvas& canvas);
    static void recordNode(Node* node, DrawList& list, const Canvas& canvas, const Affine& base);
    // What a scene is drawn over (premultiplied): opaque black.
    static constexpr std::uint32_t kSceneBackground = 0xff000000u;

    // Worker threads drawing bands of a frame; 1 draws on the calling thread only.
    // The pool is made once, the first time more than one thread is asked for.
    static void setThreadCount(int threads);
    static int threadCount();
};

}  // namespace engine
