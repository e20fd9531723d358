// Each character's bench tables, built on every device class: page and item counts, tips,
// backgrounds, the menu and makeup buttons, a few tools per folder at their places, the
// click-sound wrap, and where the done and map buttons lead.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/benches/BenchRoutes.h"
#include "game/framework/SpriteLayer.h"
#include "game/loadings/TAVRIK/scene_loading.h"
#include "tests/game/BenchModules.h"
#include "tests/support/Harness.h"
#include "tests/support/Pictures.h"
#include "tests/support/RootScene.h"

using namespace engine;
using game::ButtonLayer;
using game::SpaBenchParts;
using game::ToolLayer;
using G::DeviceClass;
namespace BenchTables = game::BenchTables;
using namespace bench_test;

namespace {

// World coordinates, unlike cornerOf, which answers in the parent's space: the result goes
// straight to the harness as the point a finger touches.
Vec2 centreOf(const Node* n) {
    Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

// What the bench of one folder holds, from the character tables.
struct FolderCase {
    int folder;
    // Entry p describes page p + 1. A zero is a real page with nothing on it: folder 112's fifth
    // page must exist, yet hold no tool.
    std::vector<int> itemsPerPage;
    int tips;
    bool background;
    // One entry per makeup category, so the size is also the number of category buttons; true
    // means the category has a tool. The trues add up to ten over all folders, the number
    // EveryMakeupToolClicksWithTheBenchSound expects.
    std::vector<bool> categoryTools;
    // Folder 112 has no makeup tools, so its {0, 0} is only a filler that a passing run does not
    // read.
    Vec2 makeupToolPhone;  // centre; tablets all stand at x 590
    // btn_x, btn_y, btnOffset_y for small phone, tall phone, tablet
    std::array<Vec2, 3> column;
    std::array<float, 3> gap;
};

// Expected values written out by hand rather than read from the modules, so a changed table shows
// up as a failure. Being a function static, the list is built on first use and is ready whenever
// the suite's instantiation asks for it.
const std::vector<FolderCase>& folders() {
    static const std::vector<FolderCase> all{
        {108, {5, 4, 3}, 0, false, {true, true}, {490, 400}, {{{20, 506}, {19, 569}, {21, 620}}}, {66, 89, 100}},
        {111, {4, 4, 3, 4, 2}, 9, false, {true, false}, {490, 200}, {{{20, 506}, {19, 569}, {21, 620}}}, {66, 89, 100}},
        {112, {4, 4, 4, 3, 0, 5}, 11, true, {false, false, false}, {0, 0}, {{{6, 520}, {6, 680}, {6, 610}}}, {40, 60, 80}},
        {113, {4, 2, 4, 3, 2}, 13, true, {true, true}, {490, 200}, {{{6, 640}, {6, 760}, {6, 700}}}, {40, 60, 50}},
        {114, {3, 2, 2, 2, 3}, 10, true, {true, false}, {390, 200}, {{{6, 640}, {6, 760}, {6, 700}}}, {40, 60, 50}},
        {116, {4, 3, 3, 4}, 12, true, {true, true, true, true}, {390, 200}, {{{6, 640}, {6, 760}, {6, 700}}}, {40, 20, 50}},
    };
    return all;
}

class BenchTablesTest : public ::testing::Test {
protected:
    // Everything reset here outlives a single test. The routes matter most: one test wires lambdas
    // that capture its own locals by reference, and these would dangle once its body ends, while
    // UnwiredScenesAreLoggedAndTheSceneStays needs both scene routes empty.
    void TearDown() override {
        ButtonLayer::setClassDefaultTouchSound(std::nullopt);
        game::BenchRoutes::makeupScene = nullptr;
        game::BenchRoutes::makeupLists = nullptr;
        game::BenchRoutes::mapScene = nullptr;
        TextureCache::instance().removeAllTextures();
    }
};

struct DeviceFolder {
    DeviceClass device;
    FolderCase folder;
};

class BenchTablesByDevice : public BenchTablesTest, public ::testing::WithParamInterface<DeviceFolder> {};

TEST_P(BenchTablesByDevice, BuildsTheFoldersBenches) {
    const auto& [device, c] = GetParam();
    // The harness comes before initialize() because the expected places differ by device class, so
    // the class has to be set when the tables are built.
    test::Harness h(test::DeviceSetup{.device = device});
    // Used as an index into the three-element arrays below, which are ordered small phone, tall
    // phone, tablet; DeviceClass has to keep that order, counting from zero.
    const int d = static_cast<int>(device);
    const bool tablet = device == DeviceClass::Tablet;
    const Module& m = module(c.folder);
    m.initialize();
    // A different default is planted on purpose. The build has to put the bench click on its own
    // tools in spite of it, and afterwards leave the class default empty instead of restoring this
    // one.
    ButtonLayer::setClassDefaultTouchSound(std::string("sfx/common/menu-item-click.mp3"));
    auto [bench, menu] = m.createSpaBench();
    EXPECT_EQ(ButtonLayer::classDefaultTouchSound(), std::nullopt) << "cleared after the build";
    const std::string f = std::to_string(c.folder);

    // Pages and items per page; every tool clicks with the bench sound by default.
    for (std::size_t p = 0; p < c.itemsPerPage.size(); ++p) {
        const int page = static_cast<int>(p) + 1;
        ASSERT_NE(bench->getPage(page), nullptr) << page;
        for (int i = 1; i <= c.itemsPerPage[p]; ++i) {
            ToolLayer* t = bench->getTool(page, i);
            ASSERT_NE(t, nullptr) << page << "." << i;
            EXPECT_EQ(t->defaultTouchSound, std::optional<std::string>(BenchTables::kBenchClickSound));
        }
        // Asking for one item past the last makes the count exact rather than a minimum. For
        // folder 112's empty page the loop above does not run, and this line alone checks that
        // item 1 is absent.
        EXPECT_EQ(bench->getTool(page, c.itemsPerPage[p] + 1), nullptr) << page;
    }
    EXPECT_EQ(bench->getPage(static_cast<int>(c.itemsPerPage.size()) + 1), nullptr);
    EXPECT_TRUE(bench->getPage(1)->isVisible());

    // Tips, all at one spot.
    ASSERT_EQ(static_cast<int>(menu->tips.size()), c.tips);
    // Tip pictures are numbered from 1 while the vector counts from 0, so tips[0] must show 1.png.
    // With no tips the loop is skipped.
    for (int n = 1; n <= c.tips; ++n) {
        Node* tip = menu->tips[static_cast<std::size_t>(n - 1)].get();
        EXPECT_EQ(pathOf(tip), f + "/spa/tip/" + std::to_string(n) + ".png");
        EXPECT_EQ(tip->getPosition(), (Vec2{75, std::array{680.0f, 860.0f, 760.0f}[d]}));
        EXPECT_EQ(tip->getLocalZOrder(), 100);
    }

    // Background: phones and tablets have their own picture; two folders have none.
    auto* bg = bench->getChildByTag<game::SpriteLayer>(1);
    // The background layer is expected in every folder; where there is no picture, only its sprite
    // is null.
    ASSERT_NE(bg, nullptr);
    if (c.background) EXPECT_EQ(pathOf(bg->getSprite()), f + (tablet ? "/spa/tools/0-ipad.png" : "/spa/tools/0.png"));
    else EXPECT_EQ(bg->getSprite(), nullptr);

    // The menu: done stands where next does.
    const float right = std::array{530.0f, 530.0f, 660.0f}[d];
    const float top = std::array{750.0f, 930.0f, 830.0f}[d];
    const float mapY = std::array{640.0f, 820.0f, 720.0f}[d];
    struct Btn {
        int tag;
        Vec2 corner;
        const char* image;
    };
    // Tags 101 and 102 expect the same corner and the same picture, so only the tag tells these
    // two buttons apart.
    for (const Btn& b : {Btn{100, {5, top}, "menu/3.png"}, Btn{101, {right, top}, "menu/2.png"},
                         Btn{102, {right, top}, "menu/2.png"}, Btn{103, {right, mapY}, "menu/1.png"}}) {
        auto* button = menu->getChildByTag<ButtonLayer>(b.tag);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(cornerOf(button), b.corner) << b.tag;
        EXPECT_EQ(pathOf(button->normalSprite()), b.image);
        EXPECT_EQ(button->defaultTouchSound, std::optional<std::string>(BenchTables::kBenchClickSound));
    }

    // The makeup bench: the column, the tools, the three buttons.
    auto [dress, popup] = m.createMakeupBench();
    EXPECT_EQ(ButtonLayer::classDefaultTouchSound(), std::nullopt);
    game::Layer* page = dress->getPageLayer(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(dress->getPageLayer(2), nullptr) << "one makeup page for every character";
    const Vec2 column = c.column[static_cast<std::size_t>(d)];
    for (std::size_t k = 0; k < c.categoryTools.size(); ++k) {
        const int index = static_cast<int>(k) + 1;
        // Category buttons are looked up on the page, with tags from 1001 up. The three menu
        // buttons further down use 1001 to 1003 as well, but on the bench itself, so the parent
        // searched decides which button is found.
        auto* button = page->getChildByTag<ButtonLayer>(1000 + index);
        ASSERT_NE(button, nullptr) << index;
        const Size s = button->getContentSize();
        EXPECT_FLOAT_EQ(button->getPositionX(), column.x + s.width / 2);
        // The column's x is a left edge, so half the width is added above, but its y is already
        // the centre of the first button. With y 640, gap 40 and buttons 100 high, the centres
        // would run 640, 500, 360, 220.
        EXPECT_FLOAT_EQ(button->getPositionY(), column.y - static_cast<float>(k) * (s.height + c.gap[static_cast<std::size_t>(d)]));
        ToolLayer* tool = dress->getTool(1, index);
        // Checks both ways: a missing tool fails where one is expected, and an extra tool fails
        // where there should be none.
        EXPECT_EQ(tool != nullptr, c.categoryTools[k]) << index;
        if (!tool) continue;
        // Tablets replace only the x: folder 114's {390, 200} becomes {590, 200}.
        EXPECT_EQ(tool->getPosition(), (tablet ? Vec2{590, c.makeupToolPhone.y} : c.makeupToolPhone));
        EXPECT_EQ(tool->getLocalZOrder(), 2);
        EXPECT_EQ(tool->getTouchDispatcher(), page);
        EXPECT_EQ(tool->defaultTouchSound, std::optional<std::string>(BenchTables::kBenchClickSound));
        // The tool has no sound of its own, which leaves the default click checked above as the
        // one to be heard.
        EXPECT_EQ(tool->touchSound, std::nullopt);
        EXPECT_EQ(tool->scaleOnPickUp, 1.0f);
        EXPECT_EQ(tool->rotateOnPickUp, 0.0f);
    }
    EXPECT_EQ(page->getChildByTag(1000 + static_cast<int>(c.categoryTools.size()) + 1), nullptr);
    for (const Btn& b : {Btn{1001, {right, top}, "menu/2.png"}, Btn{1002, {5, top}, "menu/4.png"},
                         Btn{1003, {right, mapY}, "menu/1.png"}}) {
        auto* button = dress->getChildByTag<ButtonLayer>(b.tag);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(cornerOf(button), b.corner) << b.tag;
        EXPECT_EQ(pathOf(button->normalSprite()), b.image);
    }
}

// Three device classes times six folders gives eighteen cases, each carrying its own copy of the
// folder's expectations.
std::vector<DeviceFolder> allDeviceFolders() {
    std::vector<DeviceFolder> out;
    for (DeviceClass d : {DeviceClass::SmallPhone, DeviceClass::TallPhone, DeviceClass::Tablet})
        for (const FolderCase& f : folders()) out.push_back({d, f});
    return out;
}

// Names such as Tablet_108 pair device and folder, which keeps them unique, as GoogleTest
// requires, and lets one case be picked by a filter.
INSTANTIATE_TEST_SUITE_P(Folders, BenchTablesByDevice, ::testing::ValuesIn(allDeviceFolders()), [](const auto& info) {
    return std::string(deviceLabel(info.param.device)) + "_" + std::to_string(info.param.folder.folder);
});

// A few spa tools per folder, at their places on each device class.
struct Spot {
    // Page and index count from 1, as getTool does; reading the raw tables takes one off each.
    int folder, page, index;
    const char* image;
    // Corners may be negative: folder 114's tool 4.1 starts 700 points below its parent's origin.
    std::array<Vec2, 3> corner;  // small phone, tall phone, tablet
    // The tool's own sound; nullopt says nothing about the default click, which is a separate
    // field.
    std::optional<std::string> sound;
    int z;
    // Whether the tool has a touch dispatcher at all. This is independent of pickUp: folder 116's
    // tool 4.2 answers a touch but cannot be lifted.
    bool touch;
    bool pickUp;
    // Tip number from 1, with 0 for none. It may exceed the number of pictures: folder 114's tool
    // 5.3 names tip 12 although the folder has ten.
    int tip;
};

const std::vector<Spot>& spots() {
    static const std::vector<Spot> all{
        {108, 1, 2, "108/spa/tools/3d.png", {{{3, 2}, {3, 2}, {7, -1}}}, BenchTables::kScrubSound, 10, true, true, 0},
        {108, 3, 3, "108/spa/tools/11a.png", {{{453, 5}, {453, 5}, {588, 1}}}, BenchTables::kPimpleSound, 1, true, true, 0},
        {111, 4, 4, "111/spa/tools/7c.png", {{{420, -10}, {420, -10}, {500, -10}}}, BenchTables::kScrubSound, 1, true, true, 2},
        {111, 4, 3, "111/spa/tools/7a.png", {{{400, -10}, {400, -10}, {500, -10}}}, std::nullopt, 1, false, false, 0},
        {112, 6, 5, "112/spa/tools/17a.png", {{{490, 40}, {490, 40}, {580, 40}}}, BenchTables::kScrubSound, 1, true, true, 9},
        {112, 4, 2, "112/spa/tools/16a.png", {{{530, 140}, {530, 210}, {658, 180}}}, BenchTables::kScrubSound, 1, true, true, 11},
        {113, 1, 1, "113/spa/tools/3a.png", {{{17, 28}, {17, 28}, {60, 20}}}, std::nullopt, 1, false, false, 0},
        {113, 1, 2, "113/spa/tools/3b.png", {{{17, 28}, {17, 28}, {60, 20}}}, std::nullopt, 1, true, true, 10},
        {113, 3, 2, "113/spa/tools/16a.png", {{{530, 50}, {530, 110}, {658, 70}}}, BenchTables::kScrubSound, 1, true, true, 13},
        {114, 4, 1, "114/spa/tools/107-1.png", {{{120, -700}, {120, -700}, {140, -700}}}, std::nullopt, 1, true, true, 5},
        {114, 5, 3, "114/spa/tools/111-1.png", {{{480, -30}, {480, -30}, {580, -30}}}, BenchTables::kScrubSound, 1, true, true, 12},
        {116, 1, 1, "116/spa/tools/1a.png", {{{30, 10}, {30, 10}, {60, 10}}}, std::nullopt, 1, false, false, 0},
        {116, 2, 2, "116/spa/tools/5a.png", {{{180, 20}, {180, 20}, {220, 20}}}, BenchTables::kScrubSound, 1, true, true, 5},
        {116, 4, 2, "116/spa/tools/11a.png", {{{220, 10}, {220, 10}, {280, 10}}}, BenchTables::kScrubSound, 1, true, false, 0},
    };
    return all;
}

TEST_F(BenchTablesTest, SpotChecksOfSpaToolsOnEveryDeviceClass) {
    for (DeviceClass device : {DeviceClass::SmallPhone, DeviceClass::TallPhone, DeviceClass::Tablet}) {
        test::Harness h(test::DeviceSetup{.device = device});
        for (const Spot& s : spots()) {
            SCOPED_TRACE(std::string(deviceLabel(device)) + " " + std::to_string(s.folder) + " " + std::to_string(s.page) +
                         "." + std::to_string(s.index));
            const Module& m = module(s.folder);
            // Run again for each device, since the tables built for the previous class would give
            // the wrong corners.
            m.initialize();
            auto parts = m.createSpaBench();
            ToolLayer* t = parts.bench->getTool(s.page, s.index);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(pathOf(t->normalSprite()), s.image);
            EXPECT_EQ(cornerOf(t), s.corner[static_cast<std::size_t>(device)]);
            EXPECT_EQ(t->touchSound, s.sound);
            EXPECT_EQ(t->getLocalZOrder(), s.z);
            EXPECT_EQ(t->getTouchDispatcher() != nullptr, s.touch);
            EXPECT_EQ(t->canPickUp, s.pickUp);
            EXPECT_EQ(m.tables().spaBench[static_cast<std::size_t>(s.page - 1)][static_cast<std::size_t>(s.index - 1)].tip, s.tip);
        }
        // Zero-based, so this is page 2, item 2, the same tool as the 116 entry with tip 5. It
        // relies on the loop above having initialised folder 116 for this device.
        EXPECT_EQ(module(116).tables().spaBench[1][1].toolOptions.rotateOnPickUp, std::optional<float>(90));
    }
}

// As a spa scene would: the bench at the canvas origin and the menu over it.
struct StagedBench {
    explicit StagedBench(test::Harness& h, const Module& m) : root(test::runRootScene(h)) {
        m.initialize();
        parts = m.createSpaBench();
        root->addChild(parts.bench, 2);
        parts.bench->touchThroughTransparent = true;
        parts.bench->setTouchPriority(5);
        root->addToTouchResponders(parts.bench.get());
        root->addChild(parts.menu, 3);
        parts.menu->touchThroughTransparent = true;
        parts.menu->setTouchPriority(6);
        root->addToTouchResponders(parts.menu.get());
        parts.bench->switchHandle = [](game::SpaBench*, int) {};
    }
    // Moves page - 1 steps forward from wherever the bench stands, so it reaches the named page
    // only on a freshly staged bench. The pause lets the turn finish before anything is touched.
    void turnTo(test::Harness& h, int page) {
        for (int i = 1; i < page; ++i) parts.menu->nextCall();
        h.advance(0.5f);
    }
    // A tip scaled down to zero counts as hidden even if its node is still visible.
    bool anyTipShown() const {
        for (auto& t : parts.menu->tips)
            if (t->isVisible() && t->getScale() > 0) return true;
        return false;
    }
    Ptr<game::Layer> root;
    SpaBenchParts parts;
};

TEST_F(BenchTablesTest, ToolsBeyondTheTipPicturesOrWithoutATipShowNone) {
    test::Harness h;
    struct Probe {
        int folder, page, index;
        bool tip;
    };
    // Folder 114's 5.3 covers a tip number beyond the ten pictures, and folder 108 covers a menu
    // with no pictures at all; 114's 1.1 is the control that must show one.
    for (const Probe& p : {Probe{114, 1, 1, true}, Probe{114, 3, 2, false}, Probe{114, 5, 3, false},
                           Probe{108, 1, 2, false}, Probe{108, 3, 1, false}}) {
        SCOPED_TRACE(std::to_string(p.folder) + " " + std::to_string(p.page) + "." + std::to_string(p.index));
        // Staged anew for every probe, because turnTo counts from the first page.
        StagedBench staged(h, module(p.folder));
        staged.turnTo(h, p.page);
        const Vec2 at = centreOf(staged.parts.bench->getTool(p.page, p.index));
        h.down(at);
        h.advance(0.5f);
        EXPECT_EQ(staged.anyTipShown(), p.tip);
        h.up(at);
        h.advance(0.6f);
        EXPECT_FALSE(staged.anyTipShown());
    }

    // Folder 108 has no tip pictures: nothing to show, for any index.
    StagedBench plain(h, module(108));
    EXPECT_TRUE(plain.parts.menu->tips.empty());
    // Called directly, without a touch. Against an empty list both 1 and 10 are out of range, and
    // neither call may fail or show anything.
    game::config_bench108::toolTipAnimate(true, 1);
    game::config_bench108::toolTipAnimate(true, 10);
    EXPECT_FALSE(plain.anyTipShown());
}

TEST_F(BenchTablesTest, TouchableFixedPictureSoundsButStaysAndSceneryIsSilent) {
    test::Harness h;
    StagedBench staged(h, module(116));
    // The soap dish under the soap is scenery: no responder at all.
    EXPECT_EQ(staged.parts.bench->getTool(1, 1)->getTouchDispatcher(), nullptr);

    staged.turnTo(h, 4);
    // With the plaster lifted off it, the plaster box answers a touch itself.
    staged.parts.bench->getTool(4, 3)->setVisible(false);
    ToolLayer* box = staged.parts.bench->getTool(4, 2);
    const Vec2 corner = cornerOf(box);
    const Vec2 from = centreOf(box);
    h.drag(from, from + Vec2{90, 130}, 0.2f);
    h.advance(0.3f);
    // Comparing the whole list demands exactly one sound, and that the box's own sound is heard in
    // place of the default click.
    EXPECT_EQ(h.effectsPlayed(), (std::vector<std::string>{BenchTables::kScrubSound}));
    EXPECT_EQ(cornerOf(box), corner) << "it cannot be picked up";
}

TEST_F(BenchTablesTest, EveryMakeupToolClicksWithTheBenchSound) {
    test::Harness h;
    auto root = test::runRootScene(h);
    for (const Module& m : modules()) {
        m.initialize();
        auto [bench, popup] = m.createMakeupBench();
        popup->setVisible(false);
        root->addChild(bench);
        root->addToTouchResponders(bench.get());
        // Four is the largest number of categories in any folder; where a category is absent or
        // has no tool, getTool gives null and is skipped.
        for (int k = 1; k <= 4; ++k) {
            ToolLayer* tool = bench->getTool(1, k);
            if (!tool) continue;
            // Tools of one folder share a spot, as folder 116's four do, so each is shown only for
            // its own tap and hidden again; otherwise one could take the tap meant for another.
            tool->setVisible(true);
            h.tap(centreOf(tool));
            h.advance(0.5f);
            tool->setVisible(false);
        }
        // The bench leaves both the responders and the scene before the next folder's arrives, so
        // that later taps cannot reach it and add extra clicks.
        root->removeFromTouchResponders(bench.get());
        root->removeChild(bench.get());
    }
    const auto played = h.effectsPlayed();
    // By folder, in order: 2 + 1 + 0 + 2 + 1 + 4.
    EXPECT_EQ(played.size(), 10u) << "one for each of the ten makeup tools";
    for (const auto& p : played) EXPECT_EQ(p, BenchTables::kBenchClickSound);
}

TEST_F(BenchTablesTest, DoneLeadsThroughTheLoadingSceneToTheFoldersMakeupAndMapToTheMap) {
    test::Harness h;
    std::vector<int> built;
    auto makeup = Scene::create();
    // Records which folder was asked for, since the same scene object is returned for all of them
    // and could not tell the folders apart.
    game::BenchRoutes::makeupScene = [&](int folder) {
        built.push_back(folder);
        return makeup;
    };
    game::BenchRoutes::makeupLists = [](int folder) {
        return game::BenchRoutes::PreloadLists{.images = std::vector<std::string>{"preload/one.png"},
                                               .sounds = std::vector<std::string>{},
                                               .musics = std::vector<std::string>{"makeup" + std::to_string(folder) + ".mp3"}};
    };
    auto map = Scene::create();
    game::BenchRoutes::mapScene = [&] { return map; };

    for (const Module& m : modules()) {
        SCOPED_TRACE(m.folder);
        test::runRootScene(h);
        m.initialize();
        // Cleared before each trip, so that a matching log line can only come from the callback
        // that follows and not from an earlier load.
        h.clearLogs();
        m.tables().spaBenchConfig.doneCallBack();
        // A step of zero time lets the scene change take effect while the loading scene is still
        // running; the three seconds after it let the loading finish.
        h.step(0);
        EXPECT_EQ(Director::instance().getRunningScene()->getName(), game::scene_loadingTAVRIK::kSceneName);
        h.advance(3.0f);
        EXPECT_EQ(Director::instance().getRunningScene(), makeup.get());
        EXPECT_EQ(built.back(), m.folder);
        EXPECT_TRUE(h.logged("0 sounds and 1 musics")) << "the makeup lists were preloaded";

        h.clearLogs();
        m.tables().spaBenchConfig.mapCallBack();
        h.step(0);
        EXPECT_EQ(Director::instance().getRunningScene()->getName(), game::scene_loadingTAVRIK::kSceneName);
        h.advance(3.0f);
        EXPECT_EQ(Director::instance().getRunningScene(), map.get());
        // All three counts are zero although makeupLists is still wired, which shows that the map
        // route does not use those lists.
        EXPECT_TRUE(h.logged("loaded 0 images, 0 sounds and 0 musics")) << "nothing preloaded on the way to the map";
    }
}

TEST_F(BenchTablesTest, UnwiredScenesAreLoggedAndTheSceneStays) {
    test::Harness h;
    test::runRootScene(h);
    // Kept for comparison: with no route wired, both callbacks must only log, and a second later
    // this same scene must still be running.
    Scene* running = Director::instance().getRunningScene();
    game::config_bench113::initialize();
    game::config_bench113::tables().spaBenchConfig.doneCallBack();
    game::config_bench113::tables().spaBenchConfig.mapCallBack();
    h.advance(1.0f);
    EXPECT_EQ(Director::instance().getRunningScene(), running);
    EXPECT_TRUE(h.logged("no makeup scene is wired for folder 113"));
    EXPECT_TRUE(h.logged("no map scene is wired"));
}

}  // namespace
