#include "engine/render/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/DecodeBudget.h"
#include "engine/render/ThreadPool.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteFaults.h"

using namespace engine;

namespace {

constexpr std::size_t kMiB = 1u << 20;

struct Hostile {
    const char* name;
    // A function rather than the bytes themselves, so each picture is built inside its own test
    // and not while the static table is set up. The lambdas in the table capture nothing, which
    // lets them convert to this pointer.
    std::string (*bytes)();
    // Size as the refusal must word it. Finding it in the reason shows that the header was
    // understood and that the size, not some other fault, led to the refusal.
    const char* claimed;
};

// A few kilobytes claiming 14 GB of texels, and a complete picture that would take 576 MB.
const Hostile kHostile[] = {
    {"header_60000", [] { return test::pngClaiming(60000, 60000); }, "60000 x 60000"},
    {"icon_12000", [] { return test::blankPng(12000, 12000, true); }, "12000 x 12000"},
};

class RefusedPicture : public ::testing::TestWithParam<Hostile> {};

}  // namespace

TEST_P(RefusedPicture, IsRefusedFromItsHeaderWithoutDecoding) {
    test::TempDir dir;
    const Hostile& h = GetParam();
    std::string file = dir.path() + h.name + ".png";
    test::writeFile(file, h.bytes());

    Ptr<Texture> texture;
    std::string why;
    // The lambda assigns to a texture declared outside it, so a decoded picture would still be
    // held when the peak is taken.
    auto growth = test::peakGrowth([&] { texture = image::decode(file, &why); });
    EXPECT_EQ(texture, nullptr);
    EXPECT_NE(why.find(h.claimed), std::string::npos) << why;
    ASSERT_TRUE(growth) << "the kernel gives no resettable peak";
    // Even the smaller picture needs 12000 * 12000 * 4 = 576,000,000 bytes, about 549 MiB, so
    // allocating its texels would far exceed this bound.
    EXPECT_LT(*growth, 16 * kMiB);

    // The same bytes from memory (as a description file embeds them) are refused alike.
    why.clear();
    image::Decoded d;
    growth = test::peakGrowth([&] { d = image::read(test::readFile(file)); });
    EXPECT_EQ(d.texture, nullptr);
    // Set for a refusal by size only; the truncated headers in OnlyPngJpegAndTiffAreRead must
    // leave it false.
    EXPECT_TRUE(d.tooLarge);
    EXPECT_NE(d.error.find(h.claimed), std::string::npos) << d.error;
    EXPECT_LT(*growth, 16 * kMiB);
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores, so new table entries must keep to those.
INSTANTIATE_TEST_SUITE_P(ImageCodecTest, RefusedPicture, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageCodecTest, TheLargestAllowedPictureStillDecodes) {
    test::TempDir dir;
    // Finds the largest power of two whose square is within the limit. With a limit of 16, side
    // goes 1, 2, 4 and stops because 8 * 8 is 64; then 4 x 4 is allowed and 4 x 5 = 20 is over.
    // The second picture exceeds the limit only while kMaxPixels is less than side * (side + 1),
    // so changing the limit may mean changing this search. The cast comes first to keep the whole
    // product in 64 bits.
    int side = 1;
    while (std::int64_t(side) * 2 * side * 2 <= image::kMaxPixels) side *= 2;
    test::writeFile(dir.path() + "edge.png", test::blankPng(side, side, true));
    test::writeFile(dir.path() + "over.png", test::blankPng(side, side + 1, true));
    std::string why;
    Ptr<Texture> edge = image::decode(dir.path() + "edge.png", &why);
    ASSERT_NE(edge, nullptr) << why;
    EXPECT_EQ(edge->width(), side);
    EXPECT_EQ(image::decode(dir.path() + "over.png"), nullptr);
}

// Decoding goes straight into the texture: no surface and converted copy beside it.
TEST(ImageCodecTest, DecodingCostsOneCopyOfThePicture) {
    test::TempDir dir;
    constexpr int kSide = 2048;
    constexpr std::size_t kTexels = std::size_t(kSide) * kSide * 4;
    const std::pair<const char*, std::string> files[] = {
        {"big.png", test::blankPng(kSide, kSide, false)},
        {"big.jpg", test::gradientJpeg(kSide, kSide)},
    };
    for (const auto& [name, bytes] : files) {
        test::writeFile(dir.path() + name, bytes);
        // Declared inside the loop so that one picture's texture is released before the next is
        // measured.
        Ptr<Texture> texture;
        auto growth = test::peakGrowth([&] { texture = image::decode(dir.path() + name); });
        ASSERT_NE(texture, nullptr) << name;
        ASSERT_TRUE(growth);
        // The texels take 2048 * 2048 * 4 bytes = 16 MiB, so the bound is 24 MiB. That leaves room
        // for the file and the decoder's working memory, but a second full copy would reach 32
        // MiB.
        EXPECT_LT(*growth, kTexels * 3 / 2) << name << " peaked at " << *growth / kMiB << " MiB";
    }
}

TEST(ImageCodecTest, CmykJpegsKeepTheirColours) {
    test::TempDir dir;
    for (Color3B colour : {Color3B{255, 0, 0}, Color3B{0, 0, 255}, Color3B{40, 200, 90}}) {
        test::writeFile(dir.path() + "cmyk.jpg", test::cmykJpeg(16, 16, colour));
        std::string why;
        Ptr<Texture> t = image::decode(dir.path() + "cmyk.jpg", &why);
        ASSERT_NE(t, nullptr) << why;
        // Row 8, column 8, the middle of the 16 x 16 picture. Texels are stored premultiplied,
        // hence the conversion before comparing; the tolerance of 4 allows for JPEG loss and the
        // CMYK conversion.
        Color4B got = unpremultiply(t->pixels()[8 * 16 + 8]);
        EXPECT_NEAR(got.r, colour.r, 4);
        EXPECT_NEAR(got.g, colour.g, 4);
        EXPECT_NEAR(got.b, colour.b, 4);
        EXPECT_EQ(got.a, 255);
    }
}

TEST(ImageCodecTest, AJpegCutShortShowsWhatArrivedAndSaysSo) {
    std::string whole = test::gradientJpeg(64, 64);
    // Sixty percent keeps the headers and the first rows but loses the end of the scan. Such a
    // picture still yields a texture, and the reason goes into damage.
    image::Decoded cut = image::read(whole.substr(0, whole.size() * 6 / 10));
    ASSERT_NE(cut.texture, nullptr) << cut.error;
    const Ptr<Texture>& t = cut.texture;
    EXPECT_EQ(t->width(), 64);
    EXPECT_NE(cut.damage.find("Premature end"), std::string::npos) << cut.damage;
    // The top rows arrived: their colour runs from dark to red along the row.
    Color4B left = unpremultiply(t->pixels()[2 * 64 + 1]), right = unpremultiply(t->pixels()[2 * 64 + 62]);
    EXPECT_GT(right.r, left.r + 150);

    image::Decoded intact = image::read(whole);
    ASSERT_NE(intact.texture, nullptr);
    EXPECT_EQ(intact.damage, "");
}

TEST(ImageCodecTest, OnlyPngJpegAndTiffAreRead) {
    image::Decoded gif = image::read("GIF89a\x01\x00\x01\x00");
    EXPECT_EQ(gif.texture, nullptr);
    EXPECT_NE(gif.error.find("not a PNG, JPEG or TIFF"), std::string::npos) << gif.error;
    EXPECT_EQ(image::read("").texture, nullptr);
    // A damaged header is an error, not a crash.
    const std::string files[] = {test::blankPng(8, 8, false), test::gradientJpeg(8, 8)};
    for (const std::string& file : files) {
        // In a PNG, 20 bytes end just after the width: 8 of signature, 4 of chunk length, 4 of
        // chunk type and 4 of width. The height is missing, so no size can be judged.
        image::Decoded d = image::read(file.substr(0, 20));
        EXPECT_EQ(d.texture, nullptr);
        EXPECT_FALSE(d.error.empty());
        EXPECT_FALSE(d.tooLarge);
    }
}

// Whatever the pool runs at once, the texels being decoded stay within the budget.
TEST(ImageCodecTest, DecodesInFlightStayWithinTheBudget) {
    constexpr int kSide = 128;
    constexpr std::size_t kPicture = std::size_t(kSide) * kSide * 4;
    std::string png = test::blankPng(kSide, kSide, false);
    DecodeBudget budget(3 * kPicture);
    ThreadPool pool(8);
    std::vector<Ptr<Texture>> decoded(32);
    pool.run(int(decoded.size()), [&](int i) { decoded[i] = image::read(png, budget).texture; });
    for (const auto& t : decoded) EXPECT_NE(t, nullptr);
    EXPECT_LE(budget.peak(), 3 * kPicture);
    EXPECT_GE(budget.peak(), kPicture);
    EXPECT_EQ(budget.inUse(), 0u);

    // A TIFF holds a decoded strip beside the texels while it decodes (and the strip as
    // stored): a deflated picture in one strip holds twice its texels and a little more.
    test::TempDir dir;
    DecodeBudget roomy(std::size_t(1) << 30);
    const std::string tiff = test::straightAlphaTiff(kSide, kSide, {1, 2, 3, 4}, dir.path() + "t.tif", true);
    ASSERT_NE(image::read(tiff, roomy).texture, nullptr);
    EXPECT_GE(roomy.peak(), 2 * kPicture);
    EXPECT_LE(roomy.peak(), 2 * kPicture + tiff.size());

    // A picture larger than the whole budget still decodes, alone.
    DecodeBudget tiny(kPicture / 2);
    EXPECT_NE(image::read(png, tiny).texture, nullptr);
    EXPECT_EQ(tiny.inUse(), 0u);
}

// A picture saved on a full disk fails, whichever step the disk fails at, and the picture
// saved before it is left whole; a picture written whole holds what its format says.
TEST(ImageCodecTest, APictureThatCannotBeWrittenWholeIsAFailureAndKeepsTheOldOne) {
    test::TempDir dir;
    const std::string file = dir.path() + "screenshot.png";
    std::vector<std::uint32_t> red(8 * 8, 0xffff0000u), blue(8 * 8, 0xff0000ffu);
    for (auto format : {ImageFormat::PNG, ImageFormat::JPEG}) {
        auto bytes = image::encodeToMemory(red.data(), 8, 8, 8, format);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(image::formatOf(*bytes), format);
        ASSERT_TRUE(image::encode(red.data(), 8, 8, 8, file, format));
        EXPECT_EQ(test::readFile(file), *bytes);
        for (auto step : {test::WriteFaults::Step::Write, test::WriteFaults::Step::Sync,
                          test::WriteFaults::Step::Close}) {
            SCOPED_TRACE(static_cast<int>(step));
            test::WriteFaults full("screenshot.png", step);
            std::string why;
            EXPECT_FALSE(image::encode(blue.data(), 8, 8, 8, file, format, &why));
            EXPECT_NE(why.find("No space left on device"), std::string::npos) << why;
            EXPECT_EQ(test::readFile(file), *bytes) << "the picture saved before is lost";
            EXPECT_EQ(dir.entries(), std::vector<std::string>{"screenshot.png"});
        }
    }
}
