/*
 * Creates labels with real fonts and inspects the lines, the content size and the texture they end
 * up with, then the pixels of a drawn scene. Exact glyph shapes are not compared; the tests
 * measure the box of covered texels and allow for rounding. The Director and the font directory
 * are shared by the whole process, so the fixture resets the one and the missing-font test puts
 * back the other.
 */
#include "engine/render/Label.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include "tests/support/Drawn.h"

using namespace engine;

namespace {

using test::drawn;

// The box of texels with any coverage: {left, top, right, bottom} (right/bottom exclusive),
// all -1 when the texture is empty.
struct Ink {
    int left = -1, top = -1, right = -1, bottom = -1;
};
// Scans rows from the top, so the first row with ink fixes top and the last one seen fixes bottom,
// while left and right have to be compared on every row. Alpha is the high byte of a texel. A
// single covered texel at (3, 5) gives {3, 5, 4, 6}.
Ink inkOf(const Texture* t) {
    Ink ink;
    if (!t) return ink;
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x)
            if (t->pixels()[y * t->width() + x] >> 24) {
                if (ink.left < 0 || x < ink.left) ink.left = x;
                if (ink.top < 0) ink.top = y;
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = y + 1;
            }
    return ink;
}

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setConsoleEnabled(false);
        // The sink captures this fixture, so TearDown has to remove it before the object goes
        // away.
        sink_ = log::addSink([this](const std::string& l) { logs.push_back(l); });
        director.reset();
        director.setDesignResolutionSize(640, 960);
    }
    void TearDown() override {
        // Reset while the sink is still attached, so anything logged during the reset goes to logs
        // and not to a console that is already back on.
        director.reset();
        log::removeSink(sink_);
        log::setConsoleEnabled(true);
    }
    // Counts messages, not occurrences: a message that contains the part twice adds one.
    int countLogged(const std::string& part) const {
        int n = 0;
        for (auto& l : logs) n += l.find(part) != std::string::npos;
        return n;
    }

    Director& director = Director::instance();
    std::vector<std::string> logs;

private:
    int sink_ = 0;
};

TEST_F(LabelTest, FontNamesMapToInstalledFaces) {
    const std::string dir = Label::fontDirectory();
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"Marker Felt", dir + "DejaVuSans-Bold.ttf"},
        {"Helvetica", dir + "DejaVuSans.ttf"},
        {"Arial", dir + "DejaVuSans.ttf"},
        {"No Such Face", dir + "DejaVuSans.ttf"},
        {"", dir + "DejaVuSans.ttf"},
    };
    // Unknown and empty names fall back to the regular face instead of failing. The expected paths
    // are plain concatenations, so fontDirectory() has to end with a separator.
    for (auto& c : cases) EXPECT_EQ(Label::fontFileFor(c.name), c.file) << c.name;
    // A font file is taken as it is.
    std::string serif = dir + "DejaVuSerif.ttf";
    // The serif face may not be installed, and then this check is skipped.
    if (std::filesystem::exists(serif)) {
        EXPECT_EQ(Label::fontFileFor(serif), serif);
    }
}

TEST_F(LabelTest, TextRendersInkAndTheSizeFollowsTheText) {
    auto label = Label::create("Hi", "Helvetica", 32);
    ASSERT_NE(label->getTexture(), nullptr);
    Ink ink = inkOf(label->getTexture());
    EXPECT_GE(ink.left, 0);
    Size small = label->getContentSize();
    EXPECT_GT(small.width, 10);
    EXPECT_GE(small.height, 32);
    EXPECT_LT(small.height, 60);

    label->setString("Hello there, world");
    Size wide = label->getContentSize();
    EXPECT_GT(wide.width, small.width * 3);
    // The height comes from the font's line and not from the letters in it, so a longer text on
    // one line keeps it.
    EXPECT_EQ(wide.height, small.height);

    label->setString("Two\nlines");
    EXPECT_EQ(label->lines().size(), 2u);
    EXPECT_NEAR(label->getContentSize().height, 2 * small.height, 2);

    label->setString("");
    // Without text there is no texture at all, so callers of getTexture() must expect null.
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));

    // A bigger size makes bigger text; bold is wider than regular.
    auto big = Label::create("Hi", "Helvetica", 64);
    // Twice the font size should give about twice the height; 1.7 leaves room for rounding.
    EXPECT_GT(big->getContentSize().height, small.height * 1.7f);
    auto bold = Label::create("Hello there, world", "Marker Felt", 32);
    EXPECT_GT(bold->getContentSize().width, wide.width);
}

TEST_F(LabelTest, RendersOnlyWhenTextOrStyleChanges) {
    auto label = Label::create("Same", "Arial", 30);
    Texture* first = label->getTexture();
    label->setString("Same");
    label->setColor({255, 0, 0});
    // The same pointer means nothing was rendered again. Colour is left out of the texture and
    // applied when drawing, so changing it costs no new text rendering, unlike the font size
    // below.
    EXPECT_EQ(label->getTexture(), first);
    label->setFontSize(31);
    EXPECT_NE(label->getTexture(), first);
}

