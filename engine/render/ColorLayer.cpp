/*
 * Keeps a rectangle's colour and opacity in the node itself and records it as one fillRect when
 * drawn.
 */
#include "engine/render/ColorLayer.h"

#include "engine/core/Director.h"
#include "engine/render/DrawContext.h"

namespace engine {

Ptr<ColorLayer> ColorLayer::create(Color4B color) {
    Size win = Director::instance().getWinSize();
    return create(color, win.width, win.height);
}

Ptr<ColorLayer> ColorLayer::create(Color4B color, float width, float height) {
    Ptr<ColorLayer> l(new ColorLayer());
    l->ignoreAnchorPointForPosition(true);
    l->setAnchorPoint({0.5f, 0.5f});
    l->setContentSize({width, height});
    l->setColor4B(color);
    return l;
}

// The colour goes out with alpha 255; passing the opacity there too would apply it twice, turning
// 128 into about 64.
void ColorLayer::draw(DrawContext& ctx, const Affine& world, float alpha) {
    Color3B c = getColor();
    Size s = getContentSize();
    // `alpha` already carries this node's opacity.
    ctx.fillRect({0, 0, s.width, s.height}, world, {c.r, c.g, c.b, 255}, alpha);
}

}  // namespace engine
