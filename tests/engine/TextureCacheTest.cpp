/*
 * Drives the shared TextureCache with picture files made on the spot in a temporary folder: sound,
 * broken, oversized, cut short or missing. A picture that can be used comes back premultiplied and
 * is shared by later requests; for one that cannot, addImage returns nothing and Sprite::create
 * shows a placeholder instead. Log lines are collected and counted, since a problem is to be
 * reported once however often the picture is asked for. The last tests go the other way, saving a
 * canvas to disk and loading it back. Cache, log and renderer settings belong to the whole
 * process, so the fixture resets those it changes around each test.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tests/support/FileSettings.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/WorkingDirectory.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes a straight-alpha PNG filled with one colour.
void writePng(const fs::path& file, int w, int h, Color4B c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    // An ASSERT needs a function returning void. A failure here marks the test as failed but
    // returns only from this helper, so the caller carries on.
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("texture-cache-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        log::setConsoleEnabled(false);
        sink_ = log::addSink([this](const std::string& l) { logs_.push_back(l); });
        auto& cache = TextureCache::instance();
        cache.removeAllTextures();
        // Relative names land in the test's folder, while a full path goes through unchanged. The
        // lambda captures this, so TearDown has to clear it before the fixture goes.
        cache.setResolver([this](const std::string& p) { return p.starts_with("/") ? p : (dir_ / p).string(); });
        // The size the placeholder test expects for its two background pictures.
        cache.setPlaceholderCanvasSize({320, 480});
        Renderer::setThreadCount(1);
    }
    void TearDown() override {
        auto& cache = TextureCache::instance();
        cache.removeAllTextures();
        cache.setResolver(nullptr);
        // One test loads rules from a file; putting back a default set keeps them from sizing
        // placeholders in later tests.
        cache.placeholderRules() = PlaceholderRules();
        log::removeSink(sink_);
        log::setConsoleEnabled(true);
        fs::remove_all(dir_);
        Renderer::setThreadCount(4);
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one. Tests compare the
    // count with 1 to catch both a missing report and a repeated one.
    int logged(const std::string& text) const {
        int n = 0;
        for (const auto& l : logs_) n += l.find(text) != std::string::npos;
        return n;
    }
    fs::path dir_;
    std::vector<std::string> logs_;
    int sink_ = 0;
};

TEST_F(TextureCacheTest, DecodesOnceThroughTheResolverAndPremultiplies) {
    writePng(dir_ / "half.png", 4, 3, {200, 100, 50, 128});
    auto& cache = TextureCache::instance();
    Ptr<Texture> t = cache.addImage("half.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 3);
    // In a picture 4 wide, index 5 is column 1 of row 1, so the second row is checked too. Alpha
    // 128 is about half, so the stored red is near 100 instead of 200.
    EXPECT_EQ(t->pixels()[5], premultiply({200, 100, 50, 128}));
    EXPECT_FALSE(t->isOpaque());
    // Compares pointers: the second request must return the very same texture, not an equal one.
    EXPECT_EQ(cache.addImage("half.png"), t);
    EXPECT_EQ(cache.addImage((dir_ / "half.png").string())->width(), 4);  // a full path works too
}

TEST_F(TextureCacheTest, MissingOrBrokenPicturesBecomeRuleSizedPlaceholdersLoggedOnce) {
    // This file exists but cannot be decoded, and the test expects it to be logged as missing like
    // the absent ones.
    std::ofstream(dir_ / "broken.png") << "not a png at all";
    // The expected sizes below depend on this rules file from the source tree, so a change to its
    // rules can break this test.
    ASSERT_TRUE(TextureCache::instance().loadPlaceholderRules(PARLOUR_SOURCE_DIR "/assets/placeholders.json"));
    struct Case {
        std::string path;
        Size size;
    };
    for (const Case& k : std::vector<Case>{{"116/spa/bg-room.png", {320, 480}},
                                           {"shell/Background2.jpg", {320, 480}},
                                           {"ui/btn-play.png", {160, 80}},
                                           {"broken.png", {100, 100}},
                                           {"whatever/face.png", {100, 100}}}) {
        EXPECT_FALSE(TextureCache::instance().addImage(k.path)) << k.path;
        Ptr<Sprite> s = Sprite::create(k.path);
        ASSERT_TRUE(s->getTexture()) << k.path;
        EXPECT_TRUE(s->getTexture()->isPlaceholder());
        EXPECT_EQ(s->getContentSize(), k.size) << k.path;
        // Drawing it is ordinary: opaque card, lighter inside than at the border.
        auto rt = RenderTexture::create(int(k.size.width), int(k.size.height));
        s->setPosition(k.size.width / 2, k.size.height / 2);
        rt->visit(s.get());
        Canvas view(rt->pixels(), rt->width(), rt->height(), rt->stride());
        EXPECT_EQ(view.colorAt(0, 0).a, 255);
        // The inner sample scales with the picture: (10, 20) in a 100 x 100 card, (16, 16) in 160
        // x 80 and (32, 96) in 320 x 480.
        EXPECT_GT(view.colorAt(int(k.size.width) / 10, int(k.size.height) / 5).r, view.colorAt(0, 0).r);
    }
    // The third request for this picture, after addImage and Sprite::create in the loop, and still
    // only one log line is allowed.
    Sprite::create("whatever/face.png");
    EXPECT_EQ(logged("missing picture: whatever/face.png"), 1);
    EXPECT_EQ(logged("missing picture: broken.png"), 1);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsOnlyTexturesSomeoneHolds) {
    writePng(dir_ / "a.png", 2, 2, {255, 0, 0, 255});
    writePng(dir_ / "b.png", 2, 2, {0, 255, 0, 255});
    auto& cache = TextureCache::instance();
    Ptr<Sprite> held = Sprite::create("a.png");
    // The returned pointer is dropped at once, so only the cache holds b.png, while a.png is also
    // held by the sprite.
    cache.addImage("b.png");
    EXPECT_EQ(cache.textureCount(), 2u);
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_TRUE(cache.getTextureForKey("a.png"));
    EXPECT_FALSE(cache.getTextureForKey("b.png"));
}

TEST_F(TextureCacheTest, PreloadOnWorkersAddsEveryDecodablePictureOnce) {
    std::vector<std::string> list;
    for (int i = 0; i < 12; ++i) {
        std::string name = 'p' + std::to_string(i) + ".png";
        // Width and red both depend on i, so a result stored under the wrong name would show: p7
        // must be 7 + 8 = 15 wide with red 7 x 20 = 140. The largest red, 220, still fits a byte.
        writePng(dir_ / name, 8 + i, 8, {static_cast<unsigned char>(i * 20), 0, 0, 255});
        list.push_back(name);
    }
    list.push_back("p3.png");     // a repeat counts once
    list.push_back("gone.png");   // missing: refused, logged
    // SetUp chose a single thread; this test needs several at work.
    Renderer::setThreadCount(4);
    auto& cache = TextureCache::instance();
    // 14 names, less one repeat and one missing file.
    EXPECT_EQ(cache.preload(list), 12);
    EXPECT_EQ(cache.textureCount(), 12u);
    EXPECT_EQ(cache.getTextureForKey("p7.png")->width(), 15);
    EXPECT_EQ(cache.getTextureForKey("p7.png")->pixels()[0], premultiply({140, 0, 0, 255}));
    EXPECT_EQ(logged("missing picture: gone.png"), 1);
    // The result counts pictures that are ready, not those newly decoded, so one already in the
    // cache counts.
    EXPECT_EQ(cache.preload({"p1.png"}, 1), 1);  // already there
}

// A few kilobytes claiming 60000 x 60000, and a More Games icon of 12000 x 12000 (cached,
// so met again every run): both refused from their headers, never decoded, stood in for. A
// file far larger than any picture needs (sparse, starting as a valid PNG) is refused from its
// size, never read.
TEST_F(TextureCacheTest, PicturesBeyondTheSizeLimitAreRefusedAndStoodIn) {
    test::writeFile((dir_ / "claims.png").string(), test::pngClaiming(60000, 60000));
    test::writeFile((dir_ / "icon.png").string(), test::blankPng(12000, 12000, true));
    test::writeFile((dir_ / "huge.png").string(), test::blankPng(16, 16, false));
    // Grown after writing, so the file still begins as a valid PNG and only its size, 256 x
    // 1048576 = 268435456 bytes, can give it away.
    fs::resize_file(dir_ / "huge.png", std::uintmax_t(256) << 20);
    auto& cache = TextureCache::instance();
    // Holding the sprites keeps their placeholders alive past removeAllTextures, so they can be
    // examined after the measurement.
    std::vector<Ptr<Sprite>> shown;
    auto growth = test::peakGrowth([&] {
        // The second run meets the same files with an empty cache. The counts of 1 below therefore
        // also show that removeAllTextures does not forget what was already reported.
        for (int run = 0; run < 2; ++run) {
            for (const char* name : {"claims.png", "icon.png", "huge.png"}) shown.push_back(Sprite::create(name));
            cache.removeAllTextures();  // as a new run starts afresh
        }
        Renderer::setThreadCount(4);
        EXPECT_EQ(cache.preload({"claims.png", "icon.png", "huge.png"}), 0);
    });
    ASSERT_TRUE(growth) << "the kernel gives no resettable peak";
    // Decoding the icon alone would take 12000 x 12000 x 4 = 576000000 bytes, far above this
    // bound, so a decode cannot slip by unnoticed.
    EXPECT_LT(*growth, 32u << 20);
    for (const auto& s : shown) {
        ASSERT_TRUE(s->getTexture());
        EXPECT_TRUE(s->getTexture()->isPlaceholder());
    }
    EXPECT_EQ(logged("picture refused: claims.png (60000 x 60000"), 1);
    EXPECT_EQ(logged("picture refused: icon.png (12000 x 12000"), 1);
    EXPECT_EQ(logged("picture refused: huge.png (" + (dir_ / "huge.png").string() + " is 268435456 bytes, over the limit of " +
                     std::to_string(image::kMaxFileBytes)),
              1);
    // A refused picture must not be reported as missing as well.
    EXPECT_EQ(logged("missing picture"), 0);
}

// A real pack's file that cannot be used falls back to the picture found after it on the
// search paths (the stand-in), whether it is asked for alone or preloaded, with one line
// naming the file passed over and why.
TEST_F(TextureCacheTest, AnUnusableFileFallsBackToTheNextPlaceThatHasThePicture) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"claims too much", test::pngClaiming(60000, 60000), "picture refused: "},
        {"holds no picture", "not a picture at all", "picture unusable: "},
    };
    auto& cache = TextureCache::instance();
    const fs::path pack = dir_ / "pack", standIns = dir_ / "standins";
    fs::create_directories(pack);
    fs::create_directories(standIns);
    cache.setCandidates([&](const std::string& p) {
        return std::vector<std::string>{(pack / p).string(), (standIns / p).string()};
    });
    for (const Case& c : cases) {
        for (bool preloaded : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (preloaded ? ", preloaded" : ", alone"));
            cache.removeAllTextures();
            // Each combination gets its own name, because a problem is logged once per picture and
            // a shared name would leave later rounds without their line. The junk text is 20
            // characters long, below the 40 that separates the two.
            const std::string name =
                std::string(preloaded ? "p-" : "a-") + (c.bytes.size() > 40 ? "big" : "junk") + ".png";
            test::writeFile((pack / name).string(), c.bytes);
            writePng(standIns / name, 4, 3, {1, 2, 3, 255});
            if (preloaded) {
                // A picture found through the fallback counts as loaded. The addImage that follows
                // must then add no second log line.
                EXPECT_EQ(cache.preload({name}, 1), 1);
            }
            Ptr<Texture> t = cache.addImage(name);
            ASSERT_TRUE(t);
            EXPECT_FALSE(t->isPlaceholder());
            EXPECT_EQ(t->width(), 4);
            EXPECT_EQ(logged(c.logged + (pack / name).string()), 1);
            EXPECT_EQ(logged("missing picture: " + name), 0);
        }
    }
}

// Pictures each within the size limit can still add up past what the cache may hold: the
// one that would pass the budget is refused and stood in for, once textures nobody else
// holds have been let go to make room.
TEST_F(TextureCacheTest, PicturesPastTheBudgetOfWhatIsHeldAreRefusedAndStoodIn) {
    // 16384 bytes for each picture at four bytes a texel, so the budget set below, 49152, holds
    // exactly three.
    constexpr std::size_t kBytes = 64 * 64 * 4;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"}) writePng(dir_ / name, 64, 64, {9, 9, 9, 255});
    auto& cache = TextureCache::instance();
    // TearDown does not restore the budget, so the test keeps the old value and sets it back at
    // the end.
    const std::size_t saved = cache.budget();
    cache.setBudget(3 * kBytes);
    std::vector<Ptr<Sprite>> held;
    // The sprites hold a, b and c, so nothing can be let go when d arrives. c fills the budget to
    // the last byte and is accepted: reaching the limit is allowed, passing it is not.
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) held.push_back(Sprite::create(name));
    EXPECT_FALSE(held[2]->getTexture()->isPlaceholder());
    EXPECT_TRUE(held[3]->getTexture()->isPlaceholder());
    EXPECT_EQ(logged("picture refused: d.png (16384 bytes of texels would take the pictures held past their budget "
                     "of 49152 bytes (49152 held))"),
              1);
    // The placeholder shown for d is not counted.
    EXPECT_EQ(cache.residentBytes(), 3 * kBytes);

    // A picture let go leaves its room to the next.
    held.erase(held.begin());
    EXPECT_FALSE(Sprite::create("d.png")->getTexture()->isPlaceholder());
    EXPECT_FALSE(cache.getTextureForKey("a.png"));
    EXPECT_EQ(logged("picture refused"), 1);

    // Workers decoding at once stay within it too.
    held.clear();
    cache.removeAllTextures();
    Renderer::setThreadCount(4);
    // Five pictures compete for room for three. Which of them win is left open, as it may depend
    // on the order the workers finish in.
    EXPECT_EQ(cache.preload({"a.png", "b.png", "c.png", "d.png", "e.png"}), 3);
    // The peak is checked because a brief overshoot while decoding would no longer show in the
    // bytes held afterwards.
    EXPECT_EQ(cache.peakResidentBytes(), 3 * kBytes);
    cache.setBudget(saved);
}

TEST_F(TextureCacheTest, AJpegCutShortIsShownAndLoggedOnce) {
    std::string whole = test::gradientJpeg(64, 64);
    // Half the bytes still include the header with the full size, so the texture is 64 wide
    // although part of the image data is absent.
    test::writeFile((dir_ / "cut.jpg").string(), whole.substr(0, whole.size() / 2));
    auto& cache = TextureCache::instance();
    Ptr<Texture> t = cache.addImage("cut.jpg");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 64);
    EXPECT_FALSE(t->isPlaceholder());
    // Emptying the cache forces a second decode of the damaged file, which must not be logged
    // again.
    cache.removeAllTextures();
    EXPECT_TRUE(cache.preload({"cut.jpg"}, 1));
    EXPECT_EQ(logged("picture damaged: cut.jpg"), 1);
}

// The photo of the show scene is saved this way: it must land in the game's writable folder,
// not wherever the player was started from.
TEST_F(TextureCacheTest, ACanvasIsSavedInTheWritableFolderNotTheWorkingOne) {
    const fs::path work = dir_ / "work", writable = dir_ / "writable";
    // Only the working folder is created here. The writable one does not exist yet, so the save
    // succeeds only if the engine creates it.
    fs::create_directories(work);
    // Declared outside the block so that the checks run after the guards inside it have been
    // destroyed.
    bool saved = false;
    {
        const test::WorkingDirectory cd(work.string());
        const test::FileSettings kept;
        FileUtils::instance().setWritablePath(writable.string());
        auto rt = RenderTexture::create(4, 4);
        rt->clear(1, 0, 0, 1);
        saved = rt->saveToFile("screenshot.png", ImageFormat::JPEG);
    }
    ASSERT_TRUE(saved);
    EXPECT_TRUE(fs::exists(writable / "screenshot.png"));
    EXPECT_FALSE(fs::exists(work / "screenshot.png"));
}

TEST_F(TextureCacheTest, SavedCanvasReloadsWithTheSamePixels) {
    // The same folder the resolver looks in, so saved pictures can be loaded back by their bare
    // names. The lambda captures this and is cleared at the end of the test.
    RenderTexture::setWritableFolder([this] { return dir_.string(); });
    auto rt = RenderTexture::create(6, 4);
    rt->clear(0, 0, 0, 0);
    // The canvas holds premultiplied texels, so colours written straight into it must be
    // premultiplied first.
    rt->pixels()[0] = premultiply({200, 100, 50, 128});
    rt->pixels()[1] = premultiply({10, 20, 30, 255});
    rt->markDirty();
    ASSERT_TRUE(rt->saveToFile("shot.png", ImageFormat::PNG));
    ASSERT_TRUE(rt->saveToFile("shot.jpg", ImageFormat::JPEG));
    Ptr<Texture> back = TextureCache::instance().addImage("shot.png");
    ASSERT_TRUE(back);
    // The half-transparent pixel is the hard one: dividing by alpha for the file and multiplying
    // again on load must round back to the same value. At alpha 255 neither step changes anything.
    EXPECT_EQ(back->pixels()[0], rt->pixels()[0]);  // straight on disk, premultiplied again on load
    EXPECT_EQ(back->pixels()[1], rt->pixels()[1]);
    EXPECT_EQ(back->pixels()[2], 0u);
    Ptr<Texture> jpg = TextureCache::instance().addImage("shot.jpg");
    ASSERT_TRUE(jpg);
    // JPEG is lossy and has no alpha, so only the size is compared.
    EXPECT_EQ(jpg->width(), 6);
    // A name that climbs out of the writable folder must be refused.
    EXPECT_FALSE(rt->saveToFile("../escape.png"));
    RenderTexture::setWritableFolder(nullptr);
}

}  // namespace
