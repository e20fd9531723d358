#pragma once
// The few drawn pieces the host's own screens are made of (message box, about page).
#include <string>

#include "engine/core/Geometry.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Label.h"

namespace host::widgets {

inline constexpr engine::Color3B kInk{70, 60, 110};
inline constexpr engine::Color3B kPaper{255, 250, 244};
inline constexpr engine::Color3B kButton{90, 150, 230};
inline constexpr engine::Color3B kButtonPressed{60, 105, 170};

// A solid rectangle in its parent's space.
inline engine::Ptr<engine::ColorLayer> solid(engine::Rect r, engine::Color3B color, unsigned char alpha = 255) {
    auto layer = engine::ColorLayer::create({color.r, color.g, color.b, alpha}, r.size.width, r.size.height);
    layer->setPosition(r.origin);
    return layer;
}

// Centred text; a width wraps it.
inline engine::Ptr<engine::Label> text(const std::string& s, const char* font, float size, engine::Color3B color,
                                       engine::Vec2 centre, float width = 0) {
    auto label = engine::Label::create(s, font, size, {width, 0}, engine::TextHAlignment::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(centre);
    label->setColor(color);
    return label;
}

// The area the screen shows, in world points.
engine::Rect screenRect();

}  // namespace host::widgets
