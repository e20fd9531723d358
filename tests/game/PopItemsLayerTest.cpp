// The item chooser: its grid for one category, the clear cell and the item cells applying
// their pictures and reporting to the scene, and a reload that replaces the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/benches/BenchCL.h"
#include "game/framework/SpriteLayer.h"
#include "game/tools/ScratchLayer.h"
#include "tests/support/Harness.h"
#include "tests/support/Pictures.h"
#include "tests/support/RootScene.h"

using namespace engine;
using game::ButtonLayer;
using game::DressItemData;
using game::Layer;
using game::PopItemsLayer;
namespace BenchCL = game::BenchCL;

namespace {

// Builds a real makeup bench with its chooser, reloads the chooser with item data aimed at a
// sprite on a separate model layer, and taps cells by their world position. Three handlers write
// to one list of strings, so a test reads both what was reported and in which order. Cell tags run
// one ahead of item numbers: tag 1 is the clear cell and tag i stands for item i - 1. The handlers
// report the cell's tag, while the pictures are named by item number. A reload has to come first,
// since it makes the cells that are tapped.
constexpr int kTarget = 77;

Vec2 centreOf(const Node* n) {
    Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

// Gives an empty string for a node that is not a Sprite or has no texture, so a wrong node fails
// the comparison instead of crashing.
std::string texturePath(const Node* sprite) {
    auto* s = dynamic_cast<const Sprite*>(sprite);
    return s && s->getTexture() ? s->getTexture()->path() : "";
}

// A chooser as the makeup bench builds it, shown over a running scene, with a model layer
// holding one swap target and one paint-in target.
struct ChooserRig {
    // The pictures and the running root come first, because the bench and the target sprite are
    // built from them. Thirty icons and items are enough for the largest grid tested, which has
    // 24. The bench is made a touch responder of the root so that taps get through to the chooser.
    // The handlers capture this, so the rig must stay where it was built for as long as the
    // chooser may call them.
    explicit ChooserRig(G::DeviceClass device = G::DeviceClass::TallPhone) : h(test::DeviceSetup{.device = device}) {
        for (int i = 1; i <= 30; ++i) {
            name(test::picture("icons/" + std::to_string(i) + ".png", 100, 100), "icons/" + std::to_string(i) + ".png");
            name(test::picture("items/" + std::to_string(i) + ".png", 50, 50), "items/" + std::to_string(i) + ".png");
        }
        name(test::picture("menu/8.png", 100, 100), "menu/8.png");
        name(test::picture("menu/9.png", 80, 60), "menu/9.png");
        name(test::picture("start.png", 50, 50, 0xffff0000u), "start.png");
        root = test::runRootScene(h);
        auto parts = BenchCL::createMakeupBench({{{.image = "menu/8.png"}}}, {});
        bench = parts.bench;
        chooser = parts.popup;
        root->addChild(bench, 2);
        root->addToTouchResponders(bench.get());
        model = Layer::create();
        root->addChild(model, 1);
        auto sprite = game::SpriteLayer::create("start.png");
        sprite->setPosition(300, 300);
        model->addChild(sprite, 0, kTarget);
        chooser->closeHandler = [this](PopItemsLayer*) { calls.push_back("close"); };
        chooser->itemsClearHandler = [this](PopItemsLayer*, int tag) { calls.push_back("clear " + std::to_string(tag)); };
        chooser->itemsClickHandler = [this](PopItemsLayer*, int tag, int cell) {
            calls.push_back("click " + std::to_string(tag) + " " + std::to_string(cell));
        };
    }
    // Each rig makes its pictures under the same names, so the shared cache is emptied before the
    // next one.
    ~ChooserRig() { TextureCache::instance().removeAllTextures(); }

    // Puts the file name on a generated picture, which is what lets texturePath tell one picture
    // from another.
    static void name(const Ptr<Texture>& t, const std::string& path) { t->setPath(path); }

    // The two patterns take the item number, counted from one. By default there is no default
    // picture (index 0), the target is the plain sprite rather than a scratch layer, and the tag
    // is the one the rig put on the model.
    DressItemData items(int count, int defaultIndex = 0, bool scratch = false, int tag = kTarget) {
        return {.iconImages = "icons/%d.png", .layerImages = "items/%d.png", .targetParentLayer = model,
                .targetTag = tag, .itemCount = count, .layerImagesDefaultIndex = defaultIndex, .isSratch = scratch};
    }

    Layer* container() { return chooser->getScrollLayer()->container.get(); }
    Node* cell(int i) { return container()->getChildByTag(i); }
    game::SpriteLayer* target() { return model->getChildByTag<game::SpriteLayer>(kTarget); }
    void choose(int i) {
        h.tap(centreOf(cell(i)));
        h.advance(0.3f);
    }

    test::Harness h;
    Ptr<Layer> root, model;
    Ptr<game::DressBench> bench;
    Ptr<PopItemsLayer> chooser;
    std::vector<std::string> calls;
};

struct GridCase {
    // Used as the test name's suffix, so it must be unique within the suite and hold only letters,
    // digits and underscores. ClearCase follows the same rule.
    const char* name;
    G::DeviceClass device;
    int itemCount;
    // 100 at the top, 20 at the bottom, and a gap plus a 127 cell for each row. Seven items and
    // the clear cell make two rows: 100 + 2 * 26 + 2 * 127 + 20 = 426 on a phone. A tablet's gap
    // is 50, which gives 474.
    float contentHeight;
    // Expected centres of a few cells, and the close button's corner.
    std::vector<std::pair<int, Vec2>> centres;
    Vec2 close;
};

class PopItemsGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(PopItemsGrid, CellsStandFourToARowUnderTheCloseButton) {
    const GridCase& c = GetParam();
    ChooserRig rig(c.device);
    rig.chooser->reloadData(rig.items(c.itemCount));
    const float w = G::canvasSize->width;
    EXPECT_EQ(rig.container()->getContentSize(), (Size{w, c.contentHeight}));
    for (auto& [i, centre] : c.centres) {
        Node* cell = rig.cell(i);
        ASSERT_NE(cell, nullptr) << i;
        // Columns are one cell and one gap apart. On a phone the first centre is 26 + 127 / 2 =
        // 89.5 and the fourth is 89.5 + 3 * 153 = 548.5. Cell 5 starts the second row, 153 lower:
        // 247 - 153 = 94.
        EXPECT_EQ(cell->getPosition(), centre) << "cell " << i;
    }
    // With the clear cell the tags end at itemCount + 1, so the next one must not exist.
    EXPECT_EQ(rig.cell(c.itemCount + 2), nullptr);

    ButtonLayer* close = rig.chooser->getCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getTag(), PopItemsLayer::kCloseTag);
    EXPECT_EQ(close->getParent(), rig.container());
    const Size s = close->getContentSize();
    // The position is the button's centre, so half its size is taken off to get the corner. That
    // corner lies 100 below the top of the content, for example 426 - 100 = 326.
    EXPECT_EQ((Vec2{close->getPositionX() - s.width / 2, close->getPositionY() - s.height / 2}), c.close);
    EXPECT_EQ(close->getLocalZOrder(), 2001);
    EXPECT_EQ(close->getTouchPriority(), 20);
    EXPECT_EQ(close->minClickInterval, 0.25f);

    // The clear cell shows its own picture; item cells their icons.
    auto* clear = dynamic_cast<ButtonLayer*>(rig.cell(1));
    EXPECT_EQ(texturePath(clear->normalSprite()), "menu/8.png");
    if (c.itemCount > 0) {
        EXPECT_EQ(texturePath(dynamic_cast<ButtonLayer*>(rig.cell(2))->normalSprite()), "icons/1.png");
    }
    // Cells have a lower touch priority and z order than the close button, 10 against 20 and 1
    // against 2001, so the close button wins where they meet.
    for (int i = 1; i <= c.itemCount + 1; ++i) {
        auto* l = dynamic_cast<Layer*>(rig.cell(i));
        EXPECT_EQ(l->getTouchPriority(), 10);
        EXPECT_EQ(l->getLocalZOrder(), 1);
        EXPECT_EQ(l->getTouchDispatcher(), rig.container());
    }

    // Scrolled to the top, also when the content is shorter than the view.
    EXPECT_EQ(rig.chooser->getScrollLayer()->scrollView->getContentOffset(),
              (Vec2{0, rig.chooser->getScrollLayer()->getContentSize().height - c.contentHeight}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PopItemsGrid,
    ::testing::Values(GridCase{"NoItemsPhone", G::DeviceClass::SmallPhone, 0, 273, {{1, {89.5f, 94}}}, {20, 173}},
                      GridCase{"SevenItemsPhone", G::DeviceClass::TallPhone, 7, 426,
                               {{1, {89.5f, 247}}, {4, {548.5f, 247}}, {5, {89.5f, 94}}}, {20, 326}},
                      GridCase{"SevenItemsTablet", G::DeviceClass::Tablet, 7, 474,
                               {{1, {113.5f, 247}}, {4, {644.5f, 247}}, {5, {113.5f, 70}}}, {20, 374}},
                      GridCase{"TwentyFourItemsPhone", G::DeviceClass::TallPhone, 24, 100 + 7 * 26 + 7 * 127 + 20,
                               {{25, {89.5f, 1191 - (127 * 7 + 26 * 8)}}, {24, {548.5f, 1191 - (127 * 6 + 26 * 7)}}},
                               {20, 1091}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PopItemsLayer, ItemCellSwapsThePictureThenClosesAndReportsTheCell) {
    ChooserRig rig;
    rig.chooser->reloadData(rig.items(7));
    // Hidden beforehand to show that choosing an item also makes its target visible again.
    rig.target()->setVisible(false);
    rig.choose(4);
    EXPECT_TRUE(rig.target()->isVisible());
    // Cell 4 is item 3, because the clear cell takes tag 1; the report below still carries the 4.
    EXPECT_EQ(texturePath(rig.target()->getSprite()), "items/3.png");
    // (25, 25) is the middle of the 50 by 50 start picture.
    EXPECT_EQ(rig.target()->getSprite()->getPosition(), (Vec2{25, 25})) << "the new picture takes the old one's place";
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"close", "click 77 4"}));
    EXPECT_EQ(rig.h.effectsPlayed(), (std::vector<std::string>{PopItemsLayer::kClickSound}))
        << "cells made after the bench build carry no bench click";
}

struct ClearCase {
    const char* name;
    // Counts from one, and is used only from 1 to the item count. With five items, 5 still puts
    // items/5.png back, while 0 and 6 hide the target and leave its old picture on it.
    int defaultIndex;
    bool shown;
    std::string picture;
};

class PopItemsClearCell : public ::testing::TestWithParam<ClearCase> {};

TEST_P(PopItemsClearCell, PutsTheDefaultBackOrHidesTheTargetAndReportsAClear) {
    const ClearCase& c = GetParam();
    ChooserRig rig;
    rig.chooser->reloadData(rig.items(5, c.defaultIndex));
    rig.choose(1);
    EXPECT_EQ(rig.target()->isVisible(), c.shown);
    EXPECT_EQ(texturePath(rig.target()->getSprite()), c.picture);
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"close", "clear 77"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, PopItemsClearCell,
                         ::testing::Values(ClearCase{"DefaultInRange", 2, true, "items/2.png"},
                                           ClearCase{"DefaultIsTheLast", 5, true, "items/5.png"},
                                           ClearCase{"NoDefault", 0, false, "start.png"},
                                           ClearCase{"DefaultBeyondTheItems", 6, false, "start.png"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PopItemsLayer, ScratchTargetGetsANewPictureButKeepsItsCanvas) {
    ChooserRig rig;
    auto scratch = game::ScratchLayer::create();
    scratch->scratchOut = true;
    scratch->scratchSprite = Sprite::create("start.png");
    scratch->setupScratch();
    scratch->reset();
    rig.model->addChild(scratch, 0, 88);
    // Taken before the choice: an equal value afterwards shows that only the sprite was exchanged
    // and the canvas was not reset.
    const float before = scratch->getPercentageTransparent();

    rig.chooser->reloadData(rig.items(3, 0, true, 88));
    rig.choose(3);
    EXPECT_EQ(texturePath(scratch->scratchSprite.get()), "items/2.png");
    EXPECT_EQ(scratch->getPercentageTransparent(), before) << "nothing repainted";
    EXPECT_TRUE(scratch->isVisible());
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"close", "click 88 3"}));
}

TEST(PopItemsLayer, CloseButtonClosesThenClicks) {
    ChooserRig rig;
    rig.chooser->reloadData(rig.items(2));
    std::vector<std::string> seen;
    // Notes how many effects had played at the moment of closing. Zero here and one at the end
    // prove that the close handler runs before the click sound.
    rig.chooser->closeHandler = [&](PopItemsLayer*) { seen.push_back("close, sounds so far: " + std::to_string(rig.h.effectsPlayed().size())); };
    rig.h.tap(centreOf(rig.chooser->getCloseButton()));
    rig.h.advance(0.3f);
    EXPECT_EQ(seen, (std::vector<std::string>{"close, sounds so far: 0"}));
    EXPECT_EQ(rig.h.effectsPlayed(), (std::vector<std::string>{PopItemsLayer::kClickSound}));
}

TEST(PopItemsLayer, ASecondReloadReplacesTheWholeGrid) {
    ChooserRig rig;
    rig.chooser->reloadData(rig.items(24));
    // Holds on to the cell, so that its missing parent can still be checked after the reload has
    // removed it.
    Ptr<Node> oldCell(rig.cell(20));
    // Must be worked out before the reload, while the cell still has the parents that place it in
    // the world.
    const Vec2 oldAt = centreOf(oldCell.get());
    rig.chooser->reloadData(rig.items(2, 0, false, kTarget));
    EXPECT_EQ(rig.container()->getChildren().size(), 4u) << "close button, clear cell and two items";
    EXPECT_EQ(oldCell->getParent(), nullptr);
    EXPECT_EQ(rig.container()->getTouchResponders().size(), 4u);
    // Cell 20 stood in the fourth column, and the new grid fills only three, so no new cell lies
    // in that column to answer instead.
    rig.h.tap(oldAt);
    rig.h.advance(0.3f);
    EXPECT_TRUE(rig.calls.empty()) << "no cell of the first grid answers";
}

TEST(PopItemsLayer, MissingTargetIsLoggedAndTheChoiceStillReported) {
    ChooserRig rig;
    rig.chooser->reloadData(rig.items(2, 0, false, 999));
    // Logged by the reload itself, before any cell is tapped.
    EXPECT_TRUE(rig.h.logged("no target tagged 999"));
    rig.choose(2);
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"close", "click 999 2"}));
}

}  // namespace
