// What the painter makes of a look: solid brushes, see-through overlays, marked working points,
// buttons that show their role, map nodes open and locked, holes cut for eyes.
#include "tools/standins/StandInPainter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Canvas.h"

namespace {

using engine::Color4B;
using engine::standin::Manifest;
using engine::standin::PictureLook;

// Wraps one picture entry in a whole manifest and sends it through the real parser. A bad entry
// records a failure and gives a default look, so front() is not called on an empty list.
PictureLook lookOf(const std::string& entry) {
    Manifest m = Manifest::parse(R"({"pictures": [)" + entry + "]}");
    EXPECT_TRUE(m.errors().empty()) << (m.errors().empty() ? "" : m.errors().front());
    return m.pictures().empty() ? PictureLook{} : m.pictures().front().look;
}

// The straight colour at (x, y) counted from the bottom-left, as the game places things.
Color4B at(const engine::Texture& t, int x, int y) {
    // Rows are stored from the top, so y is turned round: in a picture 44 high, y = 3 is row 40.
    // Unpremultiplying makes see-through pixels comparable with the colours written in the
    // manifest. x and y must lie inside the picture.
    return engine::unpremultiply(t.pixels()[std::size_t(t.height() - 1 - y) * std::size_t(t.width()) + std::size_t(x)]);
}

// Uses a's pixel count for both, so the two pictures must have the same size.
int differingPixels(const engine::Texture& a, const engine::Texture& b) {
    int n = 0;
    for (int i = 0; i < a.width() * a.height(); ++i) n += a.pixels()[i] != b.pixels()[i];
    return n;
}

TEST(StandInPainterTest, ABrushIsASolidDisc) {
    // paint() is found through its PictureLook argument, which lives in engine::standin.
    auto t = paint(lookOf(R"({"path": "dot-small.png", "kind": "brush", "size": [44, 44], "colour": "#ffffff"})"), "dot-small.png");
    ASSERT_EQ(t->width(), 44);
    EXPECT_EQ(at(*t, 22, 22).a, 255);
    // This pixel is 19 away from the middle of the picture, so the disc has to reach that far. The
    // corner pixel (1, 1) is almost 30 away, outside the largest disc that fits in 44 by 44.
    EXPECT_EQ(at(*t, 22, 3).a, 255);
    EXPECT_EQ(at(*t, 1, 1).a, 0);
    EXPECT_EQ(at(*t, 43, 43).a, 0);
}

TEST(StandInPainterTest, AnOverlayIsSeeThroughAndGrainy) {
    auto t = paint(lookOf(R"({"path": "dirt.png", "kind": "overlay", "size": [200, 100], "colour": "#7a5230a8"})"), "dirt.png");
    EXPECT_EQ(at(*t, 1, 1).a, 0) << "outside its oval";
    int seeThrough = 0, grains = 0;
    // The box is 120 by 40 in the middle of the picture, 4800 pixels. A grain has red below 96,
    // while the overlay's own colour has 122.
    for (int y = 30; y < 70; ++y)
        for (int x = 40; x < 160; ++x) {
            const Color4B c = at(*t, x, y);
            seeThrough += c.a > 0 && c.a < 255;
            grains += c.r < 0x60;
        }
    EXPECT_GT(seeThrough, 2000) << "the face shows through";
    EXPECT_GT(grains, 50) << "darker grains on it";
}

TEST(StandInPainterTest, AToolMarksItsWorkingPointEvenOffItsEdge) {
    auto inside = paint(lookOf(R"({"path": "t.png", "kind": "tool", "size": [100, 300], "colour": "#d5dbdb",
                                   "role": "tooth clamp", "point": [50, 280]})"), "t.png");
    // Sampled 7 to the right of the point because the mark is a ring around it. Low green tells it
    // from the tool's own colour, whose green is 219.
    const Color4B mark = at(*inside, 50 + 7, 280);
    EXPECT_GT(mark.r, 180);
    EXPECT_LT(mark.g, 90) << "a red ring around the point";
    auto outside = paint(lookOf(R"({"path": "t.png", "kind": "tool", "size": [200, 130], "colour": "#76d7c4",
                                    "role": "toothbrush", "point": [-50, 120]})"), "t.png");
    // The tool's colour has red 118 and green 215, so its plain body cannot pass for the red mark.
    bool redAtLeftEdge = false;
    for (int y = 100; y < 130; ++y)
        for (int x = 0; x < 20; ++x) redAtLeftEdge |= at(*outside, x, y).r > 180 && at(*outside, x, y).g < 90;
    EXPECT_TRUE(redAtLeftEdge) << "a point left of the picture is marked at its left edge";
    // The ring stands back from the edge, with an arrow from it out of the picture: the edge is
    // not where the tool works.
    bool ringInside = false;
    for (int x = 23; x < 40; ++x) ringInside |= at(*outside, x, 120).r > 180 && at(*outside, x, 120).g < 90;
    EXPECT_TRUE(ringInside) << "the ring of a point off the picture stands inside it";
    const Color4B tip = at(*outside, 0, 120);
    EXPECT_TRUE(tip.r > 180 && tip.g < 90) << "an arrow reaches the edge towards the point";
}

TEST(StandInPainterTest, ButtonsShowTheirRoleAndNodesShowWhetherTheyAreOpen) {
    // Size, colour and role are the same for all four buttons, so the differences counted below
    // come from the glyph.
    auto button = [](const char* glyph) {
        return paint(lookOf(std::string(R"({"path": "b.png", "kind": "button", "size": [100, 100], "colour": "#f5b041",
                                            "role": "r", "glyph": ")") + glyph + R"("})"), "b.png");
    };
    auto next = button("next"), back = button("back"), done = button("done"), map = button("map");
    EXPECT_GT(differingPixels(*next, *back), 100);
    EXPECT_GT(differingPixels(*next, *done), 100);
    EXPECT_GT(differingPixels(*next, *map), 100);

    // `locked` is pasted as a bare true or false, since the parser passes over a value that is not
    // a JSON boolean.
    auto node = [](bool locked) {
        return paint(lookOf(std::string(R"({"path": "n.png", "kind": "node", "size": [112, 112], "colour": "#ec7063",
                                            "role": "Molli", "glyph": "1", "locked": )") + (locked ? "true" : "false") + "}"),
                     "n.png");
    };
    auto open = node(false), locked = node(true);
    // Open nodes are in colour, locked ones grey.
    auto saturation = [](const engine::Texture& t) {
        double sum = 0;
        for (int i = 0; i < t.width() * t.height(); ++i) {
            const Color4B c = engine::unpremultiply(t.pixels()[i]);
            sum += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
        }
        return sum / (t.width() * t.height());
    };
    // The 20 keeps the check strict when the locked node is fully grey: its mean is then 0, and
    // three times 0 would ask for almost nothing.
    EXPECT_GT(saturation(*open), 3 * saturation(*locked) + 20);
}

TEST(StandInPainterTest, FiguresAreDrawnFromTheirShapesWithHolesWhereEyesShowThrough) {
    // The cut is listed after the disc it goes through. The rect covers x 80 to 120 and y 40 to
    // 50, so (100, 45) is its middle.
    auto face = paint(lookOf(R"({"path": "f.png", "kind": "figure", "size": [200, 200], "shapes": [
        {"ellipse": [100, 100, 90, 90], "colour": "#f3cfb3"}, {"ellipse": [60, 120, 20, 12], "cut": true},
        {"rect": [80, 40, 40, 10], "colour": "#c0392b"}]})"), "f.png");
    EXPECT_EQ(at(*face, 100, 100).a, 255);
    EXPECT_EQ(at(*face, 60, 120).a, 0) << "the eye hole";
    EXPECT_EQ(at(*face, 100, 45).r, 0xc0);
    EXPECT_EQ(at(*face, 5, 5).a, 0);
}

TEST(StandInPainterTest, TheSameLookDrawsTheSamePixels) {
    const PictureLook look = lookOf(R"({"path": "c.png", "kind": "card", "size": [300, 200], "colour": "#fdebd0",
                                        "role": "Molli: her lips and teeth need cleaning"})");
    auto a = paint(look, "story/2.png"), b = paint(look, "story/2.png");
    EXPECT_EQ(differingPixels(*a, *b), 0);
    // The words are there: dark ink on the light card.
    int ink = 0;
    // The card's own red is 253, so a red below 100 in this box comes from the words.
    for (int y = 60; y < 140; ++y)
        for (int x = 20; x < 280; ++x) ink += at(*a, x, y).r < 100;
    EXPECT_GT(ink, 300);
}

TEST(StandInPainterTest, FramesOfASheetDifferSoTheAnimationIsSeen) {
    const PictureLook look = lookOf(R"({"path": "s.png", "kind": "tool", "size": [160, 70], "colour": "#fcf3cf",
                                        "role": "strip"})");
    // Frames count from 1, so these are the two ends of a series of four.
    auto first = paintFrame(look, "8-1.png", 1, 4), last = paintFrame(look, "8-4.png", 4, 4);
    EXPECT_GT(differingPixels(*first, *last), 50);
}

}  // namespace
