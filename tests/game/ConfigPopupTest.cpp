// The rate-the-app and save-photo popups, pressed as a player presses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "game/framework/ButtonLayer.h"
#include "game/shell/Popup.h"
#include "game/shell/config_popup.h"
#include "host/Utils.h"
#include "tests/support/FileSettings.h"
#include "tests/support/Harness.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/Pictures.h"
#include "tests/support/RootScene.h"
#include "tests/support/StandInPack.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorkingDirectory.h"
#include "tests/support/WriteFaults.h"

using namespace engine;
using game::ButtonLayer;
using game::Layer;
using game::SpriteLayer;
namespace popups = game::config_popup;

namespace {

// Colours are 0xAARRGGBB: red sits in bits 16 to 23 and blue in the lowest eight, as the pixel
// test below unpacks them.
constexpr std::uint32_t kRed = 0xffff0000u, kBlue = 0xff0000ffu;

// The child of `parent` at z order `z` of type T.
template <class T>
T* atZ(Node* parent, int z) {
    // Only direct children are searched. A child at the right z order but of another type is
    // passed over, so the same z order may be shared by different types.
    for (auto& c : parent->getChildren())
        if (c->getLocalZOrder() == z)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}
// Going through world space takes the node's position, anchor and scale into account, so a tap
// there lands on the button wherever its parents put it.
Vec2 centreOf(Node* n) {
    Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

class ConfigPopupTest : public ::testing::Test {
protected:
    explicit ConfigPopupTest(test::DeviceSetup setup = {}) : h(setup) {}
    void SetUp() override {
        // The pictures' sizes become the buttons' touch areas, and the tests tap the middle of
        // them.
        for (const char* p : {"menu/rateus/3.png", "menu/share/1.png"}) test::picture(p, 60, 60);
        for (const char* p : {"menu/rateus/1.png", "menu/share/2.png"}) test::picture(p, 200, 80);
        // The watermark is blue so that the pixel test can tell it from the red photo.
        test::picture("menu/share/3.png", 100, 40, kBlue);
        root = test::runRootScene(h);
    }
    void TearDown() override {
        // These settings and the texture cache outlive a test, so each is put back here. The
        // writable folder may hold a lambda that captures the fixture, which must not be called
        // once the fixture is gone.
        RenderTexture::setWritableFolder(nullptr);
        host::Utils::setAlbumFolder("");
        popups::setStoreHost("store.example.com");
        TextureCache::instance().removeAllTextures();
    }
    void open(const game::PopupCreateFunc& create) {
        G::showPopup(
            [&](game::CloseCallback close) {
                auto p = create(close);
                // The weak handle keeps the test from owning the popup, so isOpen() sees it vanish
                // when the game lets go of it.
                popup = Weak<SpriteLayer>(p.get());
                return p;
            },
            root.get(), true);
        h.advance(0.2f);  // past the pop-in
    }
    // Press and release a button; its click runs at the end of the 0.2 s bounce.
    void press(Node* button) {
        // A failed ASSERT leaves only this helper: the missing button is recorded, but the calling
        // test runs on.
        ASSERT_TRUE(button);
        h.tap(centreOf(button));
    }
    // Closed means either destroyed or taken off its parent; both must be checked because
    // something else may still hold the popup.
    bool isOpen() const { return popup.get() && popup.get()->getParent(); }
    std::vector<std::string> opened() const {
        std::vector<std::string> out;
        for (auto& c : h.hostCalls())
            if (c.call == "openURL") out.push_back(c.args.at(0));
        return out;
    }
    // Counts the calls since the harness was made. A test that repeats an action therefore has to
    // compare with the count taken before it.
    int calls(const std::string& name) const {
        return static_cast<int>(std::count_if(h.hostCalls().begin(), h.hostCalls().end(),
                                              [&](const auto& c) { return c.call == name; }));
    }
    // The picture is as large as the canvas and filled with opaque red, so any other colour in the
    // saved file was drawn over it.
    Ptr<RenderTexture> redPicture() {
        Size canvas = *G::canvasSize;
        auto texture = RenderTexture::create(static_cast<int>(canvas.width), static_cast<int>(canvas.height));
        texture->beginWithClear(1, 0, 0, 1);
        texture->end();
        return texture;
    }

    // Members are destroyed in reverse order, so the root layer and the popup handle go before the
    // harness they were made under.
    test::Harness h;
    Ptr<Layer> root;
    Weak<SpriteLayer> popup;
};

// --- rate the app -------------------------------------------------------------------------

TEST_F(ConfigPopupTest, RateOpensTheReviewPageFromTheStoreHostAndIdThenCloses) {
    // The host and the id have to be set before open(), since the address is built together with
    // the popup.
    popups::setStoreHost("reviews.store.test");
    G::AppStoreID = "123456789";
    open(popups::createRateUs);
    G::AppStoreID = "999";  // fixed when the popup was built
    press(atZ<ButtonLayer>(popup.get(), 3));
    // The sound belongs to the press, the click to the end of the bounce, so at this point only
    // the sound has happened.
    EXPECT_EQ(h.effectsPlayed(), (std::vector<std::string>{"sfx/common/bottom icon click.mp3"}));
    EXPECT_TRUE(opened().empty()) << "not before the bounce ends";
    h.advance(0.16f);  // 0.21 s after the press
    EXPECT_EQ(opened(), (std::vector<std::string>{
                            "itms-apps://reviews.store.test/WebObjects/MZStore.woa/wa/"
                            "viewContentsUserReviews?type=Purple+Software&id=123456789"}));
    // The click does not close the popup at once: it still stands 0.21 s after the press and is
    // gone by 0.32 s.
    EXPECT_TRUE(isOpen());
    h.advance(0.11f);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(calls("showBannerAd"), 1);
}

TEST_F(ConfigPopupTest, RateWithAnEmptyOrOddStoreId) {
    G::AppStoreID = "";
    EXPECT_TRUE(popups::reviewAddress().ends_with("id="));
    open(popups::createRateUs);
    press(atZ<ButtonLayer>(popup.get(), 3));
    h.advance(0.5f);
    // With no id the button still opens the page, with an empty value at the end of the address,
    // and the popup closes as usual.
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_TRUE(opened()[0].ends_with("&id="));
    EXPECT_FALSE(isOpen());
    // A configured id can only ever be the id's value.
    G::AppStoreID = "12 3&x=\"y";
    // The blank becomes %20, the & %26, the = %3D and the quote %22. Left as it is, the & would
    // start a second parameter.
    EXPECT_TRUE(popups::reviewAddress().ends_with("&id=12%203%26x%3D%22y"));
}

TEST_F(ConfigPopupTest, CloseSoundsAtOnceAndTheRatePopupVanishesAtPointThree) {
    open(popups::createRateUs);
    Node* close = atZ<ButtonLayer>(popup.get(), 2);
    ASSERT_TRUE(close);
    // The finger is still down when the sound is checked, which shows that it does not wait for
    // the release.
    h.down(centreOf(close));
    EXPECT_EQ(h.effectsPlayed(), (std::vector<std::string>{"sfx/common/share close.mp3"}));
    h.advance(0.05f);
    h.up(centreOf(close));
    // Within a frame of 0.3 s: a delayed call started by an action's last step is counted
    // from the start of that frame.
    h.advance(0.2f);  // 0.25 s
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(calls("showBannerAd"), 0);
    h.advance(0.07f);  // 0.32 s
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(calls("showBannerAd"), 1) << "the banner comes back as the popup goes";
    EXPECT_TRUE(opened().empty());
}

struct RateLayoutCase {
    G::DeviceClass device;
    Vec2 picture, close, rate;
    const char* image;
};

class RateLayoutTest : public ::testing::TestWithParam<RateLayoutCase> {};

TEST_P(RateLayoutTest, RecordsByDevice) {
    const RateLayoutCase& c = GetParam();
    // The device has to be set before the popup is made, because the class picks both the picture
    // and the positions. This suite makes its own harness per case and so clears the texture cache
    // itself.
    test::Harness h({.device = c.device});
    test::picture(c.image, 50, 50);
    test::picture("menu/rateus/3.png", 60, 60);
    test::picture("menu/rateus/1.png", 200, 80);
    auto popup = popups::createRateUs({});
    auto* picture = atZ<SpriteLayer>(popup.get(), 1);
    auto* close = atZ<ButtonLayer>(popup.get(), 2);
    auto* rate = atZ<ButtonLayer>(popup.get(), 3);
    ASSERT_TRUE(picture && close && rate);
    // The box's origin is the lower left corner, so the expected values do not depend on the
    // nodes' anchors.
    EXPECT_EQ(picture->getBoundingBox().origin, c.picture);
    EXPECT_EQ(close->getBoundingBox().origin, c.close);
    EXPECT_EQ(rate->getBoundingBox().origin, c.rate);
    // Only the case's own picture is 50 x 50; the button pictures have other sizes.
    EXPECT_EQ(picture->getContentSize(), (Size{50, 50})) << "the device's picture";
    EXPECT_FALSE(picture->isTouchEnabled);
    EXPECT_EQ(close->getTouchPriority(), 1);
    EXPECT_EQ(popup->getContentSize(), *G::canvasSize);
    TextureCache::instance().removeAllTextures();
}

// The tablet shares the small phone's picture but has positions of its own.
INSTANTIATE_TEST_SUITE_P(
    Devices, RateLayoutTest,
    ::testing::Values(RateLayoutCase{G::DeviceClass::SmallPhone, {14, 56}, {20, 849}, {198, 158}, "menu/rateus/i4.png"},
                      RateLayoutCase{G::DeviceClass::TallPhone, {15, 96}, {20, 979}, {194, 211}, "menu/rateus/i5.png"},
                      RateLayoutCase{G::DeviceClass::Tablet, {80, 60}, {80, 840}, {250, 160}, "menu/rateus/i4.png"}));

// --- save the photo -----------------------------------------------------------------------

class SavePhotoTest : public ConfigPopupTest {
protected:
    void SetUp() override {
        ConfigPopupTest::SetUp();
        // The folder is asked for through a function at each save, so a test can change it while
        // the popup is open. The base TearDown resets both this and the album folder.
        RenderTexture::setWritableFolder([this] { return dir.path(); });
        host::Utils::setAlbumFolder(dir.path() + "album/");
    }
    void openSave() {
        // The lambda holds its own reference to the picture, which keeps it alive until the popup
        // is created.
        auto picture = redPicture();
        open([picture](game::CloseCallback close) { return popups::createSaveImage(picture, close); });
    }
    // In this popup z order 2 is the save button; in the rate popup the same z order is the close
    // button.
    ButtonLayer* saveButton() { return atZ<ButtonLayer>(popup.get(), 2); }
    std::vector<std::string> album() const {
        std::vector<std::string> names;
        // The album folder need not exist before the first photo, and a missing one counts as
        // empty.
        if (std::filesystem::exists(dir.path() + "album/"))
            for (auto& e : std::filesystem::directory_iterator(dir.path() + "album/"))
                names.push_back(e.path().filename().string());
        // Directory iteration has no set order, so the names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDir dir;
};

TEST_F(SavePhotoTest, SavesScreenshotThenConfirmsAndOkCloses) {
    openSave();
    press(saveButton());
    h.advance(0.16f);  // the click ran at the end of the bounce
    const std::string file = dir.path() + "screenshot.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_TRUE(h.hostCalled("saveToPhotosAlbum"));
    // The result of the search can be dereferenced because the ASSERT above has already ended the
    // test if there was no such call.
    EXPECT_EQ(std::find_if(h.hostCalls().begin(), h.hostCalls().end(),
                           [](auto& c) { return c.call == "saveToPhotosAlbum"; })
                  ->args.at(0),
              file);
    h.step(0);  // the album answers between two deliveries
    auto box = host::Utils::pendingMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "Photo Saved!");
    EXPECT_EQ(box->message, "Your image was saved to your Camera Roll!");
    EXPECT_EQ(box->button, "Ok");
    // The file handed over is a png, while the album keeps its copy as a jpg.
    EXPECT_EQ(album(), (std::vector<std::string>{"screenshot.jpg"}));
    EXPECT_TRUE(isOpen());
    // The popup waits for the player's Ok: only the answer starts the closing.
    ASSERT_TRUE(host::Utils::answerMessageBox());
    h.advance(0.11f);
    EXPECT_FALSE(isOpen());
}

TEST_F(SavePhotoTest, TheSavedFileIsTheUnscaledPictureWithItsWatermark) {
    openSave();
    press(saveButton());
    h.advance(0.2f);
    auto saved = image::decode(dir.path() + "screenshot.png");
    ASSERT_TRUE(saved);
    // This is the tall phone's full canvas, although the popup shows the picture scaled down.
    ASSERT_EQ(saved->width(), 640);
    ASSERT_EQ(saved->height(), 1136);
    auto channels = [&](int x, int yFromBottom) {
        // The first pixel row is the top one, so a height counted from the bottom is turned round:
        // 32 becomes row 1136 - 1 - 32 = 1103. The stride is counted in pixels here, not bytes.
        std::uint32_t p = saved->pixels()[(1136 - 1 - yFromBottom) * saved->stride() + x];
        return std::array<int, 3>{int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
    };
    auto middle = channels(320, 568);
    EXPECT_GT(middle[0], 200);
    EXPECT_LT(middle[2], 60);
    // The watermark's corner is (350, 12) on a tall phone; it is 100 x 40.
    auto mark = channels(400, 32);
    // The mark covers x 350 to 450 and y 12 to 52, so (400, 32) is its centre, while (300, 32)
    // below lies 50 to the left of it, on the plain photo.
    EXPECT_LT(mark[0], 60);
    EXPECT_GT(mark[2], 200);
    auto beside = channels(300, 32);
    EXPECT_GT(beside[0], 200) << "nothing of the holder's scale leaks into the file";
}

TEST_F(SavePhotoTest, TwoPressesGiveTwoSavesAndTwoMessagesTheFirstOkCloses) {
    openSave();
    // The second press comes during the first one's bounce, before any message is up: it
    // clicks at once, the first press at the end of its bounce.
    press(saveButton());
    h.advance(0.05f);
    press(saveButton());
    h.advance(0.3f);
    EXPECT_EQ(calls("saveToPhotosAlbum"), 2) << "the save button has no click interval";
    EXPECT_EQ(calls("messageBox"), 2);
    // The album gives the second photo a new name and does not replace the first. The hyphen sorts
    // before the dot, so screenshot-2 comes first.
    EXPECT_EQ(album(), (std::vector<std::string>{"screenshot-2.jpg", "screenshot.jpg"}));
    ASSERT_TRUE(host::Utils::answerMessageBox());
    h.advance(0.11f);
    EXPECT_FALSE(isOpen());
    const int showsAfterFirst = calls("showBannerAd");
    // The second message is still waiting after the popup has closed, so its answer arrives with
    // nothing left to close. It must not run the closing again and show the banner a second time.
    ASSERT_TRUE(host::Utils::answerMessageBox());
    h.advance(0.5f);
    EXPECT_EQ(calls("showBannerAd"), showsAfterFirst) << "the second Ok does nothing";
}

TEST_F(SavePhotoTest, AnAlbumFailureShowsNothingAndKeepsThePopup) {
    {
        // A plain file stands where a folder is needed, so the album folder cannot be made beneath
        // it. The inner block closes the stream before the save starts.
        std::ofstream(dir.path() + "blocked") << "a file where the album folder should be";
    }
    host::Utils::setAlbumFolder(dir.path() + "blocked/album/");
    openSave();
    press(saveButton());
    h.advance(0.3f);
    // The photo itself was written and handed over; only the album's step failed, and the player
    // gets no message about it.
    EXPECT_TRUE(h.hostCalled("saveToPhotosAlbum"));
    EXPECT_FALSE(h.hostCalled("messageBox"));
    EXPECT_TRUE(isOpen());
}

TEST_F(SavePhotoTest, AFailedWriteHandsNothingToTheAlbumAndKeepsThePopup) {
    // The folder does not exist, so writing the photo fails before the album is involved.
    RenderTexture::setWritableFolder([this] { return dir.path() + "missing/folder/"; });
    openSave();
    press(saveButton());
    h.advance(0.3f);
    EXPECT_FALSE(h.hostCalled("saveToPhotosAlbum"));
    EXPECT_TRUE(h.logged("save photo: the picture could not be written"));
    EXPECT_TRUE(isOpen());
    // The same popup is used again with a folder that works, which shows that a failed save leaves
    // the button usable.
    RenderTexture::setWritableFolder([this] { return dir.path(); });
    press(saveButton());
    h.advance(0.3f);
    EXPECT_TRUE(h.hostCalled("saveToPhotosAlbum")) << "the player may press save again";
}

// A full disk, whether it stops the photo's own file or its copy in the album, at the write,
// the flush or the close: no "Photo Saved!", the popup stays open, and the old photo stays.
TEST_F(SavePhotoTest, AFullDiskShowsNoSavedMessageAndKeepsThePopup) {
    struct Case {
        const char* what;
        const char* pathPart;  // the files whose writes fail
        test::WriteFaults::Step step;
        bool handedToAlbum;
    };
    // The path part and the step choose which write fails. A fault in screenshot.png stops the
    // save before the album is called. With "/album/" the photo is written and handed over, and
    // only the album's copy fails.
    const Case cases[] = {
        {"every write", "/", test::WriteFaults::Step::Write, false},
        {"the photo's flush", "screenshot.png", test::WriteFaults::Step::Sync, false},
        {"the photo's close", "screenshot.png", test::WriteFaults::Step::Close, false},
        {"the album copy", "/album/", test::WriteFaults::Step::Write, true},
        {"the album copy's close", "/album/", test::WriteFaults::Step::Close, true},
    };
    // One popup serves all the cases, so each case also shows that the failure before it left the
    // save button working.
    openSave();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Host calls pile up over the cases, so the counts are taken first and only the difference
        // is checked.
        const int albumCalls = calls("saveToPhotosAlbum"), boxes = calls("messageBox");
        {
            // The old photo is put back for each case, before the fault is set up, since the album
            // cases replace it with a new one.
            std::ofstream(dir.path() + "screenshot.png") << "the photo saved before";
        }
        test::WriteFaults full(c.pathPart, c.step);
        press(saveButton());
        h.advance(0.3f);
        // The album answers in a later delivery, so it gets its turn here; without it a wrong
        // message could go unseen.
        h.step(0);
        // This proves that the fault was really met. If no write had failed, the checks below
        // would say nothing about failures.
        EXPECT_GE(full.failed(), 1);
        EXPECT_EQ(calls("saveToPhotosAlbum") - albumCalls, c.handedToAlbum ? 1 : 0);
        EXPECT_EQ(calls("messageBox"), boxes) << "a failed save was reported as done";
        EXPECT_FALSE(host::Utils::pendingMessageBox());
        EXPECT_TRUE(isOpen());
        // A copy that breaks off must not stay in the album either, not even as a partial file.
        EXPECT_EQ(album(), std::vector<std::string>{});
        // In the album cases the new photo was written in full and rightly took the old one's
        // place, so the old text is expected only where the photo's own file failed.
        if (!c.handedToAlbum) {
            EXPECT_EQ(test::readFile(dir.path() + "screenshot.png"), "the photo saved before");
        }
    }
}

// The player's default set-up: a writable folder named relative to where the game was started,
// reached by the saved picture and the album alike through the file services.
TEST_F(SavePhotoTest, ARelativeWritableFolderStillSavesThePhoto) {
    auto& files = FileUtils::instance();
    const test::FileSettings kept;
    {
        test::WorkingDirectory cd(dir.path());
        files.setResourceRoot("assets");
        files.setWritablePath("writable");
        RenderTexture::setWritableFolder([] { return FileUtils::instance().getWritablePath(); });
        // With no album folder set, the album goes under the writable folder, as the path checked
        // at the end shows.
        host::Utils::setAlbumFolder("");
        openSave();
        press(saveButton());
        h.advance(0.2f);
        // The album's answer has to come while the working directory is still changed, because the
        // relative paths resolve against it. The checks after the block use full paths instead.
        h.step(0);
    }
    auto box = host::Utils::pendingMessageBox();
    ASSERT_TRUE(box) << "the album refused the photo";
    EXPECT_EQ(box->title, "Photo Saved!");
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "writable/album/screenshot.jpg"));
    EXPECT_TRUE(host::Utils::answerMessageBox());
}

