// A popup drawn over a scene through the real compositor, checked at the pixels that show
// the backdrop darkening the scene and the popup's pictures on top of it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "game/shell/MenuLayer.h"
#include "game/shell/config_popup.h"
#include "tests/support/Harness.h"
#include "tests/support/Pictures.h"
#include "tests/support/RootScene.h"

using namespace engine;

namespace {

constexpr std::uint32_t kWhite = 0xffffffffu, kGreen = 0xff00ff00u, kRed = 0xffff0000u;

class PopupRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::picture("r/scene.png", 640, 1136, kWhite);
        test::picture("menu/rateus/i5.png", 600, 800, kGreen);
        test::picture("menu/rateus/1.png", 200, 80, kRed);
        test::picture("menu/rateus/3.png", 60, 60, kRed);
        root = test::runRootScene(h);
        auto scene = game::SpriteLayer::create("r/scene.png");
        scene->setPosition(320, 568);
        root->addChild(scene, -1);
        menu = game::MenuLayer::create();
        root->addChild(menu, -10, 5);
    }
    void TearDown() override { TextureCache::instance().removeAllTextures(); }

    // The frame's pixel at a world point (y up), as 0xAARRGGBB.
    std::uint32_t pixelAt(float x, float y) {
        Canvas frame(640, 1136);
        Renderer::drawScene(frame);
        return frame.pixel(static_cast<int>(x), static_cast<int>(1136 - y));
    }
    static int channel(std::uint32_t p, int shift) { return static_cast<int>(p >> shift & 255); }

    test::Harness h;
    Ptr<game::Layer> root;
    Ptr<game::MenuLayer> menu;
};

TEST_F(PopupRenderTest, RatePopupDarkensTheSceneAndDrawsItsPicturesOnTop) {
    EXPECT_EQ(pixelAt(5, 40), kWhite);
    menu->showPopup(game::config_popup::createRateUs);
    h.advance(0.2f);  // popped in, back at its own size

    // Outside the picture: the scene through 60 % black.
    std::uint32_t dark = pixelAt(5, 40);
    for (int shift : {16, 8, 0}) EXPECT_NEAR(channel(dark, shift), 102, 3);
    // The picture (corner 15, 96) and, above it, the rate button (corner 194, 211).
    EXPECT_EQ(pixelAt(100, 600), kGreen);
    EXPECT_EQ(pixelAt(294, 251), kRed);
    // The close button at (20, 979), partly outside the picture.
    EXPECT_EQ(pixelAt(25, 1030), kRed);

    h.tap({25, 1030});
    h.advance(0.4f);
    EXPECT_EQ(pixelAt(5, 40), kWhite) << "gone once dismissed";
}

}  // namespace
