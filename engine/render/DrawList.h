#pragma once
// The recorded drawing of one visit: compositing steps in canvas pixels, played back in
// horizontal bands that never overlap, so bands may run on different threads.
#include <cstdint>
#include <vector>

#include <pixman.h>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Canvas.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/Texture.h"

namespace engine {

struct DrawCommand {
    pixman_op_t op = PIXMAN_OP_OVER;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // canvas box touched, already clipped

    // Source: a texture region (stored orientation) or a solid premultiplied colour.
    const Texture* texture = nullptr;
    std::uint64_t textureVersion = 0;  // the texels as they were when recorded
    int rx = 0, ry = 0, rw = 0, rh = 0;
    std::uint32_t solid = 0;

    // Texture placement: a transform from canvas to region texels, or a plain offset
    // (region texel = canvas pixel - offset) when the region is drawn 1:1.
    bool transformed = false;
    pixman_transform_t transform{};
    pixman_filter_t filter = PIXMAN_FILTER_NEAREST;
    pixman_repeat_t repeat = PIXMAN_REPEAT_NONE;
    int offsetX = 0, offsetY = 0;

    float alpha = 1;  // extra coverage of a texture (a solid colour has it folded in)
    bool tinted = false;
    Color3B tint;
    // Coverage shape in canvas coordinates; empty means the whole box.
    std::vector<pixman_triangle_t> triangles;
    // A turned region's corners on the canvas: only rows' spans near it are composited,
    // not its whole bounding box (outside it the source is transparent anyway).
    bool spans = false;
    Vec2 corners[4];
};

// Whether two commands put the same pixels wherever they draw (texels included).
bool drawsSame(const DrawCommand& a, const DrawCommand& b);
// The same, except that the texels may have changed in between.
bool drawsSameButTexels(const DrawCommand& a, const DrawCommand& b);
// The canvas pixels where the command draws any of `texels` (texture texels): where it
// draws differently when only those changed.
PixelBox pixelsOfTexels(const DrawCommand& cmd, PixelBox texels);
// A hash of what drawsSame compares: equal commands have equal keys.
std::uint64_t drawingKey(const DrawCommand& cmd);

struct DrawList {
    std::vector<DrawCommand> commands;
    std::vector<Ptr<Texture>> textures;  // keeps what is drawn alive until played
    const std::uint32_t* target = nullptr;  // the canvas memory; drawing it into itself is skipped
    int width = 0, height = 0;

    void clear() { commands.clear(); textures.clear(); }
};

// Plays rows [y0, y1) of the list into the canvas.
void playBand(const DrawList& list, Canvas& canvas, int y0, int y1);
// Plays the whole list, split into bands over `threads` (1 = this thread only).
void playList(const DrawList& list, Canvas& canvas, int threads);
// Draws the region's boxes again: each is filled with `background` (premultiplied) and
// the list played inside it. Elsewhere the canvas keeps its pixels. A non-null
// `standIns[i]` is drawn in place of command i (it must draw the same pixels).
void playRegion(const DrawList& list, Canvas& canvas, int threads, const DamageRegion& region,
                std::uint32_t background, const std::vector<const DrawCommand*>* standIns = nullptr);

}  // namespace engine
