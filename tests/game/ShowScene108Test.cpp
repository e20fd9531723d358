// The show scene of folder 108: taking the finished model over from the makeup scene, its
// entry, and its buttons (home, map, spa, makeup, rate, save photo, about).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "game/108/config_bench108.h"
#include "game/108/scene_makeup108.h"
#include "game/108/scene_show108.h"
#include "game/108/scene_spa108.h"
#include "game/benches/DressBench.h"
#include "game/framework/ButtonLayer.h"
#include "game/shell/HandOver.h"
#include "game/shell/config_preload.h"
#include "game/shell/scene_home.h"
#include "game/shell/scene_map.h"
#include "game/tools/ScratchLayer.h"
#include "host/Utils.h"
#include "tests/support/Harness.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempDir.h"

using namespace engine;
using game::ButtonLayer;
using game::DressBench;
using game::Layer;
using game::ScratchLayer;
using game::SpriteLayer;
namespace show = game::scene_show108;
namespace makeup = game::scene_makeup108;
using show::Button;

namespace {

constexpr int kPopupZ = 1000000;

Vec2 centreOf(const Node* n) {
    Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

std::string texturePath(const Sprite* s) { return s && s->getTexture() ? s->getTexture()->path() : ""; }

class Show108Test : public ::testing::Test {
protected:
    explicit Show108Test(test::DeviceSetup setup = {}) : h(setup) {}

    void SetUp() override {
        G::characterId = 2;
        G::makeup2showLayer.reset();
        G::showId = 0;
        game::config_preload::initialize();
        game::config_bench108::initialize();
        FileUtils::instance().setWritablePath(dir.path());
        RenderTexture::setWritableFolder([this] { return dir.path(); });
        host::Utils::setAlbumFolder(dir.path() + "album/");
        test::picture("108/makeup/lip1/1.png", 120, 40, 0xffff0000u);
        for (const char* b : {"dot-large.png", "dot-medium.png", "dot-small.png"}) test::picture(b, 40, 40);
    }
    void TearDown() override {
        G::makeup2showLayer.reset();
        ButtonLayer::setClassDefaultTouchSound(std::nullopt);
        Director::instance().reset();
        TextureCache::instance().removeAllTextures();
        FileUtils::instance().setWritablePath("");
        RenderTexture::setWritableFolder({});
    }

    Layer* root() {
        Scene* s = Director::instance().getRunningScene();
        return s && !s->getChildren().empty() ? dynamic_cast<Layer*>(s->getChildren().front().get()) : nullptr;
    }
    std::string sceneName() {
        Scene* s = Director::instance().getRunningScene();
        return s ? s->getName() : "";
    }
    Node* atZ(Node* parent, int z) {
        for (auto& c : parent->getChildren())
            if (c->getLocalZOrder() == z) return c.get();
        return nullptr;
    }
    Layer* background() { return dynamic_cast<Layer*>(atZ(root(), -1000)); }
    ButtonLayer* button(Button b) {
        for (auto& c : root()->getChildren())
            if (c->getName() == show::buttonName(b)) return dynamic_cast<ButtonLayer*>(c.get());
        return nullptr;
    }
    int popups() {
        int n = 0;
        for (auto& c : root()->getChildren()) n += c->getLocalZOrder() == kPopupZ;
        return n;
    }
    void press(Node* n, float after = 0.3f) {
        h.tap(centreOf(n));
        h.advance(after);
    }
    // The makeup scene entered and left by next; returns its model once the show scene runs.
    SpriteLayer* makeupThenNext() {
        h.run(makeup::create());
        h.advance(2.0f);
        Layer* r = root();
        DressBench* bench = nullptr;
        for (auto& c : r->getChildren())
            if (auto* b = dynamic_cast<DressBench*>(c.get())) bench = b;
        SpriteLayer* model = nullptr;
        for (auto& m : atZ(r, -1000)->getChildren())
            if (m->getLocalZOrder() == 1000) model = dynamic_cast<SpriteLayer*>(m.get());
        h.clearLogs();
        h.tap(centreOf(bench->getChildByTag(DressBench::kNextTag)));
        for (int i = 0; i < 60 && sceneName() != show::kName; ++i) h.step(1.0f / 60);
        return model;
    }
    // Runs until the running scene is `name` (through the loading scene) or 10 s passed.
    bool reaches(const std::string& name) {
        for (int i = 0; i < 1000 && sceneName() != name; ++i) h.step(1.0f / 60);
        return sceneName() == name;
    }

    test::TempDir dir;
    test::Harness h;
};

TEST_F(Show108Test, TakesTheModelOverBelowTheSparklesAndGreets) {
    const std::size_t before = h.effectsPlayed().size();
    Weak<SpriteLayer> model(makeupThenNext());
    h.step(0);
    ASSERT_TRUE(model.get());
    EXPECT_EQ(model.get()->getParent(), background()) << "taken over as the fade begins";
    EXPECT_EQ(model.get()->getLocalZOrder(), show::kModelZ);
    EXPECT_LT(show::kModelZ, show::kSparkleZ);
    const std::vector<std::string> played = h.effectsPlayed();
    ASSERT_GT(played.size(), before);
    EXPECT_EQ(played.back(), show::kEnterVoice);

    // The lip layer let its picture go on leaving and made it again on arriving.
    ScratchLayer* lip = model.get()->getChildByTag<ScratchLayer>(makeup::kLipTag);
    ASSERT_NE(lip, nullptr);
    EXPECT_TRUE(h.logged("cleanup the scratch layer (tag 210) on exit"));
    EXPECT_NE(lip->scratchSprite, nullptr);

    h.advance(1.0f);
    // The blink loop goes on in the new scene.
    auto* eyes = model.get()->getChildByTag<SpriteLayer>(makeup::kEyesTag);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        h.advance(0.02f);
        seen.insert(texturePath(eyes->getSprite()));
    }
    EXPECT_TRUE(seen.count("108/spa/closeeye/2-3.png"));
    EXPECT_TRUE(seen.count("108/spa/closeeye/2-1.png"));
    EXPECT_EQ(G::makeup2showLayer.get(), model.get()) << "the slot keeps its hold";
    for (const AudioEvent& e : h.audio().events()) EXPECT_NE(e.op, AudioEvent::Op::StopAll);
}

TEST_F(Show108Test, AsksForTheBannerAtHalfASecondAndTheInterstitialAtOneAndAHalf) {
    makeupThenNext();
    auto count = [this](const std::string& call) {
        int n = 0;
        for (auto& c : h.hostCalls()) n += c.call == call;
        return n;
    };
    const int banners = count("showBannerAd");
    h.advance(0.4f);
    EXPECT_EQ(count("showBannerAd"), banners);
    h.advance(0.2f);
    EXPECT_EQ(count("showBannerAd"), banners + 1);
    EXPECT_EQ(count("showInterstitial"), 0);
    h.advance(1.0f);
    EXPECT_EQ(count("showInterstitial"), 1);
}

TEST_F(Show108Test, WithoutAHandedOverModelTheSceneStillWorks) {
    for (int showId : {0, 2}) {
        SCOPED_TRACE(showId);
        G::showId = showId;
        h.run(show::create());
        h.advance(1.0f);
        ASSERT_NE(background(), nullptr);
        EXPECT_EQ(atZ(background(), show::kModelZ), nullptr);
        press(button(Button::Rate));
        EXPECT_EQ(popups(), 1);
    }
    // A model in the slot but not from a makeup scene that says so stays where it is.
    auto stray = Layer::create();
    G::makeup2showLayer = stray;
    G::showId = 0;
    h.run(show::create());
    h.advance(0.1f);
    EXPECT_EQ(stray->getParent(), nullptr);
}

struct RoadCase {
    Button button;
    const char* scene;
};

class Show108Roads : public Show108Test, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(Show108Roads, LeadThroughTheLoadingSceneAndKeepTheHold) {
    Weak<SpriteLayer> model(makeupThenNext());
    h.advance(2.0f);
    h.clearLogs();
    ButtonLayer* b = button(GetParam().button);
    ASSERT_NE(b, nullptr);
    const std::size_t before = h.effectsPlayed().size();
    press(b, 0);
    const std::vector<std::string> played = h.effectsPlayed();
    ASSERT_GT(played.size(), before);
    EXPECT_EQ(played[before], show::kClickSound);
    EXPECT_TRUE(reaches(GetParam().scene)) << sceneName();
    EXPECT_TRUE(model.get()) << "the hold stays until the next makeup of this folder";
    EXPECT_EQ(G::makeup2showLayer.get(), model.get());
}

INSTANTIATE_TEST_SUITE_P(Buttons, Show108Roads,
                         ::testing::Values(RoadCase{Button::Home, game::scene_home::kName},
                                           RoadCase{Button::Map, game::scene_map::kName},
                                           RoadCase{Button::Spa, game::scene_spa108::kName},
                                           RoadCase{Button::Makeup, makeup::kName}));

TEST_F(Show108Test, ATouchEndingOffTheButtonStillFiresIt) {
    makeupThenNext();
    h.advance(2.0f);
    ButtonLayer* map = button(Button::Map);
    h.down(centreOf(map));
    h.advance(0.05f);
    h.up({centreOf(map).x - 300, centreOf(map).y - 300});
    EXPECT_TRUE(reaches(game::scene_map::kName));
}

TEST_F(Show108Test, APopupTakesEveryTouchSoSaveCannotStackASecond) {
    makeupThenNext();
    h.advance(2.0f);
    press(button(Button::Rate));
    EXPECT_EQ(popups(), 1);
    // The popup takes every touch: save underneath cannot open a second.
    press(button(Button::Save));
    EXPECT_EQ(popups(), 1);
}

TEST_F(Show108Test, SaveHandsACanvasSizedPhotoToTheSavePopup) {
    makeupThenNext();
    h.advance(2.0f);
    press(button(Button::Save));
    ASSERT_EQ(popups(), 1);
    Node* popup = atZ(root(), kPopupZ);
    // The photo is the only render texture under the popup.
    std::vector<RenderTexture*> photos;
    std::function<void(Node*)> walk = [&](Node* n) {
        if (auto* rt = dynamic_cast<RenderTexture*>(n)) photos.push_back(rt);
        for (auto& c : n->getChildren()) walk(c.get());
    };
    walk(popup);
    ASSERT_EQ(photos.size(), 1u);
    const Size canvas = G::canvasSize.value_or(Size{});
    EXPECT_EQ(photos[0]->width(), static_cast<int>(canvas.width));
    EXPECT_EQ(photos[0]->height(), static_cast<int>(canvas.height));
    press(button(Button::Save));
    EXPECT_EQ(popups(), 1) << "one popup at a time";

    // The popup's own save button puts the photo in the album.
    ButtonLayer* store = nullptr;
    for (auto& c : popup->getChildren())
        if (c->getLocalZOrder() == 2) store = dynamic_cast<ButtonLayer*>(c.get());
    ASSERT_NE(store, nullptr);
    press(store, 0.5f);
    EXPECT_TRUE(h.hostCalled("saveToPhotosAlbum"));
}

// The model's place on each device class: where it lands at the take-over, and where it
// settles (and at what scale) half a second after the show scene entered.
struct PoseCase {
    G::DeviceClass device;
    Vec2 landing, settled;
    float scale;
};

class Show108Pose : public Show108Test, public ::testing::WithParamInterface<PoseCase> {
protected:
    Show108Pose() : Show108Test({.device = GetParam().device}) {}
};

TEST_P(Show108Pose, LandsThenSettlesBesideTheCanvasCentre) {
    const PoseCase& c = GetParam();
    Weak<SpriteLayer> model(makeupThenNext());
    h.step(0);
    ASSERT_TRUE(model.get());
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    const Size canvas = G::canvasSize.value_or(Size{});
    const Vec2 centre{origin.x + canvas.width / 2, origin.y + canvas.height / 2};
    EXPECT_FLOAT_EQ(model.get()->getPositionX(), centre.x + c.landing.x);
    EXPECT_FLOAT_EQ(model.get()->getPositionY(), centre.y + c.landing.y);
    h.advance(1.2f);
    EXPECT_FLOAT_EQ(model.get()->getPositionX(), centre.x + c.settled.x);
    EXPECT_FLOAT_EQ(model.get()->getPositionY(), centre.y + c.settled.y);
    EXPECT_FLOAT_EQ(model.get()->getScale(), c.scale);
}

INSTANTIATE_TEST_SUITE_P(Devices, Show108Pose,
                         ::testing::Values(PoseCase{G::DeviceClass::SmallPhone, {0, -100}, {0, -80}, 0.9f},
                                           PoseCase{G::DeviceClass::TallPhone, {0, 0}, {0, 0}, 1.0f},
                                           PoseCase{G::DeviceClass::Tablet, {60, -100}, {80, -20}, 0.98f}));

TEST_F(Show108Test, AboutOpensTheNativeAboutPage) {
    makeupThenNext();
    h.advance(2.0f);
    press(button(Button::About));
    EXPECT_TRUE(h.hostCalled("showAboutUsPage"));
    EXPECT_EQ(h.effectsPlayed().back(), show::kClickSound);
    EXPECT_EQ(sceneName(), show::kName);
}

}  // namespace