struct PreviewCase {
    G::DeviceClass device;
    // The expected scale of the holder. On the tall phone 640 x 0.7453125 makes the preview 477
    // wide.
    float scale;
    Vec2 watermark;
};

class SavePreviewTest : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(SavePreviewTest, HolderScaleAndOrder) {
    const PreviewCase& c = GetParam();
    test::Harness h({.device = c.device});
    test::picture("menu/share/3.png", 100, 40);
    Size canvas = *G::canvasSize;
    auto texture = RenderTexture::create(static_cast<int>(canvas.width), static_cast<int>(canvas.height));
    auto popup = popups::createSaveImage(texture, {});
    auto* holder = popup->getChildByTag<SpriteLayer>(popups::kSaveHolderTag);
    ASSERT_TRUE(holder);
    // The scale sits on the holder, above the preview. The picture and the watermark under the
    // preview keep their full canvas positions, so the preview can be saved unscaled.
    EXPECT_FLOAT_EQ(holder->getScale(), c.scale);
    EXPECT_EQ(holder->getLocalZOrder(), 10);
    // The holder is centred across the canvas and raised 20.5 above the middle; on the tall phone
    // that is (320, 588.5).
    EXPECT_EQ(holder->getPosition(), (Vec2{canvas.width / 2, canvas.height / 2 + 20.5f}));
    auto* preview = holder->getChildByTag<SpriteLayer>(popups::kSavePreviewTag);
    ASSERT_TRUE(preview);
    EXPECT_EQ(texture->getParent(), preview);
    EXPECT_EQ(texture->getPosition(), (Vec2{canvas.width / 2, canvas.height / 2}));
    auto* mark = preview->getChildByTag<SpriteLayer>(popups::kSaveWatermarkTag);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->getBoundingBox().origin, c.watermark);
    // The watermark has to be drawn after the picture, which fills the canvas and would otherwise
    // hide it.
    EXPECT_GT(mark->getLocalZOrder(), texture->getLocalZOrder());
    // Above the frame and the save button, below the close button.
    EXPECT_EQ(atZ<ButtonLayer>(popup.get(), 1000)->getTouchPriority(), 1);
    EXPECT_TRUE(atZ<ButtonLayer>(popup.get(), 2));
    TextureCache::instance().removeAllTextures();
}

