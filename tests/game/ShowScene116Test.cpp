// The show scene of folder 116: taking the finished model over inside the makeup scene's next
// handler, its entry, and its buttons (home, map, spa, makeup, rate, save photo, More Games),
// three of which give the model's hold up.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "game/116/config_bench116.h"
#include "game/116/config_makeup116.h"
#include "game/116/scene_makeup116.h"
#include "game/116/scene_show116.h"
#include "game/benches/DressBench.h"
#include "game/framework/ButtonLayer.h"
#include "game/shell/HandOver.h"
#include "game/shell/MoreGamesData.h"
#include "game/shell/MoreGamesUI.h"
#include "game/shell/Popup.h"
#include "game/shell/SceneRegistry.h"
#include "game/shell/config_preload.h"
#include "game/shell/scene_home.h"
#include "game/shell/scene_map.h"
#include "game/tools/ScratchLayer.h"
#include "host/AdsPopupManager.h"
#include "host/Utils.h"
#include "tests/game/MoreGamesFeed.h"
#include "tests/support/Harness.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempDir.h"

using namespace engine;
using game::ButtonLayer;
using game::DressBench;
using game::Layer;
using game::ScratchLayer;
using game::SpriteLayer;
namespace show = game::scene_show116;
namespace makeup = game::scene_makeup116;
namespace tag = game::config_makeup116::tag;
using show::Button;

