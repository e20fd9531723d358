/*
 * Checks a scroll view's offsets, animations and clipping with a 300 x 400 view at (100, 200) over
 * a solid red container 1000 high. The offset is the container's lower-left corner inside the
 * view, so it runs from -600, showing the top, to 0, showing the bottom. Animations advance only
 * through run, which feeds the shared Director small fixed steps. The clipping test draws the
 * whole scene and reads its pixels.
 */
#include "engine/render/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"

#include "tests/support/Drawn.h"

using namespace engine;

namespace {

using test::drawn;

// A solid box, so that what the view lets through shows in the frame.
class Box : public Node {
public:
    static Ptr<Box> create(Size size, Color4B color) {
        Ptr<Box> b(new Box());
        b->setContentSize(size);
        b->color_ = color;
        return b;
    }
    // Fills the content size in local coordinates and leaves placement to the world transform, so
    // the box moves with the container's offset.
    void draw(DrawContext& ctx, const Affine& world, float alpha) override {
        ctx.fillRect(Rect({0, 0}, getContentSize()), world, color_, alpha);
    }

private:
    Color4B color_;
};

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        director.reset();
        director.setDesignResolutionSize(640, 960);
        scene = Scene::create();
        director.runWithScene(scene);
        container = Box::create({300, 1000}, {255, 0, 0, 255});
        view = ScrollView::create({300, 400}, container);
        view->setPosition(100, 200);
        scene->addChild(view);
    }
    void TearDown() override { director.reset(); }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest whole step, so 0.1 s is 24 steps even if the float
        // product falls just short.
        for (int i = 0; i < static_cast<int>(seconds * 240 + 0.5f); ++i) director.step(1.0f / 240);
    }

    Director& director = Director::instance();
    Ptr<Scene> scene;
    Ptr<Box> container;
    Ptr<ScrollView> view;
};

TEST_F(ScrollViewTest, OffsetIsTheContainersCornerInTheView) {
    EXPECT_EQ(view->getContainer(), container.get());
    EXPECT_EQ(view->getViewSize(), Size(300, 400));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // The lower end is the view's height less the container's: 400 - 1000 = -600.
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -600));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));

    // The top of the container at the top of the view.
    view->setContentOffset({0, -600});
    EXPECT_EQ(container->getPosition(), Vec2(0, -600));
    // The container's top edge is at -600 + 1000 = 400 in the view and at 200 + 400 = 600 in the
    // world, which is the view's own top edge.
    EXPECT_EQ(container->convertToWorldSpace({0, 1000}), Vec2(100, 600));

    // An anchored container is still placed by its corner.
    container->setAnchorPoint({0.5f, 0.5f});
    EXPECT_EQ(container->convertToWorldSpace({0, 1000}), Vec2(100, 600));
}

TEST_F(ScrollViewTest, BounceableTakesAnyOffsetOtherwiseHeldWithinTheEnds) {
    view->setContentOffset({0, 250});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 250));
    // From here an offset above 0 becomes 0 and one below -600 becomes -600. The last case keeps
    // its x of 40, so only the vertical part is held.
    view->setBounceable(false);
    struct Case {
        Vec2 asked, got;
    } cases[] = {{{0, 250}, {0, 0}}, {{0, -900}, {0, -600}}, {{0, -300}, {0, -300}}, {{40, -300}, {40, -300}}};
    for (auto& c : cases) {
        view->setContentOffset(c.asked);
        EXPECT_EQ(view->getContentOffset(), c.got);
    }
    // A list shorter than the view rests at its bottom.
    container->setContentSize({300, 100});
    // With a height of 100 the usual lower end would be 400 - 100 = 300, above the upper end of 0.
    // The upper end wins.
    view->setContentOffset({0, 200});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, AnimatedOffsetEasesOutOverAShortMove) {
    view->setContentOffset({0, -600}, true);
    EXPECT_TRUE(view->isAnimating());
    // Starting an animation moves nothing by itself; the first change comes with the next step.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    run(ScrollView::kAnimationDuration / 2);
    float half = view->getContentOffset().y;
    EXPECT_LT(half, -300);  // past the middle at half time: it slows into the end
    EXPECT_GT(half, -600);
    // The extra 0.01 s carries the clock past the end, whatever the two halves lose in rounding to
    // whole steps.
    run(ScrollView::kAnimationDuration / 2 + 0.01f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(ScrollViewTest, ASteadyMoveOverADurationAndANewOffsetEndsIt) {
    view->setContentOffsetInDuration({0, -400}, 0.2f);
    run(0.1f);
    EXPECT_NEAR(view->getContentOffset().y, -200, 1);
    view->setContentOffset({0, -50});
    // Long enough for the old move to have reached -400 had it gone on.
    run(0.2f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -50));

    // A new animation replaces a running one.
    view->setContentOffsetInDuration({0, -400}, 0.2f);
    run(0.1f);
    view->setContentOffsetInDuration({0, 0}, 0.1f);
    // Outlasts both moves, so a leftover of the first one would have pulled the offset away from
    // 0.
    run(0.3f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, AnimationsAreTheViewsActionsAndEndWithIt) {
    view->setContentOffset({0, -600}, true);
    // The move is an action of the view, not of the container it shifts. Stopping the view's
    // actions or removing the view therefore ends it.
    EXPECT_EQ(view->getNumberOfRunningActions(), 1);
    run(0.05f);
    view->stopAllActions();
    Vec2 stopped = view->getContentOffset();
    run(0.2f);
    EXPECT_EQ(view->getContentOffset(), stopped);
    EXPECT_FALSE(view->isAnimating());

    view->setContentOffset({0, -600}, true);
    view->removeFromParent();
    Vec2 at = container->getPosition();
    run(0.3f);
    EXPECT_EQ(container->getPosition(), at);
    // The scene has already let go of the view, so this drops the fixture's reference too, and the
    // steps that follow run without it.
    view.reset();
    run(0.1f);
}

TEST_F(ScrollViewTest, ChildrenAreClippedToTheView) {
    // At -300 the container spans world y from -100 to 900, well past the view's 200 to 600, so
    // the empty pixels above and below come from clipping.
    view->setContentOffset({0, -300});
    // The rectangle is in the view's own space, so it starts at (0, 0) and not at the view's
    // position.
    EXPECT_EQ(view->clippingRect(), Rect(0, 0, 300, 400));
    Canvas canvas = drawn(scene.get());
    // Canvas rows run top down: design y = 960 - row.
    auto at = [&](float x, float y) { return canvas.colorAt(int(x), int(960 - y)); };
    EXPECT_EQ(at(250, 400).r, 255);  // inside the view
    EXPECT_EQ(at(250, 205).a, 255);
    EXPECT_EQ(at(250, 595).a, 255);
    EXPECT_EQ(at(250, 650).a, 0);  // the container goes on above the view, unseen
    EXPECT_EQ(at(250, 150).a, 0);  // and below it
    EXPECT_EQ(at(90, 400).a, 0);

    // The same point above the view, y = 650, now shows the container.
    view->setClippingToBounds(false);
    Canvas open = drawn(scene.get());
    EXPECT_EQ(open.colorAt(250, int(960 - 650)).a, 255);
}

}  // namespace
