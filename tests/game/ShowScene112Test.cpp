// The show scene of folder 112: taking the dressed model over from the makeup scene during
// the fade, its entry, and its buttons (home, map, spa, makeup, rate, save photo, More Games).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "game/112/config_bench112.h"
#include "game/112/config_makeup112.h"
#include "game/112/scene_makeup112.h"
#include "game/112/scene_show112.h"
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
using game::SpriteLayer;
namespace show = game::scene_show112;
namespace makeup = game::scene_makeup112;
namespace tag = game::config_makeup112::tag;
using show::Button;

namespace {

constexpr int kPopupZ = game::kPopupZ;

Vec2 centreOf(const Node* n) {
    Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

std::string texturePath(const Sprite* s) { return s && s->getTexture() ? s->getTexture()->path() : ""; }

class Show112Test : public ::testing::Test {
protected:
    void SetUp() override {
        G::characterId = 2;
        G::makeup2showLayer.reset();
        G::showId = 0;
        game::config_preload::initialize();
        game::config_bench112::initialize();
        FileUtils::instance().setWritablePath(dir.path());
        RenderTexture::setWritableFolder([this] { return dir.path(); });
        host::Utils::setAlbumFolder(dir.path() + "album/");
        for (const char* p : {"112/model/2/2-1.png", "112/model/2/2-2.png"}) test::picture(p, 80, 30)->setPath(p);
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

TEST_F(Show112Test, TakesTheModelOverBelowTheSparklesStopsTheMakeupLinesAndGreets) {
    Weak<SpriteLayer> model(makeupThenNext());
    ASSERT_TRUE(model.get());
    const Vec2 placed = model.get()->getPosition();
    const float scale = model.get()->getScale();
    h.step(0);
    EXPECT_EQ(model.get()->getParent(), background()) << "taken over as the fade begins";
    EXPECT_EQ(model.get()->getLocalZOrder(), show::kModelZ);
    EXPECT_LT(show::kModelZ, show::kSparkleZ);
    EXPECT_EQ(model.get()->getPosition(), placed) << "kept where the makeup scene had it";
    EXPECT_FLOAT_EQ(model.get()->getScale(), scale);
    EXPECT_EQ(G::makeup2showLayer.get(), model.get()) << "the slot keeps its hold";

    // The show's entry: stop all effects, then the greeting.
    const std::vector<AudioEvent>& events = h.audio().events();
    std::size_t greeting = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].op == AudioEvent::Op::Play && events[i].file == show::kEnterVoice) greeting = i;
    ASSERT_GT(greeting, 0u);
    EXPECT_EQ(events[greeting - 1].op, AudioEvent::Op::StopAll) << "the makeup lines end before the greeting";

    EXPECT_TRUE(model.get()->getChildByTag(tag::underwear)->isVisible()) << "she arrives as she was dressed";

    // The blink loop goes on in the new scene.
    h.advance(1.0f);
    auto* eyes = model.get()->getChildByTag<SpriteLayer>(tag::closeEye);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        h.advance(0.02f);
        seen.insert(texturePath(eyes->getSprite()));
    }
    EXPECT_TRUE(seen.count("112/model/2/2-2.png"));
    EXPECT_TRUE(seen.count("112/model/2/2-1.png"));
}

TEST_F(Show112Test, AsksForTheBannerAtHalfASecondAndTheInterstitialAtOneAndAHalf) {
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

TEST_F(Show112Test, WithAnEmptySlotTheSceneStillWorks) {
    h.run(show::create());
    h.advance(1.0f);
    ASSERT_NE(background(), nullptr);
    EXPECT_EQ(atZ(background(), show::kModelZ), nullptr);
    press(button(Button::Rate));
    EXPECT_EQ(popups(), 1);
}

// The spa stage is found by name; a build without it goes to the map.
std::string spaSceneName() {
    return game::findSceneModule("scene_spa112") ? "scene_spa112" : game::scene_map::kName;
}

struct RoadCase {
    Button button;
    std::function<std::string()> scene;
};

class Show112Roads : public Show112Test, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(Show112Roads, LeadThroughTheLoadingSceneAndKeepTheHold) {
    Weak<SpriteLayer> model(makeupThenNext());
    h.advance(2.0f);
    ButtonLayer* b = button(GetParam().button);
    ASSERT_NE(b, nullptr);
    const std::size_t before = h.effectsPlayed().size();
    press(b, 0);
    const std::vector<std::string> played = h.effectsPlayed();
    ASSERT_GT(played.size(), before);
    EXPECT_EQ(played[before], show::kClickSound);
    EXPECT_TRUE(reaches(GetParam().scene())) << sceneName();
    EXPECT_TRUE(model.get()) << "no road of this folder gives the hold up";
    EXPECT_EQ(G::makeup2showLayer.get(), model.get());
}

INSTANTIATE_TEST_SUITE_P(Buttons, Show112Roads,
                         ::testing::Values(RoadCase{Button::Home, [] { return std::string(game::scene_home::kName); }},
                                           RoadCase{Button::Map, [] { return std::string(game::scene_map::kName); }},
                                           RoadCase{Button::Spa, spaSceneName},
                                           RoadCase{Button::Makeup, [] { return std::string(makeup::kName); }}),
                         [](const ::testing::TestParamInfo<RoadCase>& info) {
                             return std::string(show::buttonName(info.param.button));
                         });

TEST_F(Show112Test, ATouchEndingOffTheButtonStillFiresIt) {
    makeupThenNext();
    h.advance(2.0f);
    ButtonLayer* map = button(Button::Map);
    h.down(centreOf(map));
    h.advance(0.05f);
    h.up({centreOf(map).x - 300, centreOf(map).y - 300});
    EXPECT_TRUE(reaches(game::scene_map::kName));
}

TEST_F(Show112Test, MapSpaAndMakeupIgnoreTouchesForASecondAfterEachTouchEnd) {
    struct Case {
        Button button;
        float interval;
    };
    for (Case c : {Case{Button::Home, 0}, Case{Button::Rate, 0}, Case{Button::Save, 0}, Case{Button::Spa, 1},
                   Case{Button::Makeup, 1}, Case{Button::Map, 1}}) {
        SCOPED_TRACE(show::buttonName(c.button));
        h.run(show::create());
        EXPECT_FLOAT_EQ(button(c.button)->minClickInterval, c.interval);
    }
}

TEST_F(Show112Test, APopupTakesEveryTouchSoSaveCannotStackASecond) {
    makeupThenNext();
    h.advance(2.0f);
    press(button(Button::Save));
    EXPECT_EQ(popups(), 1);
    press(button(Button::Save));
    EXPECT_EQ(popups(), 1);
}

TEST_F(Show112Test, SaveHandsACanvasSizedPhotoToTheSavePopup) {
    makeupThenNext();
    h.advance(2.0f);
    press(button(Button::Save));
    ASSERT_EQ(popups(), 1);
    Node* popup = atZ(root(), kPopupZ);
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

    ButtonLayer* store = nullptr;
    for (auto& c : popup->getChildren())
        if (c->getLocalZOrder() == 2) store = dynamic_cast<ButtonLayer*>(c.get());
    ASSERT_NE(store, nullptr);
    press(store, 0.5f);
    EXPECT_TRUE(h.hostCalled("saveToPhotosAlbum"));
}

TEST_F(Show112Test, MoreGamesOpensTheListAndHidesTheBanner) {
    test::MoreGamesFeed feed;
    feed.serve({{.name = "One", .icon = "one.png"}, {.name = "Two", .icon = "two.png"}});
    ASSERT_TRUE(feed.fetch());
    G::moreGamesData = feed.feed;
    makeupThenNext();
    h.advance(2.0f);
    auto* moreGames = dynamic_cast<game::MoreGamesButton*>(root()->getChildByTag(show::kMoreGamesTag));
    ASSERT_NE(moreGames, nullptr);
    EXPECT_EQ(moreGames->getLocalZOrder(), show::kMoreGamesZ);
    // In the bottom-right corner, below rate.
    const Size canvas = G::canvasSize.value_or(Size{});
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    EXPECT_GT(centreOf(moreGames).x, origin.x + canvas.width / 2);
    EXPECT_LT(centreOf(moreGames).y, centreOf(button(Button::Rate)).y);

    const int hides = calls("hideBannerAd");
    h.tap(centreOf(moreGames));
    h.advance(0.3f);
    EXPECT_EQ(popups(), 1);
    EXPECT_GT(calls("hideBannerAd"), hides) << "the banner goes away under the list";
    G::moreGamesData.reset();
}

}  // namespace
