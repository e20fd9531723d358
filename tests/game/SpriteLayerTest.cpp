/*
 * Checks how a picture layer gets its size, how it follows a finger and glides back, and how
 * layout records become placed, scaled and touchable children. Each test builds its layers under a
 * root scene, sends touches through the harness and steps the clock to see a glide begin and end.
 * A layer takes part in touches only once it is registered with the root as a responder, which
 * layout does for records whose touch value is not -1. The position saved for the glide back links
 * the drag tests: it exists only where a return is asked for.
 */
#include <gtest/gtest.h>

#include "game/framework/ButtonLayer.h"
#include "game/framework/LayoutRecord.h"
#include "tests/support/Harness.h"
#include "tests/support/RootScene.h"
#include "tests/support/Pictures.h"

using namespace engine;
using game::ButtonLayer;
using game::Layer;
using game::LayoutClass;
using game::LayoutRecord;
using game::SpriteLayer;

namespace {

class SpriteLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::picture("t/100x60.png", 100, 60);
        test::picture("t/40x40.png", 40, 40);
        test::picture("t/100x50.png", 100, 50);
        root = test::runRootScene(h);
    }
    // The texture cache is a singleton that outlives the fixture, so it is emptied here to keep
    // these pictures from later tests.
    void TearDown() override { TextureCache::instance().removeAllTextures(); }

    // A 100 x 60 picture at (200, 200) that follows the finger, and glides back if asked.
    Ptr<SpriteLayer> draggable(bool restore) {
        auto layer = SpriteLayer::create("t/100x60.png");
        layer->setPosition(200, 200);
        root->addChild(layer);
        // Being a child is not enough to receive touches; without this call the presses in the
        // drag tests would pass the layer by.
        root->addToTouchResponders(layer.get());
        layer->moveOnTouch = true;
        layer->restoreOnTouchEnded = restore;
        return layer;
    }

    test::Harness h;
    Ptr<Layer> root;
};

TEST_F(SpriteLayerTest, OnlyTheFirstPictureSizesTheLayer) {
    auto layer = SpriteLayer::create("t/100x60.png");
    EXPECT_EQ(layer->getContentSize(), (Size{100, 60}));
    // The sprite sits in the middle of the layer, at half of 100 x 60. It stays at (50, 30) when a
    // smaller picture follows, because the layer keeps its size.
    EXPECT_EQ(layer->getSprite()->getPosition(), (Vec2{50, 30}));
    EXPECT_EQ(layer->getSprite()->getTag(), SpriteLayer::kSpriteTag);
    layer->setSprite("t/40x40.png");
    EXPECT_EQ(layer->getContentSize(), (Size{100, 60}));
    EXPECT_EQ(layer->getSprite()->getContentSize(), (Size{40, 40}));
    EXPECT_EQ(layer->getSprite()->getPosition(), (Vec2{50, 30}));
    // The new picture takes the place of the old one; a second child would mean both were drawn.
    EXPECT_EQ(layer->getChildren().size(), 1u);

    auto boxed = SpriteLayer::create(30, 20);
    EXPECT_EQ(boxed->getContentSize(), (Size{30, 20}));
    EXPECT_EQ(boxed->getSprite(), nullptr);
    // A size given at creation does not count as a picture: the first one set still resizes the
    // layer, from 30 x 20 to 40 x 40.
    boxed->setSprite("t/40x40.png");
    EXPECT_EQ(boxed->getContentSize(), (Size{40, 40}));
    EXPECT_EQ(SpriteLayer::create()->getContentSize(), Director::instance().getWinSize());
}

TEST_F(SpriteLayerTest, DragKeepsTheFingerOffsetAndGlidesBackUntouchable) {
    auto layer = draggable(true);

    // The press lands 10 to the right of the layer's position, and that offset is kept: a finger
    // at (310, 250) puts the layer at (300, 250).
    h.down({210, 200});
    h.move({310, 250});
    EXPECT_EQ(layer->getPosition(), (Vec2{300, 250}));
    h.move({260, 100});
    EXPECT_EQ(layer->getPosition(), (Vec2{250, 100}));
    h.up({260, 100});
    EXPECT_EQ(*layer->originalPosition, (Vec2{200, 200}));

    // The probe point is midway between (250, 100) and (200, 200), where the layer should be
    // halfway through its return. A layer at rest would be hit there.
    h.step(0.1f);
    EXPECT_FALSE(layer->touchHit({225, 150})) << "not hit during the return";
    // Brings the time since the release to 0.21 s, enough for the glide to end and for touches to
    // work again.
    h.step(0.11f);
    EXPECT_EQ(layer->getPosition(), (Vec2{200, 200}));
    EXPECT_TRUE(layer->touchHit({200, 200}));
}

TEST_F(SpriteLayerTest, WithoutRestoreTheLayerStaysWhereTheFingerLifted) {
    auto layer = draggable(false);
    h.drag({200, 200}, {400, 300}, 0.2f);
    h.step(0.5f);
    EXPECT_EQ(layer->getPosition(), (Vec2{400, 300}));
    // No return is wanted, so no starting position was saved.
    EXPECT_FALSE(layer->originalPosition);
}

