/*
 * Writes a small sprite sheet and its texture to a temporary folder, reads them through the shared
 * SpriteFrameCache, and judges the sprites made from its frames by the pixels they draw
 * off-screen. The fixture points the shared TextureCache at that folder and collects log lines, so
 * a refused sheet can be checked by its return value, the frame count and the reason it logs.
 * Caches, log, renderer and Director are shared by the whole process, so state is cleared before a
 * test starts and put back when it ends.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Animate.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/PropertyList.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Fully opaque, so premultiplying leaves them as they are and drawn pixels can be compared
// exactly.
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// The sheet: a 64 x 32 texture. Left half red ("red.png"). At x 32..47 a 16 x 32 region
// stored turned clockwise ("turned.png", upright 32 x 16): its top half green, bottom
// half blue, so upright its left half is green and its right half blue.
void writeSheetTexture(const fs::path& file) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    // Columns 48..63 belong to no region and stay transparent.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    SDL_Rect red{0, 0, 32, 32}, green{32, 0, 16, 16}, blue{32, 16, 16, 16};
    SDL_FillRect(s, &red, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &green, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    SDL_FillRect(s, &blue, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

// The geometry is passed as text rather than numbers so that a test can write a malformed value,
// such as the rect {{0,0},{8}}.
std::string frameEntry(const std::string& name, const std::string& rect, bool rotated, const std::string& offset,
                       const std::string& source) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string><key>offset</key><string>" +
           offset + "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>sourceSize</key><string>" + source + "</string></dict>";
}

// The texture name goes in without a folder. The fixture's PNG lies in sheets/ next to the plist,
// so the name has to be taken relative to the sheet, not to the root the resolver adds.
std::string sheet(const std::string& frames, const std::string& texture) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>frames</key><dict>)" +
           frames + "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>" +
           texture + "</string></dict></dict></plist>";
}

class SpriteFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("sprite-frame-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "sheets");
        writeSheetTexture(dir_ / "sheets" / "parts.png");
        log::setConsoleEnabled(false);
        // The sink and the resolver below both capture this, so neither may outlive the fixture;
        // TearDown takes them out.
        sink_ = log::addSink([this](const std::string& l) { logs_.push_back(l); });
        TextureCache::instance().removeAllTextures();
        TextureCache::instance().setResolver([this](const std::string& p) { return (dir_ / p).string(); });
        SpriteFrameCache::instance().removeSpriteFrames();
        Renderer::setThreadCount(1);
    }
    void TearDown() override {
        SpriteFrameCache::instance().removeSpriteFrames();
        TextureCache::instance().removeAllTextures();
        TextureCache::instance().setResolver(nullptr);
        log::removeSink(sink_);
        log::setConsoleEnabled(true);
        fs::remove_all(dir_);
        Renderer::setThreadCount(4);
    }
    // The stream is a temporary: it is flushed and closed at the end of the statement, so the text
    // is on disk before a cache reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    bool loggedSomething(const std::string& text) const {
        for (const auto& l : logs_)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // turned.png gives its upright size, 32 x 16, although it takes up 16 x 32 in the texture.
    // trimmed.png shares red.png's region and differs only in offset and source size.
    std::string goodSheet() const {
        return sheet(frameEntry("red.png", "{{0,0},{32,32}}", false, "{0,0}", "{32,32}") +
                         frameEntry("turned.png", "{{32,0},{32,16}}", true, "{0,0}", "{32,16}") +
                         frameEntry("trimmed.png", "{{0,0},{32,32}}", false, "{4,0}", "{48,40}"),
                     "parts.png");
    }

    fs::path dir_;
    std::vector<std::string> logs_;
    // The id addSink returned, needed to remove that sink again.
    int sink_ = 0;
};

// Draws one sprite at the canvas's middle, 1:1.
Canvas drawn(const Ptr<Sprite>& s, int w, int h) {
    // With the sprite centred on a canvas of its own content size, canvas coordinates are also
    // coordinates within the sprite's box.
    auto rt = RenderTexture::create(w, h);
    s->setPosition(w / 2.0f, h / 2.0f);
    rt->visit(s.get());
    Canvas c(w, h);
    // Copied out because the render texture is released when this function returns.
    std::copy(rt->pixels(), rt->pixels() + w * h, c.pixels());
    return c;
}

TEST_F(SpriteFrameTest, SheetFramesAreReadOnceAndDrawUpright) {
    write("sheets/parts.plist", goodSheet());
    auto& frames = SpriteFrameCache::instance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/parts.plist"));
    EXPECT_EQ(frames.frameCount(), 3u);
    // A repeat reports success but must leave the count at 3.
    EXPECT_TRUE(frames.addSpriteFramesWithFile("sheets/parts.plist"));  // once only
    EXPECT_EQ(frames.frameCount(), 3u);

    Ptr<SpriteFrame> turned = frames.getSpriteFrameByName("turned.png");
    ASSERT_TRUE(turned);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getRect(), (Rect{32, 0, 32, 16}));

    auto s = Sprite::createWithSpriteFrameName("turned.png");
    EXPECT_EQ(s->getContentSize(), (Size{32, 16}));
    Canvas c = drawn(s, 32, 16);
    // Column 4 lies in the left half (0..15) and column 27 in the right (16..31). They mirror each
    // other, 31 - 4 = 27, so after the flip column 4 must show the blue.
    EXPECT_EQ(c.colorAt(4, 8), kGreen);
    EXPECT_EQ(c.colorAt(27, 8), kBlue);
    s->setFlippedX(true);
    Canvas f = drawn(s, 32, 16);
    EXPECT_EQ(f.colorAt(4, 8), kBlue);

    // Trimmed: the 32 x 32 region sits in a 48 x 40 box, centred and moved 4 right.
    auto t = Sprite::createWithSpriteFrameName("trimmed.png");
    // The left edge is (48 - 32) / 2 + 4 = 12, so red fills columns 12..43. The top edge is (40 -
    // 32) / 2 = 4, so row 3 is still empty. The samples sit on both sides of these edges.
    EXPECT_EQ(t->getContentSize(), (Size{48, 40}));
    Canvas tc = drawn(t, 48, 40);
    EXPECT_EQ(tc.colorAt(11, 20).a, 0);
    EXPECT_EQ(tc.colorAt(12, 20), kRed);
    EXPECT_EQ(tc.colorAt(43, 20), kRed);
    EXPECT_EQ(tc.colorAt(44, 20).a, 0);
    EXPECT_EQ(tc.colorAt(20, 3).a, 0);
}

TEST_F(SpriteFrameTest, CorruptSheetsAddNoFramesAndSayWhy) {
    struct Case {
        std::string text, why;
    };
    // A sheet is refused whole: the third text holds a sound ok.png before the bad entry, yet no
    // frame may remain. far.png starts at x 60 and is 8 wide, so it ends at 68 in a texture 64
    // wide.
    for (const Case& k : std::vector<Case>{
             {goodSheet().substr(0, 300), "not a property list"},
             {"<plist version=\"1.0\"><array/></plist>", "not a property list"},
             {sheet(frameEntry("ok.png", "{{0,0},{8,8}}", false, "{0,0}", "{8,8}") +
                        frameEntry("bad.png", "{{0,0},{8}}", false, "{0,0}", "{8,8}"),
                    "parts.png"),
              "\"bad.png\" is malformed"},
             {sheet(frameEntry("far.png", "{{60,0},{8,8}}", false, "{0,0}", "{8,8}"), "parts.png"),
              "outside its texture"},
             {sheet(frameEntry("ok.png", "{{0,0},{8,8}}", false, "{0,0}", "{8,8}"), "nothing.png"), "missing"},
         }) {
        // The same name is rewritten for each case, so a refused sheet must not be remembered as
        // added; otherwise the next call would report success.
        write("sheets/bad.plist", k.text);
        EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheets/bad.plist")) << k.why;
        EXPECT_EQ(SpriteFrameCache::instance().frameCount(), 0u) << k.why;
        EXPECT_TRUE(loggedSomething(k.why)) << k.why;
    }
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheets/absent.plist"));
    // A sheet far past any real one is refused from its size, unread.
    write("sheets/huge.plist", goodSheet());
    // One byte past the limit, the smallest size that must be refused.
    fs::resize_file(dir_ / "sheets" / "huge.plist", PropertyList::kMaxFileBytes + 1);
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheets/huge.plist"));
    EXPECT_TRUE(loggedSomething("frame sheet sheets/huge.plist: " + (dir_ / "sheets" / "huge.plist").string() + " is " +
                                std::to_string(PropertyList::kMaxFileBytes + 1) + " bytes, over the limit"));
    // A sprite of an unknown frame still shows something.
    auto s = Sprite::createWithSpriteFrameName("ok.png");
    ASSERT_TRUE(s->getTexture());
    EXPECT_TRUE(s->getTexture()->isPlaceholder());
}

TEST_F(SpriteFrameTest, AnimateShowsEachFrameInTurnOverItsLoops) {
    write("sheets/parts.plist", goodSheet());
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheets/parts.plist"));
    auto& cache = SpriteFrameCache::instance();
    Ptr<SpriteFrame> a = cache.getSpriteFrameByName("red.png"), b = cache.getSpriteFrameByName("turned.png");

    auto& d = Director::instance();
    d.reset();
    auto scene = Scene::create();
    d.runWithScene(scene);
    // The sprite starts on b, so seeing a after the first step proves that the animation set it.
    auto sprite = Sprite::createWithSpriteFrame(b);
    scene->addChild(sprite);
    auto animate = Animate::create(Animation::create({a, b}, 0.1f, 2));
    // 2 frames x 0.1 s x 2 loops.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    sprite->runAction(animate);
    std::vector<const SpriteFrame*> seen;
    // The steps add up to 0.45 s, more than the animation lasts. The fifth entry shows that the
    // last frame stays once the action has ended and been removed.
    for (float dt : {0.05f, 0.1f, 0.1f, 0.1f, 0.1f}) {
        d.step(dt);
        // A step that shows neither frame records nullptr, which fails the comparison below.
        seen.push_back(sprite->isFrameDisplayed(a.get()) ? a.get() : sprite->isFrameDisplayed(b.get()) ? b.get() : nullptr);
    }
    EXPECT_EQ(seen, (std::vector<const SpriteFrame*>{a.get(), b.get(), a.get(), b.get(), b.get()}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
    EXPECT_EQ(sprite->getContentSize(), (Size{32, 16}));
    // The Director is shared, so the scene must not stay running into the next test.
    d.reset();
}

}  // namespace