// The box a node's picture covers in the popup.
Rect boxOf(const Node* n) {
    const Size s = n->getContentSize();
    // Two opposite corners are enough as long as nothing is rotated. Taking the minimum and the
    // absolute difference keeps the box valid even if a negative scale swaps the corners.
    const Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
// Edges that touch still count as inside.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

// On the stand-ins a newcomer sees: the frame stands whole on the screen round the preview, and
// the watermark the photo carries leaves the save button alone.
TEST_P(SavePreviewTest, OnTheStandInsTheFrameRoundsThePreviewAndTheWatermarkLeavesTheSaveButton) {
    test::StandInPack pack;
    test::Harness h({.device = GetParam().device});
    const Size canvas = *G::canvasSize;
    auto texture = RenderTexture::create(static_cast<int>(canvas.width), static_cast<int>(canvas.height));
    auto popup = popups::createSaveImage(texture, {});
    auto* frame = atZ<SpriteLayer>(popup.get(), 1);
    auto* save = atZ<ButtonLayer>(popup.get(), 2);
    auto* holder = popup->getChildByTag<SpriteLayer>(popups::kSaveHolderTag);
    // Each lookup is guarded by the one before it, so a missing node ends in the ASSERT below and
    // not in a null access. A mark that was found implies the holder and the preview.
    auto* preview = holder ? holder->getChildByTag<SpriteLayer>(popups::kSavePreviewTag) : nullptr;
    auto* mark = preview ? preview->getChildByTag<SpriteLayer>(popups::kSaveWatermarkTag) : nullptr;
    ASSERT_TRUE(frame && save && mark);
    const Rect screen = boxOf(popup.get());  // the popup covers the screen
    EXPECT_TRUE(inside(boxOf(frame), screen)) << "the frame stands beyond the screen";
    EXPECT_TRUE(inside(boxOf(preview), boxOf(frame))) << "the preview stands beyond its frame";
    EXPECT_FALSE(boxOf(mark).intersectsRect(boxOf(save))) << "the watermark covers part of the save button";
    TextureCache::instance().removeAllTextures();
}

INSTANTIATE_TEST_SUITE_P(Devices, SavePreviewTest,
                         ::testing::Values(PreviewCase{G::DeviceClass::SmallPhone, 0.84375f, {350, 18}},
                                           PreviewCase{G::DeviceClass::TallPhone, 0.7453125f, {350, 12}},
                                           PreviewCase{G::DeviceClass::Tablet, 0.84375f, {450, 19}}));

}  // namespace
