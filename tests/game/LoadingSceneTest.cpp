// The loading scene's timeline on the virtual clock: banner hidden on enter, textures
// dropped and lists preloaded 0.3 s after the enter transition, the fade at the first check
// after that, and the next scene built once, when the fade has ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "game/framework/SpriteLayer.h"
#include "game/loadings/TAVRIK/scene_loading.h"
#include "tests/support/Harness.h"
#include "host/AdsPopupManager.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace loading = game::scene_loadingTAVRIK;

namespace {

// The portrait picture for a tall phone, listed for that device in the table at the end. It is put
// in the cache up front so the loading scene finds it.
const char* const kPicture = "loadings/TAVRIK/portrait/640x1136.jpg";

class LoadingSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::picture(kPicture, 640, 1136, 0xff2040a0u);
        // The next scene's pictures are files, so the preload finds them after the drop.
        std::vector<std::uint32_t> px(64, 0xffffffffu);
        for (const char* name : {"a.png", "b.png"})
            ASSERT_TRUE(image::encode(px.data(), 8, 8, 8, dir.path() + name, ImageFormat::PNG));
        // Maps names to files: "next/a.png" loses its first 5 characters and becomes "a.png" in
        // the temporary folder. Other names pass through unchanged.
        TextureCache::instance().setResolver([this](const std::string& p) {
            return p.starts_with("next/") ? dir.path() + p.substr(5) : p;
        });
    }
    // The resolver captures this fixture and the cache is shared, so it has to be cleared before
    // the fixture is destroyed.
    void TearDown() override {
        TextureCache::instance().setResolver(nullptr);
        TextureCache::instance().removeAllTextures();
    }

    // A builder that counts its calls and names its scene.
    loading::NextSceneFunc builder() {
        return [this] {
            ++built;
            // Kept in a member so the test can compare it with the running scene later.
            next = Scene::create();
            next->setName("scene_next");
            return next;
        };
    }
    // Walks from the scene to its only child, the root layer, and from there to the background by
    // its tag. The pointer is borrowed: it is valid while the scene keeps the picture.
    Sprite* picture(Scene* scene) {
        auto* root = scene->getChildren().front().get();
        return root->getChildByTag<game::SpriteLayer>(loading::kBackgroundTag)->getSprite();
    }
    long countLogs(const std::string& text) const {
        long n = 0;
        // Adds 1 for a log line that contains the text, however often it occurs in that line.
        for (const auto& l : h.logs()) n += l.find(text) != std::string::npos;
        return n;
    }

    // Declared first, so the folder is removed last, after the harness and the scenes are gone.
    test::TempDir dir;
    test::Harness h;
    int built = 0;
    Ptr<Scene> next;
};

TEST_F(LoadingSceneTest, TimelineFromEnterToNextScene) {
    // Only the cache holds this one: the loading scene must drop it.
    test::picture("old/unused.png", 4, 4);
    // Three picture names with one missing, one sound and no music list: the log line below
    // therefore reports 2 images, 1 sound and 0 musics.
    auto scene = loading::create(std::vector<std::string>{"next/a.png", "next/b.png", "next/missing.png"},
                                 std::vector<std::string>{"sfx/next.mp3"}, std::nullopt, builder());
    EXPECT_EQ(scene->getName(), "scene_loadingTAVRIK");
    ASSERT_EQ(scene->getChildren().size(), 1u) << "the root layer is the scene's only child";
    EXPECT_EQ(built, 0) << "the next scene is not built when the loading scene is";

    h.run(scene);
    EXPECT_TRUE(h.hostCalled("hideBannerAd")) << "the banner is hidden on enter";
    EXPECT_FALSE(h.logged("loaded "));

    // The clock stands just short of the 0.3 s mark, so neither the drop nor the preload may have
    // happened yet. Checking on both sides of the mark pins down the moment.
    h.advance(0.28f);
    EXPECT_FALSE(h.logged("loaded "));
    EXPECT_TRUE(TextureCache::instance().getTextureForKey("old/unused.png"));
    h.advance(0.04f);  // 0.32 s
    EXPECT_FALSE(TextureCache::instance().getTextureForKey("old/unused.png")) << "unused textures dropped at 0.3 s";
    EXPECT_TRUE(TextureCache::instance().getTextureForKey(kPicture)) << "the loading picture is in use and stays";
    EXPECT_TRUE(TextureCache::instance().getTextureForKey("next/a.png"));
    // The missing list picture is not counted; the sound list's length is.
    EXPECT_EQ(countLogs("loaded 2 images, 1 sounds and 0 musics in "), 1);

    Sprite* sprite = picture(scene.get());
    h.advance(0.16f);  // 0.48 s: before the first check
    EXPECT_EQ(sprite->getOpacity(), 255);
    // The fade starts at the 0.5 s check and lasts 0.5 s, so at 0.75 s the opacity should be near
    // 255 / 2. The margin of 8 allows for the frame in which the fade really begins.
    h.advance(0.27f);  // 0.75 s: half way through the fade
    EXPECT_NEAR(sprite->getOpacity(), 127, 8);
    EXPECT_EQ(built, 0);
    h.advance(0.2f);  // 0.95 s
    EXPECT_EQ(built, 0) << "built only when the fade has ended";
    h.advance(0.1f);  // 1.05 s
    EXPECT_EQ(built, 1);
    EXPECT_EQ(Director::instance().getRunningScene(), next.get());
    // The check repeats, so several more of them fall into these 3 s. None may start a second
    // build or a second preload.
    h.advance(3.0f);
    EXPECT_EQ(built, 1) << "the repeating check does not build it again";
    EXPECT_EQ(countLogs("loaded "), 1);
}

