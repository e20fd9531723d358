/*
 * Exercises the global helpers for sound, preloading, saving a node as a picture and releasing a
 * shared model. Each test builds its own harness and checks results through the fake audio, the
 * log, the saved file or a reference count. Pictures are registered by name in a shared texture
 * cache, so the two tests that add some empty it before they end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/ImageCodec.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "game/shell/HandOver.h"
#include "tests/support/Harness.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempDir.h"

namespace {

TEST(GlobalResources, SoundSwitchSetsBothVolumesWhateverWasSetBetween) {
    test::Harness h;
    G::soundMute(true);
    EXPECT_EQ(h.audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(h.audio().getEffectsVolume(), 0.0f);
    EXPECT_TRUE(G::isSoundMute);
    // A volume set while muted is not remembered: switching the sound on writes fixed levels, 0.4
    // for music and 1.0 for effects.
    h.audio().setBackgroundMusicVolume(0.9f);
    G::soundMute(false);
    EXPECT_FLOAT_EQ(h.audio().getBackgroundMusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(h.audio().getEffectsVolume(), 1.0f);
    EXPECT_FALSE(G::isSoundMute);
}

TEST(GlobalResources, LoadResourcesCountsWhatTheCacheTookAndEverySound) {
    test::Harness h;
    test::picture("pre/a.png", 4, 4);
    G::loadResources(nullptr, nullptr, nullptr);
    EXPECT_TRUE(h.logged("loaded 0 images, 0 sounds and 0 musics in "));
    // Two image names give a count of 1 because one is in no cache; sounds and musics count by
    // list length.
    std::vector<std::string> images{"pre/a.png", "pre/missing.png"}, sounds{"s1.mp3", "s2.mp3"}, music{"m.mp3"};
    G::loadResources(&images, &sounds, &music);
    EXPECT_TRUE(h.logged("loaded 1 images, 2 sounds and 1 musics in "));
    engine::TextureCache::instance().removeAllTextures();
}

TEST(GlobalResources, SavedImageIsAtDeviceResolutionAndTheNodeIsPutBack) {
    test::Harness h({G::DeviceClass::Tablet});
    test::TempDir dir;
    engine::RenderTexture::setWritableFolder([&] { return dir.path(); });
    test::picture("save/bg.png", 768, 1024, 0xff336699u);
    auto node = engine::Sprite::create("save/bg.png");
    node->setPosition(10, 20);
    node->setScale(0.75f);
    std::string path = G::saveImageFile(node.get(), "screenshot.png");
    EXPECT_EQ(path, dir.path() + "screenshot.png");
    EXPECT_EQ(node->getPosition(), (engine::Vec2{10, 20}));
    EXPECT_EQ(node->getScale(), 0.75f);
    auto saved = engine::image::decode(path);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width(), 1536);
    EXPECT_EQ(saved->height(), 2048);
    // Drawn at twice its size (1 / the canvas scale factor), the picture fills the photo.
    for (auto [x, y] : {std::pair{4, 4}, {1531, 4}, {4, 2043}, {1531, 2043}, {768, 1024}}) {
        // Pixels are stored row by row. The tolerance of 6 per channel absorbs JPEG loss.
        const std::uint32_t px = saved->pixels()[y * saved->width() + x];
        EXPECT_NEAR((px >> 16) & 0xff, 0x33, 6) << x << ", " << y;
        EXPECT_NEAR((px >> 8) & 0xff, 0x66, 6) << x << ", " << y;
        EXPECT_NEAR(px & 0xff, 0x99, 6) << x << ", " << y;
    }
    // JPEG whatever the name says.
    char magic[2] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    ASSERT_EQ(std::fread(magic, 1, 2, f), 2u);
    std::fclose(f);
    EXPECT_EQ(static_cast<unsigned char>(magic[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(magic[1]), 0xD8);
    // The failing path must restore the node too, hence the second scale check.
    EXPECT_EQ(G::saveImageFile(node.get(), "../escape.jpg"), "") << "a failed write answers empty";
    EXPECT_EQ(node->getScale(), 0.75f);
    engine::RenderTexture::setWritableFolder(nullptr);
    engine::TextureCache::instance().removeAllTextures();
}

TEST(GlobalResources, ResetAllInstanceTwiceDropsOneHold) {
    test::Harness h;
    auto model = game::Layer::create();
    G::makeup2showLayer = model;
    EXPECT_EQ(model->referenceCount(), 2);
    G::resetAllInstance();
    // The slot is empty by now, so this call must release nothing: the count goes from 2 to 1 and
    // stays there, held by the local pointer.
    G::resetAllInstance();
    EXPECT_EQ(model->referenceCount(), 1);
    EXPECT_FALSE(G::makeup2showLayer);
}

}  // namespace