// Switching moveOnTouch off during the touch must cancel the return whatever restoreOnTouchEnded
// says, even though a starting position was saved at the press.
TEST_F(SpriteLayerTest, LayerHeldStillDuringItsTouchDoesNotGlideBack) {
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restoreOnTouchEnded on" : "restoreOnTouchEnded off");
        auto layer = draggable(true);
        h.down({200, 200});
        h.move({300, 250});
        // A treatment holds it still where it is.
        layer->moveOnTouch = false;
        layer->restoreOnTouchEnded = restore;
        h.up({300, 250});
        h.advance(0.3f);
        EXPECT_EQ(layer->getPosition(), (Vec2{300, 250}));
        // Both removals are needed before the next round, which puts a new layer at the same place
        // and must not have the old one take its press.
        root->removeFromTouchResponders(layer.get());
        layer->removeFromParent();
    }
}

TEST_F(SpriteLayerTest, EndingWithBothFlagsAndNoSavedPositionMovesNothing) {
    auto layer = SpriteLayer::create("t/100x60.png");
    root->addChild(layer);
    layer->setPosition(50, 50);
    layer->moveOnTouch = true;
    layer->restoreOnTouchEnded = true;
    // Called directly, with no touch begun before it, so there is no saved position to glide to;
    // the handler must cope with the empty optional.
    layer->onTouchEnded({0, 0});
    h.step(0.3f);
    EXPECT_EQ(layer->getPosition(), (Vec2{50, 50}));
}

TEST_F(SpriteLayerTest, LayoutPlacesTheUnscaledCornerAndScalesAboutTheCentre) {
    bool clicked = false;
    // The second record gives button attributes to a plain SpriteLayer, so the layout has to get
    // through a mismatch of types as well.
    root->layout({
        LayoutRecord{.cls = LayoutClass::ButtonLayer, .image = "t/100x50.png", .x = 10, .y = 20, .z = 3, .tag = 7,
                     .touch = 0, .scale = 2.0f,
                     .attributes = game::attributesOf<ButtonLayer>([&](ButtonLayer& b) {
                         b.clickHandler = [&](ButtonLayer*) { clicked = true; };
                         b.dimOnPress = false;
                     })},
        LayoutRecord{.cls = LayoutClass::SpriteLayer, .image = "t/40x40.png", .x = 0, .y = 0, .z = 3, .tag = 7,
                     .touch = -1,
                     .attributes = game::attributesOf<ButtonLayer>([](ButtonLayer& b) { b.minClickInterval = 5; })},
        LayoutRecord{.cls = LayoutClass::SpriteLayer, .image = "t/40x40.png", .x = 300, .y = 300, .z = 0, .tag = 8,
                     .touch = 2, .visible = false},
    });
    // Two records share tag 7; the lookup yields the earlier one, which is the button.
    auto* button = dynamic_cast<ButtonLayer*>(root->getChildByTag(7));
    ASSERT_NE(button, nullptr);
    // The record's x and y name the lower left corner before scaling, so half the size is added:
    // 10 + 50 = 60 and 20 + 25 = 45.
    EXPECT_EQ(button->getPosition(), (Vec2{60, 45}));
    EXPECT_EQ(button->getContentSize(), (Size{100, 50}));
    Rect box = button->getBoundingBox();
    // Scale 2 doubles the box to 200 x 100 around that centre: 60 - 100 = -40 and 45 - 50 = -5.
    // The content size above stays unscaled.
    EXPECT_EQ(box, (Rect{-40, -5, 200, 100}));
    EXPECT_EQ(button->getTouchPriority(), 0);
    EXPECT_TRUE(button->isTouchEnabled);
    EXPECT_FALSE(button->dimOnPress);

    // Equal z: the later record draws above; the sprite with touch -1 is not a responder.
    auto& children = root->getChildren();
    EXPECT_EQ(children.back()->getTag(), 7);
    EXPECT_EQ(root->getTouchResponders().size(), 2u);
    auto* hidden = dynamic_cast<SpriteLayer*>(root->getChildByTag(8));
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(hidden->isTouchEnabled);
    // The point is the exact centre of the picture, 300 + 20 on both axes, so only its being
    // hidden can explain the miss.
    EXPECT_FALSE(hidden->touchHit({320, 320})) << "a hidden responder is not hit";
    EXPECT_EQ(hidden->getTouchPriority(), 2);
    EXPECT_EQ(root->getTouchResponders().front(), hidden) << "higher priority asked first";
    (void)clicked;
}

TEST_F(SpriteLayerTest, LayoutAsksTheLaterOfTwoEqualPriorityRecordsFirst) {
    root->layout({
        LayoutRecord{.cls = LayoutClass::SpriteLayer, .image = "t/40x40.png", .x = 0, .y = 0, .z = 1, .tag = 1, .touch = 3},
        LayoutRecord{.cls = LayoutClass::SpriteLayer, .image = "t/40x40.png", .x = 0, .y = 0, .z = 1, .tag = 2, .touch = 3},
    });
    std::vector<int> began;
    for (int tag : {1, 2})
        root->getChildByTag<Layer>(tag)->touchBeganHandler = [&began, tag](Layer*, Vec2) -> std::optional<bool> {
            // Notes which layer was asked. Both cover the tapped point, so a list holding only 2
            // shows that the search ended with the later record, although its handler returned no
            // decision.
            began.push_back(tag);
            return std::nullopt;
        };
    h.tap({20, 20});
    EXPECT_EQ(began, (std::vector<int>{2}));
}

}  // namespace
