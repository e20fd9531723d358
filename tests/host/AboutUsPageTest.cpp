// The about page: over the running scene, taking every touch until its close button is
// pressed, closing with its scene, and under a message box that comes up over it.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "host/AboutUsPage.h"
#include "host/Utils.h"
#include "tests/host/HostTestSupport.h"

namespace {

using engine::Director;
using engine::TouchEventType;
using engine::Vec2;
using host::AboutUsPage;

// The director, the page and the message box are shared objects that outlive a test, so the
// fixture resets or closes them around each one. The spy counts the touches that get past whatever
// lies over the scene.
class AboutUsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        director.reset();
        director.setFrameSize({640, 960});
        director.setDesignResolutionSize(640, 960);
        scene = engine::Scene::create();
        director.runWithScene(scene);
        spy = engine::Node::create();
        scene->addChild(spy);
        // Returning true claims the touch, so its end is delivered here as well and one tap that
        // gets through adds 2 to seen.
        director.touchInput().registerNode(spy.get(), [this](TouchEventType, Vec2) {
            ++seen;
            return true;
        });
    }
    void TearDown() override {
        // Runs even when the test has already closed the page, so close() must accept a page that
        // is not showing.
        page->close();
        host::MessageBox::instance().clear();
        director.reset();
    }
    void tap(Vec2 p) {
        director.touchInput().handle(0, TouchEventType::Began, p);
        director.touchInput().handle(0, TouchEventType::Ended, p);
    }
    Vec2 closeButton() const {
        auto r = page->closeButtonRect();
        return {r.midX(), r.midY()};
    }

    Director& director = Director::instance();
    AboutUsPage* page = AboutUsPage::sharedAboutUsPage();
    engine::Ptr<engine::Scene> scene;
    engine::Ptr<engine::Node> spy;
    int seen = 0;
};

TEST_F(AboutUsPageTest, ShowsOnceAndClosesWithItsButton) {
    test::HostCalls calls;
    page->show();
    page->show();
    ASSERT_TRUE(page->isShowing());
    EXPECT_EQ(page->view()->getParent(), scene.get());
    // The spy and one page view: the second show() added nothing, although the host log below
    // records both calls.
    EXPECT_EQ(scene->getChildren().size(), 2u);
    EXPECT_EQ(calls.names(), (std::vector<std::string>{"showAboutUsPage", "showAboutUsPage"}));

    engine::Canvas canvas(640, 960);
    engine::Renderer::drawScene(canvas);
    auto r = page->pageRect();
    // Samples just inside the page's left edge. Row 480 is the middle of 960, so the direction of
    // y makes no difference.
    EXPECT_GT(canvas.colorAt(int(r.minX()) + 6, 480).r, 240) << "the page is not drawn";

    // A point on the page but off its button: the page stays open and still keeps the touch from
    // the spy.
    tap({r.midX(), r.maxY() - 200});
    EXPECT_TRUE(page->isShowing());
    EXPECT_EQ(seen, 0);
    tap(closeButton());
    EXPECT_FALSE(page->isShowing());
    EXPECT_EQ(scene->getChildren().size(), 1u);
    tap({5, 5});
    // Both counts come from the tap at {5, 5}, so no part of the closing tap reached the spy
    // either.
    EXPECT_EQ(seen, 2);
}

TEST_F(AboutUsPageTest, MessageBoxOverThePageAnswersFirst) {
    page->show();
    int pressed = 0;
    host::Utils::sharedUtils()->messageBox("More Games", "Downloading More Games! Please try again later.", "Ok",
                                           [&] { ++pressed; });
    tap(closeButton());  // the box takes it
    EXPECT_TRUE(page->isShowing());
    auto b = host::MessageBox::instance().buttonRect();
    tap({b.midX(), b.midY()});
    EXPECT_EQ(pressed, 1);
    // The same tap as before the box came up; with the box answered, it reaches the page's button.
    tap(closeButton());
    EXPECT_FALSE(page->isShowing());
    EXPECT_EQ(seen, 0);
}

TEST_F(AboutUsPageTest, ClosesWithItsScene) {
    page->show();
    director.replaceScene(engine::Scene::create());
    // The step lets the director take up the new scene, and the page has to go with the old one.
    director.step(0);
    EXPECT_FALSE(page->isShowing());
    // A modal handler left behind would go on taking the new scene's touches.
    EXPECT_FALSE(director.touchInput().hasModalHandler());
}

}  // namespace