TEST_F(LoadingSceneTest, WithoutListsPreloadsNothingButStillDropsAndFadesAtFirstCheck) {
    test::picture("old/unused.png", 4, 4);
    auto scene = loading::create(builder());
    h.run(scene);
    // With no lists given, the preload still runs and logs zeros, and the unused picture is still
    // dropped, so the drop does not depend on having something to load.
    h.advance(0.32f);
    EXPECT_TRUE(h.logged("loaded 0 images, 0 sounds and 0 musics in "));
    EXPECT_FALSE(TextureCache::instance().getTextureForKey("old/unused.png"));
    Sprite* sprite = picture(scene.get());
    h.advance(0.2f);  // 0.52 s
    EXPECT_LT(sprite->getOpacity(), 255) << "the fade starts at the first check, 0.5 s in";
    // Brings the clock to 1.02 s, just past the end of the fade.
    h.advance(0.5f);
    EXPECT_EQ(built, 1);
}

TEST_F(LoadingSceneTest, TouchesHaveNoEffectAndTheBannerStaysHidden) {
    auto* ads = host::AdsPopupManager::sharedManager();
    // Shown beforehand so that the hiding on enter has something to hide; otherwise the check
    // below would pass by itself.
    ads->showBannerAd();
    auto scene = loading::create(builder());
    h.run(scene);
    EXPECT_FALSE(h.down({320, 568})) << "the loading scene takes no touch";
    h.up({320, 568});
    EXPECT_FALSE(ads->bannerIsShowing());
    h.advance(1.1f);
    EXPECT_FALSE(ads->bannerIsShowing()) << "showing it again is the next scene's business";
    EXPECT_EQ(built, 1);
}

TEST_F(LoadingSceneTest, ABuilderThatMakesNoSceneLeavesTheLoadingSceneRunning) {
    int calls = 0;
    auto scene = loading::create([&calls]() -> Ptr<Scene> {
        // Counts calls because a builder that gives null must not be asked again by the repeating
        // check, even after 2 s. The running scene then stays as it is, and a log line reports the
        // failure.
        ++calls;
        return nullptr;
    });
    h.run(scene);
    h.advance(2.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Director::instance().getRunningScene(), scene.get());
    EXPECT_TRUE(h.logged("no next scene was built"));
}

struct PictureCase {
    G::DeviceClass device;
    bool landscape;
    G::Target target;
    const char* picture;
};

// Separate from the fixture above because each case needs a harness built for its own device,
// orientation and platform.
class LoadingPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(LoadingPictureTest, PictureByOrientationAndDevice) {
    const PictureCase& c = GetParam();
    test::Harness h({.device = c.device, .landscape = c.landscape, .target = c.target});
    EXPECT_EQ(loading::backgroundPicture(), c.picture);
    auto scene = loading::create([] { return Scene::create(); });
    auto* background = scene->getChildren().front()->getChildByTag<game::SpriteLayer>(loading::kBackgroundTag);
    ASSERT_TRUE(background);
    // A priority below 1 together with disabled touch keeps the picture from taking touches.
    EXPECT_LT(background->getTouchPriority(), 1);
    EXPECT_FALSE(background->isTouchEnabled) << "the picture is no responder";
    // The lower left corner must land at the origin whatever the anchor and size of the picture; a
    // wrong placement would leave an uncovered strip.
    Rect box = background->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 0);
    EXPECT_FLOAT_EQ(box.origin.y, 0);
}

using G::DeviceClass;
using G::Target;
// On the desktop the size follows the device class. Landscape switches folder and file type, but
// the file name keeps the portrait order of numbers, such as 640x960 for a small phone. The two
// Android rows share the 640x1136 picture, whether the class is tablet or small phone.
INSTANTIATE_TEST_SUITE_P(
    Devices, LoadingPictureTest,
    ::testing::Values(
        PictureCase{DeviceClass::SmallPhone, false, Target::DesktopPlayer, "loadings/TAVRIK/portrait/640x960.jpg"},
        PictureCase{DeviceClass::TallPhone, false, Target::DesktopPlayer, "loadings/TAVRIK/portrait/640x1136.jpg"},
        PictureCase{DeviceClass::Tablet, false, Target::DesktopPlayer, "loadings/TAVRIK/portrait/768x1024.jpg"},
        PictureCase{DeviceClass::SmallPhone, true, Target::DesktopPlayer, "loadings/TAVRIK/landscape/640x960.png"},
        PictureCase{DeviceClass::TallPhone, true, Target::DesktopPlayer, "loadings/TAVRIK/landscape/640x1136.png"},
        PictureCase{DeviceClass::Tablet, true, Target::DesktopPlayer, "loadings/TAVRIK/landscape/768x1024.png"},
        PictureCase{DeviceClass::Tablet, false, Target::Android, "loadings/TAVRIK/portrait/640x1136.jpg"},
        PictureCase{DeviceClass::SmallPhone, false, Target::Android, "loadings/TAVRIK/portrait/640x1136.jpg"}));

}  // namespace