TEST_F(LabelTest, WrapsToTheBoxAndAligns) {
    const Size box(200, 150);
    auto label = Label::create("The quick brown fox jumps over the lazy dog", "Helvetica", 24, box);
    // With both dimensions given, the content size is the box itself, whatever room the text
    // takes.
    EXPECT_EQ(label->getContentSize(), box);
    EXPECT_GE(label->lines().size(), 3u);
    Ink ink = inkOf(label->getTexture());
    EXPECT_LE(ink.right, 200);

    // One unbroken word wider than the box is split rather than overflowing.
    auto word = Label::create(std::string(40, 'W'), "Helvetica", 24, {100, 0});
    EXPECT_GT(word->lines().size(), 3u);
    EXPECT_LE(inkOf(word->getTexture()).right, 100);
    // A height of 0 leaves the label free to grow with its lines. At size 24 each line takes about
    // 28 units, and the tolerance grows by 2 per line.
    EXPECT_NEAR(word->getContentSize().height, word->lines().size() * 28.0, word->lines().size() * 2.0);

    // A box drawn up as three lines of the size shows all three, closed up a little.
    auto three = Label::create("Princess Beauty Salon: a long app name", "Helvetica", 32, {300, 96});
    // At the spacing measured above, three lines of size 32 would need about 3 * 32 * 28 / 24 =
    // 112 units, more than the 96 of the box. Dropping the third line or letting it run out of the
    // box would both be wrong, which the two ink bounds check.
    ASSERT_EQ(three->lines().size(), 3u);
    Ink threeInk = inkOf(three->getTexture());
    EXPECT_GT(threeInk.bottom, 80);  // the third line's letters
    EXPECT_LE(threeInk.bottom, 96);

    struct Case {
        TextHAlignment h;
        TextVAlignment v;
    };
    // Filled in the order of the loop: 0 is left and top, 1 is centred, 2 is right and bottom. The
    // checks below index it that way.
    std::vector<Ink> inks;
    for (Case c : {Case{TextHAlignment::Left, TextVAlignment::Top}, Case{TextHAlignment::Center, TextVAlignment::Center},
                   Case{TextHAlignment::Right, TextVAlignment::Bottom}}) {
        auto l = Label::create("Hi", "Helvetica", 24, {300, 120}, c.h, c.v);
        inks.push_back(inkOf(l->getTexture()));
    }
    EXPECT_LT(inks[0].left, 10);
    EXPECT_NEAR((inks[1].left + inks[1].right) / 2.0, 150, 6);
    EXPECT_GT(inks[2].right, 290);
    EXPECT_LT(inks[0].top, 15);
    // Half of the 120 high box. The tolerance is wider than across because the ink of "Hi" need
    // not sit in the middle of its line.
    EXPECT_NEAR((inks[1].top + inks[1].bottom) / 2.0, 60, 10);
    EXPECT_GT(inks[2].bottom, 105);
}

TEST_F(LabelTest, DrawsTintedInItsBox) {
    auto scene = Scene::create();
    director.runWithScene(scene);
    auto label = Label::create("MMMM", "Helvetica", 40);
    label->setColor({0, 0, 255});
    label->setPosition(100, 100);
    scene->addChild(label);
    Canvas canvas = drawn(scene.get());
    Size s = label->getContentSize();
    int inked = 0, outside = 0, offColour = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 640; ++x) {
            Color4B c = canvas.colorAt(x, y);
            if (!c.a) continue;
            // The canvas counts rows downwards and the scene counts upwards, so 960 - y converts:
            // row 860 is scene height 100, the label's lower edge. The position is the box's lower
            // left corner here.
            bool in = x >= 100 && x <= 100 + s.width && 960 - y >= 100 && 960 - y <= 100 + s.height;
            (in ? inked : outside)++;
            // Premultiplied blue: all of the colour sits in the blue channel.
            if (c.r || c.g || c.b != c.a) ++offColour;
        }
    EXPECT_EQ(offColour, 0);
    // Without this, a label that drew nothing would pass the other two checks.
    EXPECT_GT(inked, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(LabelTest, MissingFontLogsOnceAndDrawsNothing) {
    const std::string saved = Label::fontDirectory();
    Label::setFontDirectory("/nonexistent-fonts");
    auto a = Label::create("Hello", "Helvetica", 20);
    auto b = Label::create("Again", "Helvetica", 20);
    b->setString("Changed");
    // Restored before the checks, as the directory is a static setting that would otherwise reach
    // later tests.
    Label::setFontDirectory(saved);
    EXPECT_EQ(a->getTexture(), nullptr);
    EXPECT_EQ(b->getTexture(), nullptr);
    // Three attempts to render, two creations and one change of text, must leave a single message.
    // It also shows the slash being added to a directory given without one.
    EXPECT_EQ(countLogged("cannot open font \"/nonexistent-fonts/DejaVuSans.ttf\""), 1);

    auto scene = Scene::create();
    director.runWithScene(scene);
    scene->addChild(a);
    // A label without a texture can still be part of a drawn scene; the pixel near the lower left
    // corner, where an unplaced label would sit, stays transparent.
    Canvas canvas = drawn(scene.get(), 64, 96);
    EXPECT_EQ(canvas.colorAt(5, 90).a, 0);
}

}  // namespace
