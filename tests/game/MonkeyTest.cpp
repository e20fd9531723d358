// Thousands of random touches, over a screen holding every widget and tool kind and through
// the game from start-up: nothing may crash, raise out of a delivery or leave a touch stuck
// (the sanitizers watch for the rest).
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Error.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "game/framework/ButtonLayer.h"
#include "game/framework/ScrollLayer.h"
#include "game/framework/StoryBoard.h"
#include "game/startup/main.h"
#include "game/tools/config_model.h"
#include "game/tools/config_tools.h"
#include "host/Utils.h"
#include "tests/support/Harness.h"
#include "tests/support/Pictures.h"
#include "tests/support/RootScene.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Throws random presses, moves, lifts and cancels at a screen of buttons, tools, a scrolling list
// and a story card, then starts the game itself and taps and drags through it on two kinds of
// device. In the first test the widgets hang on one root that hands out the touches, and the three
// tools share the same dirt, paint and drop targets, so their actions overlap. Errors are gathered
// while the touches run and judged at the end, along with whether the root still holds a touch.
// Both tests change global state and put it back before they finish, which later tests depend on.
TEST(Monkey, RandomTouchesOverEveryWidgetKind) {
    test::Harness h;
    test::picture("m/button.png", 120, 60);
    test::picture("m/tool.png", 80, 80);
    test::picture("m/dirt.png", 200, 200, 0xff884400u);
    test::picture("m/item.png", 180, 70);
    test::picture("m/card.png", 400, 300);
    test::picture("story/1.png", 50, 50);
    test::picture("m/dot.png", 24, 24);
    test::picture("m/pimple/1.png", 30, 30);
    test::picture("m/pimple/2.png", 30, 30);
    auto root = test::runRootScene(h);
    std::size_t errors = 0;
    // The handler refers to a local variable, so it has to be removed before the test returns. The
    // checks are EXPECTs, which do not leave the function early, so the removal at the end is
    // reached.
    engine::setErrorHandler([&](const std::string&, const std::string&) { ++errors; });

    auto model = game::Layer::create();
    model->touchThroughTransparent = true;
    root->addChild(model);
    Ptr<Node> brush = Sprite::create("m/dot.png");
    // Two layers of the same picture on the same spot, told apart by tag: 11 is rubbed away and 12
    // is painted in. The tools look them up by these tags.
    game::config_model::addScratchLayers({{"m/dirt.png", true, 200, 500, 1, 11}, {"m/dirt.png", false, 200, 500, 2, 12}},
                                         model.get(), brush);
    game::DropGroup pimples{"m/pimple/%d.png", {{250, 550}, {330, 600}}, 3, 300, 2};
    game::config_model::newOneByOneLayers(pimples, model.get());

    int clicks = 0;
    for (int i = 0; i < 3; ++i) {
        auto b = game::ButtonLayer::create("m/button.png");
        b->setPosition(100 + 150.0f * static_cast<float>(i), 80);
        // Gives the buttons minimum click intervals of 0, 0.3 and 0.6 seconds, so both
        // unrestricted and throttled clicks occur.
        b->minClickInterval = i * 0.3f;
        b->clickHandler = [&](game::ButtonLayer*) { ++clicks; };
        root->addChild(b);
        b->setTouchPriority(i);
        root->addToTouchResponders(b.get());
    }
    for (int i = 0; i < 3; ++i) {
        auto tool = game::ToolLayer::create("m/tool.png", {.scaleOnPickUp = 1.1f, .rotateOnPickUp = i * 45.0f});
        tool->setPosition(560, 300 + 200.0f * static_cast<float>(i));
        root->addChild(tool, 5, 900 + i);
        tool->setTouchPriority(10);
        root->addToTouchResponders(tool.get());
        auto dirt = Ptr<game::ScratchLayer>(model->getChildByTag<game::ScratchLayer>(11));
        auto paint = Ptr<game::ScratchLayer>(model->getChildByTag<game::ScratchLayer>(12));
        // Every tool rubs, paints and drops in the same stroke, so three sets of touch actions
        // have to get along on one layer.
        game::config_tools::performScratch(tool.get(), dirt, true, brush, [](float) {});
        game::config_tools::performScratch(tool.get(), paint, false, brush, {}, 0.7f);
        game::config_tools::performOneByOneDrop(tool.get(), model.get(), pimples,
                                                {.allHitCallBack = [&](game::ToolLayer*) {
                                                    // Lays out a new set once all spots are hit, so the
                                                    // tools do not run out of targets during the long
                                                    // run.
                                                    game::config_model::newOneByOneLayers(pimples, model.get());
                                                }});
        game::config_tools::playSoundOnPickup(tool.get(), "sfx/loop.mp3", true);
        // One tool drops itself from code half a second into every stroke.
        if (i == 2)
            tool->addTouchBeganAction([](game::ToolLayer* t, Vec2 p) {
                t->moveOnTouch = false;
                // The tool may be gone when the half second is over, so the delayed call holds it
                // weakly and does nothing if it no longer exists.
                Weak<game::ToolLayer> weak(t);
                t->scheduleOnce([weak, p] {
                    if (auto* held = weak.get()) {
                        // Movement is switched back on before the stroke is ended from code;
                        // otherwise the tool would stay fixed in later strokes.
                        held->moveOnTouch = true;
                        held->onTouchEnded(p);
                    }
                }, 0.5f);
            });
    }

    auto list = game::ScrollLayer::create();
    list->setContentSize({200, 300});
    list->setupScroll();
    list->setPosition(320, 900);
    root->addChild(list);
    list->setTouchPriority(3);
    root->addToTouchResponders(list.get());
    // Eight rows of 80 make 640 in a window of 300, which leaves 340 to scroll.
    list->container->setContentSize({200, 8 * 80});
    for (int i = 0; i < 8; ++i) {
        auto item = game::SpriteLayer::create("m/item.png");
        item->setPosition(100, 40 + 80.0f * static_cast<float>(i));
        // Even items follow the finger and odd ones do not, so both kinds of touch occur inside a
        // list that scrolls as well.
        item->moveOnTouch = i % 2 == 0;
        item->restoreOnTouchEnded = true;
        list->container->addChild(item);
        list->container->addToTouchResponders(item.get());
    }

    auto story = game::StoryBoard::create({.storyImage = "m/card.png", .storyClosePos = {350, 250},
                                           .storyEffect = std::string("sfx/story.mp3")});
    root->addChild(story, 10000, 9995);
    story->setTouchPriority(10000);
    root->addToTouchResponders(story.get());
    story->show();

    // The fixed seed repeats the same touches on every run with the same standard library, so a
    // failure can be replayed.
    std::mt19937 rng(20261227);
    // The ranges begin below zero, so some touches land outside the screen.
    std::uniform_real_distribution<float> x(-20, 660), y(-20, 1156);
    std::uniform_int_distribution<int> kind(0, 99);
    bool down = false;
    for (int i = 0; i < 6000; ++i) {
        const Vec2 p{x(rng), y(rng)};
        const int k = kind(rng);
        if (!down && k < 30) {
            // A press that nobody takes is not followed by moves or a lift. With a finger down, 85
            // of 100 draws move it, 12 lift it and 3 cancel the touch.
            down = h.down(p);
        } else if (down && k < 85) {
            h.move(p);
        } else if (down && k < 97) {
            h.up(p);
            down = false;
        } else if (down) {
            h.touch(TouchEventType::Cancelled, p);
            down = false;
        } else if (k > 97) {
            h.down(p, 1);  // a second finger now and then
            h.up(p, 1);
        }
        h.step(1.0f / 60);
    }
    if (down) h.up({0, 0});
    // Lets gliding tools and the delayed drop of half a second come to an end before anything is
    // judged.
    h.advance(2);

    EXPECT_EQ(errors, 0u);
    EXPECT_FALSE(root->hasTouchBegun()) << "no touch left stuck on the root";
    // The responders were given priorities of 0 to 3, 10 and 10000, so one found at the maximum
    // did not get its own value back.
    for (game::Layer* r : root->getTouchResponders())
        EXPECT_NE(r->getTouchPriority(), game::Layer::MAX_TOUCH_PRIORITY);
    EXPECT_GT(clicks, 0) << "the monkey did reach the buttons";
    engine::setErrorHandler(nullptr);
    TextureCache::instance().removeAllTextures();
}

}  // namespace


