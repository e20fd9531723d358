/*
 * Pins down the globals that the rest of the game reads: the canvas geometry worked out from
 * device, frame and design size, the value pickers keyed by device class or character, error
 * reporting, formatted logging and a node's rectangle. Building a harness with a device setup
 * fills those globals, and the tests then read them directly. Two parameterized suites run one
 * check over tables of devices, while the remaining tests stand alone. Because the state is
 * global, a test that needs it empty has to reset it first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Error.h"
#include "tests/support/Harness.h"

namespace {

using G::DeviceClass;
using G::Target;
using test::DeviceSetup;
using test::Harness;

struct CanvasCase {
    const char* name;
    DeviceSetup setup;
    engine::Vec2 origin;
    engine::Size size;
    engine::Vec2 center;
    float scale;
    const char* device;
};

// GoogleTest finds this overload through the namespace of the type and prints the case name in
// failures instead of the raw bytes of the struct.
void PrintTo(const CanvasCase& c, std::ostream* os) { *os << c.name; }

class CanvasFormulas : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(CanvasFormulas, FollowTheVisibleAreaAndFrame) {
    const auto& c = GetParam();
    Harness h(c.setup);
    // The canvas values are optional, so the test stops here rather than dereference an empty one.
    ASSERT_TRUE(G::canvasSize);
    EXPECT_NEAR(G::canvasOrigin->x, c.origin.x, 0.01);
    EXPECT_NEAR(G::canvasOrigin->y, c.origin.y, 0.01);
    EXPECT_NEAR(G::canvasSize->width, c.size.width, 0.01);
    EXPECT_NEAR(G::canvasSize->height, c.size.height, 0.01);
    EXPECT_NEAR(G::canvasCenter->x, c.center.x, 0.01);
    EXPECT_NEAR(G::canvasCenter->y, c.center.y, 0.01);
    EXPECT_NEAR(*G::canvasScaleFactor, c.scale, 0.0001);
    EXPECT_STREQ(G::deviceName(), c.device);
}

// The expected numbers follow from the frame. For 1080x1920 with a 640 wide design the factor is
// 640 / 1080 = 0.5926, so the visible height is 1920 * 0.5926 = 1137.78; the 1136 canvas is
// centred in it, giving origin y (1137.78 - 1136) / 2 = 0.89 and centre y 568.89. For 1280x1920
// the visible height is only 960, so the canvas shrinks to 960 and the origin stays at 0. The
// Android rows expect "iphone4" although their class is TallPhone.
INSTANTIATE_TEST_SUITE_P(
    Devices, CanvasFormulas,
    ::testing::Values(
        CanvasCase{"TallPhoneDesktop", {DeviceClass::TallPhone}, {0, 0}, {640, 1136}, {320, 568}, 1, "iphone5"},
        CanvasCase{"TabletDesktop", {DeviceClass::Tablet}, {0, 0}, {768, 1024}, {384, 512}, 0.5f, "ipad"},
        CanvasCase{"SmallPhoneDesktop", {DeviceClass::SmallPhone}, {0, 0}, {640, 960}, {320, 480}, 1, "iphone4"},
        CanvasCase{"Android1080x1920",
                   {DeviceClass::TallPhone, false, Target::Android, {1080, 1920}, {640, 1136}},
                   {0, 0.89f}, {640, 1136}, {320, 568.89f}, 0.5926f, "iphone4"},
        CanvasCase{"IPhone750x1334",
                   {DeviceClass::SmallPhone, false, Target::IPhone, {750, 1334}, {640, 960}},
                   {0, 89.17f}, {640, 960}, {320, 569.17f}, 0.8533f, "iphone4"},
        CanvasCase{"Android1280x1920",
                   {DeviceClass::TallPhone, false, Target::Android, {1280, 1920}, {640, 1136}},
                   {0, 0}, {640, 960}, {320, 480}, 0.5f, "iphone4"},
        CanvasCase{"TallPhoneLandscape", {DeviceClass::TallPhone, true}, {0, 0}, {1136, 640}, {568, 320}, 1, "iphone5"},
        CanvasCase{"Desktop1024x768IsASmallPhone",
                   {DeviceClass::SmallPhone, true, Target::DesktopPlayer, {1024, 768}, {1024, 768}},
                   {0, 0}, {1024, 768}, {512, 384}, 1, "iphone4"},
        CanvasCase{"IPhoneTall", {DeviceClass::TallPhone, false, Target::IPhone, {640, 1136}, {640, 1136}},
                   {0, 0}, {640, 1136}, {320, 568}, 1, "iphone5"},
        CanvasCase{"IPhoneTallLandscape", {DeviceClass::TallPhone, true, Target::IPhone, {1136, 640}, {1136, 640}},
                   {0, 0}, {1136, 640}, {568, 320}, 1, "iphone5"},
        CanvasCase{"SmallPhoneLandscape", {DeviceClass::SmallPhone, true}, {0, 0}, {960, 640}, {480, 320}, 1, "iphone4"},
        CanvasCase{"IPad", {DeviceClass::Tablet, false, Target::IPad, {1536, 2048}, {768, 1024}},
                   {0, 0}, {768, 1024}, {384, 512}, 0.5f, "ipad"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PickerCase {
    const char* name;
    DeviceSetup setup;
    int triple;  // iOSValue(1, 2, 3)
    int pair;    // iOSValue2(1, 2)
};

void PrintTo(const PickerCase& c, std::ostream* os) { *os << c.name; }

class ValuePickers : public ::testing::TestWithParam<PickerCase> {};

TEST_P(ValuePickers, AnswerForTheDeviceClassWithTheAndroidRule) {
    const auto& c = GetParam();
    Harness h(c.setup);
    EXPECT_EQ(G::iOSValue(1, 2, 3), c.triple);
    EXPECT_EQ(G::iOSValue2(1, 2), c.pair);
    // Turns the expected position into a letter, so 2 gives 'a' + 2 - 1 = 'b'. Both sides become
    // std::string to compare text, not pointers.
    EXPECT_EQ(std::string(G::iOSValue<const char*>("a", "b", "c")), std::string(1, static_cast<char>('a' + c.triple - 1)));
}

// Both Android rows expect the second of three values and the first of two, even with a tablet
// class and frame, while a desktop tablet gets the last value in both pickers.
INSTANTIATE_TEST_SUITE_P(
    Devices, ValuePickers,
    ::testing::Values(PickerCase{"SmallPhone", {DeviceClass::SmallPhone}, 1, 1},
                      PickerCase{"TallPhone", {DeviceClass::TallPhone}, 2, 1},
                      PickerCase{"Tablet", {DeviceClass::Tablet}, 3, 2},
                      PickerCase{"TabletLandscape", {DeviceClass::Tablet, true}, 3, 2},
                      PickerCase{"AndroidTabletSizedFrame",
                                 {DeviceClass::Tablet, false, Target::Android, {1536, 2048}, {768, 1024}}, 2, 1},
                      PickerCase{"AndroidPhone", {DeviceClass::TallPhone, false, Target::Android, {1080, 1920}, {640, 1136}}, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Globals, CharacterValuePicksByIdAndFallsBackToTheFirst) {
    Harness h;
    // Ids 1 to 6 choose by position; 0, 7 and -1 cover both sides of that range and must give the
    // first value, 10.
    const std::pair<int, int> cases[] = {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}, {6, 60}, {0, 10}, {7, 10}, {-1, 10}};
    for (auto [id, expected] : cases) {
        G::characterId = id;
        EXPECT_EQ(G::CharacterValue(10, 20, 30, 40, 50, 60), expected) << "id " << id;
    }
}

TEST(Globals, CanvasIsEmptyBeforeTheDesignResolution) {
    G::resetForTests();
    EXPECT_FALSE(G::canvasOrigin);
    EXPECT_FALSE(G::canvasSize);
    EXPECT_FALSE(G::canvasCenter);
    EXPECT_FALSE(G::canvasScaleFactor);
}

TEST(Globals, TrackbackWritesMessageAndTraceBetweenDashLinesVerbatim) {
    Harness h;
    // The percent signs show that the message is treated as text: used as a format string, %s and
    // %d would read arguments that were not passed.
    G::TRACKBACK("100% broken %s %d");
    const auto& l = h.logs();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], std::string(40, '-'));
    EXPECT_EQ(l[1], "SCRIPT ERROR: 100% broken %s %d\n");
    EXPECT_FALSE(l[2].empty());
    EXPECT_EQ(l[3], std::string(40, '-'));
}

TEST(Globals, ErrorsRaisedInEngineDeliveriesReachTrackbackWithTheRaisingStack) {
    Harness h;
    auto scene = engine::Scene::create();
    h.run(scene);
    // The throw happens inside a scheduled callback 0.1 s in, so the 0.2 s step has to reach it.
    // The error must end up in the log instead of escaping through the step into the test.
    scene->scheduleOnce([] { throw engine::ScriptError("the input parameter is not a table"); }, 0.1f);
    h.step(0.2f);
    EXPECT_TRUE(h.logged("SCRIPT ERROR: the input parameter is not a table"));
    ASSERT_GE(h.logs().size(), 4u);
    // The entry after the message holds the trace; "#0" marks its first frame.
    EXPECT_NE(h.logs()[2].find("#0"), std::string::npos) << h.logs()[2];
}

TEST(Globals, ApplogFormatsPrintfStyle) {
    Harness h;
    applog("loaded %d images, %d sounds and %d musics in %.2f seconds", 3, 2, 1, 0.5);
    applog("%.2f transparent of mask layer", 0.915);
    EXPECT_EQ(h.logs()[0], "loaded 3 images, 2 sounds and 1 musics in 0.50 seconds");
    EXPECT_EQ(h.logs()[1], "0.92 transparent of mask layer");
}

TEST(Globals, NodeRectIgnoresAnchorAndScale) {
    Harness h;
    auto n = engine::Node::create();
    n->setContentSize({100, 50});
    n->setPosition(200, 300);
    n->setAnchorPoint({0, 0});
    n->setScale(3);
    // The rectangle is centred on the position: x = 200 - 100 / 2 = 150 and y = 300 - 50 / 2 =
    // 275. With the anchor at {0, 0} and a scale of 3, using either would give other numbers.
    EXPECT_EQ(G::nodeRect(n.get()), (engine::Rect{150, 275, 100, 50}));
}

}  // namespace
