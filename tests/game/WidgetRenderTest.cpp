// A test screen of widgets drawn through the real compositor, checked at the pixels that
// show whether each widget is where it should be.
#include <gtest/gtest.h>

#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "game/framework/ButtonLayer.h"
#include "game/framework/ScrollLayer.h"
#include "tests/support/Harness.h"
#include "tests/support/RootScene.h"
#include "tests/support/Pictures.h"

using namespace engine;
using game::ButtonLayer;
using game::Layer;
using game::ScrollLayer;
using game::SpriteLayer;

namespace {

// Packed as alpha, red, green, blue from the highest byte down, the same layout that Canvas::pixel
// is compared with.
constexpr std::uint32_t kRed = 0xffff0000u, kGreen = 0xff00ff00u, kBlue = 0xff0000ffu, kWhite = 0xffffffffu;

class WidgetRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::picture("r/button.png", 100, 50, kRed);
        test::picture("r/card.png", 60, 60, kGreen);
        test::picture("r/item.png", 180, 80, kBlue);
        test::picture("r/bg.png", 640, 1136, kWhite);
        root = test::runRootScene(h);
        auto background = SpriteLayer::create("r/bg.png");
        // Centred behind everything at z -1, so a white pixel means that no widget is drawn at
        // that point.
        background->setPosition(320, 568);
        root->addChild(background, -1);
    }
    void TearDown() override { TextureCache::instance().removeAllTextures(); }

    // Draws the whole scene again on each call, so a reading always shows the current state. Scene
    // y runs upwards and canvas rows run downwards, hence the flip: in a window 1136 high, y 100
    // is row 1036. y must be above 0, as 0 would give the row after the last.
    std::uint32_t pixelAt(float x, float y) {
        Size win = Director::instance().getWinSize();
        if (!frame) frame = std::make_unique<Canvas>(static_cast<int>(win.width), static_cast<int>(win.height));
        Renderer::drawScene(*frame);
        return frame->pixel(static_cast<int>(x), static_cast<int>(win.height - y));
    }

    test::Harness h;
    Ptr<Layer> root;
    std::unique_ptr<Canvas> frame;
};

TEST_F(WidgetRenderTest, ButtonDraggedSpriteAndScrolledListDrawWhereTheyAre) {
    auto button = ButtonLayer::create("r/button.png");
    button->setPosition(100, 100);
    root->addChild(button);
    root->addToTouchResponders(button.get());

    auto card = SpriteLayer::create("r/card.png");
    card->setPosition(300, 300);
    // Both this flag and the place among the touch responders are needed for the card to follow
    // the finger.
    card->moveOnTouch = true;
    root->addChild(card);
    root->addToTouchResponders(card.get());

    // A 200 x 200 list at (320, 800) holding five 80-point items.
    auto list = ScrollLayer::create();
    list->setContentSize({200, 200});
    list->setupScroll();
    list->setPosition(320, 800);
    root->addChild(list);
    root->addToTouchResponders(list.get());
    list->container->setContentSize({200, 5 * 90});
    for (int i = 0; i < 5; ++i) {
        auto item = SpriteLayer::create("r/item.png");
        item->setPosition(100, 45 + 90.0f * static_cast<float>(i));
        list->container->addChild(item);
        list->container->addToTouchResponders(item.get());
    }
    // The content is 450 high in a view of 200, so -250 lines up their tops. The last item,
    // centred at 405, then shows at 155 in the view, which is 855 in the scene.
    list->scrollView->setContentOffset({0, 200 - 450}, false);

    EXPECT_EQ(pixelAt(100, 100), kRed);
    // The button is 100 wide around x 100 and so ends at 150, which leaves 160 just outside it.
    EXPECT_EQ(pixelAt(160, 100), kWhite);

    // The drag starts at the card's centre, so the centre ends under the finger. The card reaches
    // only 30 each way and has cleared its old place.
    h.drag({300, 300}, {450, 500}, 0.2f);
    EXPECT_EQ(pixelAt(450, 500), kGreen) << "the card is drawn where it was dragged";
    EXPECT_EQ(pixelAt(300, 300), kWhite);

    // The list is clipped to its view: items run past its bottom but do not show there.
    EXPECT_EQ(pixelAt(320, 880), kBlue);
    // The third item spans 635 to 715 in the scene, so this point would be blue if the view, whose
    // bottom is at 700, did not clip it.
    EXPECT_EQ(pixelAt(320, 690), kWhite) << "clipped below the view";
    EXPECT_EQ(pixelAt(320, 910), kWhite) << "clipped above the view";

    // Dimmed while pressed: the red darkens, and comes back on release.
    h.down({100, 100});
    std::uint32_t pressed = pixelAt(100, 100);
    // Takes out the red byte alone; any value below full counts as dimmed, so the test does not
    // fix how dark the button gets.
    EXPECT_LT((pressed >> 16) & 0xff, 0xffu);
    h.up({100, 100});
    // The colour is compared exactly, so the wait must outlast the return to full brightness.
    h.advance(0.3f);
    EXPECT_EQ(pixelAt(100, 100), kRed);
}

}  // namespace