namespace {

TEST(Monkey, RandomTouchesThroughTheGameFromStartUp) {
    test::TempDir dir;
    for (auto device : {G::DeviceClass::SmallPhone, G::DeviceClass::Tablet}) {
        test::Harness h({device});
        engine::FileUtils::instance().setWritablePath(dir.path());
        // The store has to be read again after the path changes, or it would go on with values
        // from the former place.
        engine::KeyValueStore::instance().reload();
        game::initialize({G::Target::DesktopPlayer, test::frameSizeOf(device)});
        game::main();
        h.step(0);
        const engine::Size win = Director::instance().getWinSize();
        // Seeded anew for each device, so both get the same series of draws, scaled to their own
        // window.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(0, win.width), y(0, win.height);
        std::uniform_int_distribution<int> kind(0, 9);
        for (int i = 0; i < 4000; ++i) {
            const Vec2 p{x(rng), y(rng)};
            // Two draws in ten tap, one drags and seven let a thirtieth of a second pass, which
            // gives scenes time to move on between touches.
            switch (kind(rng)) {
                case 0: case 1: h.tap(p); break;
                case 2: h.drag(p, {x(rng), y(rng)}, 0.1f); break;
                default: h.step(1.0f / 30); break;
            }
            // A message box is answered in the round in which it is seen, so the run does not go
            // on with a question left open.
            if (host::Utils::pendingMessageBox()) host::Utils::answerMessageBox();
        }
        EXPECT_FALSE(h.logged("SCRIPT ERROR")) << "no error escaped a delivery";
        EXPECT_NE(Director::instance().getRunningScene(), nullptr);
        // The start-up state is global; without this the second device would not begin from a
        // fresh start.
        game::resetStartupForTests();
    }
    // The path must leave the temporary directory before that is removed at the end of the test,
    // and the store is reloaded after it for the same reason.
    engine::FileUtils::instance().setWritablePath("");
    engine::KeyValueStore::instance().reload();
    game::ButtonLayer::setClassDefaultTouchSound(std::nullopt);
}

}  // namespace
