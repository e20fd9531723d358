#pragma once
// A solid, possibly see-through rectangle. Placed by its bottom-left corner like a layer;
// its colour is the node colour and its alpha the node opacity.
#include "engine/core/Node.h"

namespace engine {

class ColorLayer : public Node {
public:
    // The size of the design area.
    static Ptr<ColorLayer> create(Color4B color);
    static Ptr<ColorLayer> create(Color4B color, float width, float height);

    Color4B getColor4B() const { Color3B c = getColor(); return {c.r, c.g, c.b, getOpacity()}; }
    void setColor4B(Color4B c) { setColor({c.r, c.g, c.b}); setOpacity(c.a); }

    void draw(DrawContext& ctx, const Affine& world, float alpha) override;

protected:
    ColorLayer() = default;
};

}  // namespace engine