namespace {

constexpr int kPopupZ = game::kPopupZ;

Vec2 centreOf(const Node* n) {
    Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

std::string texturePath(const Sprite* s) { return s && s->getTexture() ? s->getTexture()->path() : ""; }

class Show116Test : public ::testing::Test {
protected:
    void SetUp() override {
        G::characterId = 3;
        G::makeup2showLayer.reset();
        G::showId = 0;
        game::config_preload::initialize();
        game::config_bench116::initialize();
        FileUtils::instance().setWritablePath(dir.path());
        RenderTexture::setWritableFolder([this] { return dir.path(); });
        host::Utils::setAlbumFolder(dir.path() + "album/");
        for (const char* p : {"116/makeup/eyeshadow/1.png", "116/makeup/eyeliner/1.png", "116/makeup/blush/1.png",
                              "116/makeup/lip/1.png"})
            test::picture(p, 120, 40, 0xffff0000u);
        for (const char* b : {"dot-large.png", "dot-medium.png", "dot-small.png"}) test::picture(b, 40, 40);
    }
    void TearDown() override {
        G::makeup2showLayer.reset();
        G::moreGamesData.reset();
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
    int calls(const std::string& call) {
        int n = 0;
        for (auto& c : h.hostCalls()) n += c.call == call;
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


TEST_F(Show116Test, TakesTheModelOverAtOnceAboveTheSparklesStopsTheMakeupLinesAndGreets) {
    h.run(makeup::create());
    h.advance(2.0f);
    SpriteLayer* m = nullptr;
    for (auto& c : atZ(root(), -1000)->getChildren())
        if (c->getLocalZOrder() == 1000) m = dynamic_cast<SpriteLayer*>(c.get());
    ASSERT_NE(m, nullptr);
    Weak<SpriteLayer> model(m);
    const Vec2 placed = m->getPosition();
    const float scale = m->getScale();
    DressBench* bench = nullptr;
    for (auto& c : root()->getChildren())
        if (auto* b = dynamic_cast<DressBench*>(c.get())) bench = b;
    Layer* makeupBackground = background();
    h.tap(centreOf(bench->getChildByTag(DressBench::kNextTag)));
    // Next acts at the end of its bounce; in that same step the model has changed hands.
    for (int i = 0; i < 60 && !G::makeup2showLayer; ++i) h.step(1.0f / 60);
    ASSERT_TRUE(model.get());
    ASSERT_EQ(G::makeup2showLayer.get(), model.get());
    EXPECT_NE(model.get()->getParent(), makeupBackground) << "taken over inside the next handler";
    for (int i = 0; i < 60 && sceneName() != show::kName; ++i) h.step(1.0f / 60);
    ASSERT_EQ(sceneName(), show::kName);
    EXPECT_EQ(model.get()->getParent(), background());
    EXPECT_EQ(model.get()->getLocalZOrder(), show::kModelZ);
    EXPECT_GT(show::kModelZ, show::kSparkleZ);
    // The harness runs the tall-phone class: moved left, otherwise kept.
    EXPECT_FLOAT_EQ(model.get()->getPosition().x, placed.x - show::kTallPhoneShift);
    EXPECT_FLOAT_EQ(model.get()->getPosition().y, placed.y);
    EXPECT_FLOAT_EQ(model.get()->getScale(), scale);
    EXPECT_EQ(G::makeup2showLayer.get(), model.get()) << "the slot keeps its hold";
    EXPECT_NE(model.get()->getChildByTag<ScratchLayer>(tag::lip), nullptr) << "the paint layers come along";

    const std::vector<AudioEvent>& events = h.audio().events();
    std::size_t greeting = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].op == AudioEvent::Op::Play && events[i].file == show::kEnterVoice) greeting = i;
    ASSERT_GT(greeting, 0u);
    EXPECT_EQ(events[greeting - 1].op, AudioEvent::Op::StopAll);
}

TEST_F(Show116Test, AsksForTheBannerAtHalfASecondAndTheInterstitialAtOneAndAHalf) {
    makeupThenNext();
    const int banners = calls("showBannerAd");
    h.advance(0.4f);
    EXPECT_EQ(calls("showBannerAd"), banners);
    h.advance(0.2f);
    EXPECT_EQ(calls("showBannerAd"), banners + 1);
    EXPECT_EQ(calls("showInterstitial"), 0);
    h.advance(1.0f);
    EXPECT_EQ(calls("showInterstitial"), 1);
}

TEST_F(Show116Test, WithAnEmptySlotTheSceneStillWorksAndHomeGivesNothingUp) {
    h.run(show::create());
    h.advance(1.0f);
    ASSERT_NE(background(), nullptr);
    EXPECT_EQ(atZ(background(), show::kModelZ), nullptr);
    press(button(Button::Rate));
    EXPECT_EQ(popups(), 1);
    h.run(show::create());
    press(button(Button::Home), 0);
    EXPECT_TRUE(reaches(game::scene_home::kName));
}

std::string spaSceneName() {
    return game::findSceneModule("scene_spa116") ? "scene_spa116" : game::scene_map::kName;
}

struct RoadCase {
    Button button;
    std::function<std::string()> scene;
    bool givesHoldUp;
};

class Show116Roads : public Show116Test, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(Show116Roads, LeadThroughTheLoadingSceneAndGiveTheHoldUpOnlyOnHomeSpaAndMakeup) {
    Weak<SpriteLayer> model(makeupThenNext());
    h.advance(2.0f);
    ButtonLayer* b = button(GetParam().button);
    ASSERT_NE(b, nullptr);
    const std::size_t before = h.effectsPlayed().size();
    press(b, 0);
    EXPECT_EQ(G::makeup2showLayer == nullptr, GetParam().givesHoldUp);
    const std::vector<std::string> played = h.effectsPlayed();
    ASSERT_GT(played.size(), before);
    EXPECT_EQ(played[before], show::kClickSound);
    EXPECT_TRUE(reaches(GetParam().scene())) << sceneName();
    h.advance(0.5f);
    if (GetParam().givesHoldUp) {
        EXPECT_FALSE(model.get()) << "the model ends with the show scene";
    } else {
        EXPECT_TRUE(model.get());
        EXPECT_EQ(G::makeup2showLayer.get(), model.get());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Show116Roads,
    ::testing::Values(RoadCase{Button::Home, [] { return std::string(game::scene_home::kName); }, true},
                      RoadCase{Button::Map, [] { return std::string(game::scene_map::kName); }, false},
                      RoadCase{Button::Spa, spaSceneName, true},
                      RoadCase{Button::Makeup, [] { return std::string(makeup::kName); }, true}),
    [](const ::testing::TestParamInfo<RoadCase>& info) { return std::string(show::buttonName(info.param.button)); });

TEST_F(Show116Test, ButtonIntervalsAndPictures) {
    struct Case {
        Button button;
        float interval;
        const char* image;
    };
    for (Case c : {Case{Button::Home, 0, "menu/home.png"}, Case{Button::Rate, 0, "menu/rateus.png"},
                   Case{Button::Save, 0, "menu/save.png"}, Case{Button::Spa, 1, "116/10.png"},
                   Case{Button::Makeup, 1, "116/11.png"}, Case{Button::Map, 1, "menu/2.png"}}) {
        SCOPED_TRACE(show::buttonName(c.button));
        test::picture(c.image, 100, 80)->setPath(c.image);
        h.run(show::create());
        EXPECT_FLOAT_EQ(button(c.button)->minClickInterval, c.interval);
        EXPECT_EQ(texturePath(button(c.button)->normalSprite()), c.image);
    }
}

TEST_F(Show116Test, ATouchEndingOffTheButtonStillFiresIt) {
    makeupThenNext();
    h.advance(2.0f);
    ButtonLayer* map = button(Button::Map);
    h.down(centreOf(map));
    h.advance(0.05f);
    h.up({centreOf(map).x - 300, centreOf(map).y - 300});
    EXPECT_TRUE(reaches(game::scene_map::kName)) << sceneName();
}

TEST_F(Show116Test, APopupTakesEveryTouchSoSaveCannotStackASecond) {
    makeupThenNext();
    h.advance(2.0f);
    press(button(Button::Save));
    EXPECT_EQ(popups(), 1);
    press(button(Button::Save));
    EXPECT_EQ(popups(), 1);
}

TEST_F(Show116Test, MoreGamesOpensTheListAndHidesTheBanner) {
    test::MoreGamesFeed feed;
    feed.serve({{.name = "One", .icon = "one.png"}, {.name = "Two", .icon = "two.png"}});
    ASSERT_TRUE(feed.fetch());
    G::moreGamesData = feed.feed;
    makeupThenNext();
    h.advance(2.0f);
    auto* moreGames = dynamic_cast<game::MoreGamesButton*>(root()->getChildByTag(show::kMoreGamesTag));
    ASSERT_NE(moreGames, nullptr);
    const int hides = calls("hideBannerAd");
    h.tap(centreOf(moreGames));
    h.advance(0.3f);
    EXPECT_EQ(popups(), 1);
    EXPECT_GT(calls("hideBannerAd"), hides);
    G::moreGamesData.reset();
}

}  // namespace
