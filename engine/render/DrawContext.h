#pragma once
// What a node's draw() paints with. Every call takes `world`, the node-space -> canvas
// transform handed to draw() (node space is y up; the canvas is y down in pixels).
//
// Calls are recorded and played back once the visit is done, possibly split into
// horizontal bands on worker threads: draw() runs on the engine thread only, so it may
// build textures lazily, but a texture drawn must stay unchanged until the frame ends
// (the recording holds a reference, so it stays alive).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Canvas.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode {
    Normal,    // premultiplied source over
    Additive,  // source added (glows, particles)
    Erase,     // the destination loses the source's alpha
    Copy,      // the source replaces the destination
};

// A texture region placed in node space.
struct TextureQuad {
    const Texture* texture = nullptr;
    // Texels, origin at the texture's top-left, y down. For a rotated region this is the
    // upright size; the stored region is source.size.height wide and .width tall.
    Rect source;
    // The region is stored turned 90 degrees clockwise in the texture (frame sheets).
    bool rotated = false;
    // Node-space rectangle (y up) the region fills.
    Rect dest;
    bool flipX = false, flipY = false;
};

struct DrawList;

class DrawContext {
public:
    // Draws the whole texture with its bottom-left at the node's origin, 1 texel = 1 point.
    void drawTexture(const Texture& texture, const Affine& world, float alpha = 1);
    // Draws a region; `tint` multiplies the colour (white = none).
    void drawTexture(const TextureQuad& quad, const Affine& world, float alpha = 1, Color3B tint = {},
                     BlendMode blend = BlendMode::Normal);
    // As drawTexture, shown only inside `polygon` (node space; convex, or star-shaped as
    // seen from its first point, e.g. a pie slice starting at its centre).
    void drawTexturePolygon(const TextureQuad& quad, std::span<const Vec2> polygon, const Affine& world,
                            float alpha = 1, Color3B tint = {}, BlendMode blend = BlendMode::Normal);
    // Solid fills; `color` is straight alpha and is further scaled by `alpha`.
    void fillRect(const Rect& rect, const Affine& world, Color4B color, float alpha = 1,
                  BlendMode blend = BlendMode::Normal);
    void fillPolygon(std::span<const Vec2> polygon, const Affine& world, Color4B color, float alpha = 1,
                     BlendMode blend = BlendMode::Normal);

    // Restricts later drawing to the canvas box around `rect` (node space) within the
    // present clip. Push and pop in pairs.
    void pushClip(const Rect& rect, const Affine& world);
    void popClip();
    // The present clip in canvas pixels (x, y from the top-left), for culling.
    Rect clipBounds() const;

    int width() const { return width_; }
    int height() const { return height_; }

    // Made by the renderer for one canvas of width x height.
    DrawContext(DrawList& list, int width, int height);

private:
    DrawList& list_;
    int width_, height_;
    struct Clip { int x0, y0, x1, y1; };
    std::vector<Clip> clips_;
};

}  // namespace engine
