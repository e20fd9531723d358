#pragma once
// Draws a node tree onto a fresh transparent canvas, so that untouched pixels read as alpha 0.
#include "engine/core/Director.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"

namespace test {

inline engine::Canvas drawn(engine::Node* root, int width = 640, int height = 960) {
    engine::Canvas c(width, height);
    engine::Renderer::drawNode(root, c, engine::Renderer::baseTransform(c, engine::Director::instance().getWinSize()));
    return c;
}

}  // namespace test
