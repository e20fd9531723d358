// The show scene of folder 114: taking the finished model over while it is built, its quiet
// entry and early adverts, and its buttons (home, spa and makeup give the model back as they
// leave; map keeps it; rate, save photo).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "game/114/config_bench114.h"
#include "game/114/config_makeup114.h"
#include "game/114/scene_makeup114.h"
#include "game/114/scene_show114.h"
#include "game/benches/DressBench.h"
#include "game/framework/ButtonLayer.h"
#include "game/shell/HandOver.h"
#include "game/shell/Popup.h"
#include "game/shell/SceneRegistry.h"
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
namespace show = game::scene_show114;
namespace makeup = game::scene_makeup114;
namespace config = game::config_makeup114;
using show::Button;

namespace {

constexpr int kPopupZ = game::kPopupZ;
constexpr const char* kClick = "sfx/common/menu-item-click.mp3";

Vec2 centreOf(const Node* n) {
    Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

std::string texturePath(const Sprite* s) { return s && s->getTexture() ? s->getTexture()->path() : ""; }

class Show114Test : public ::testing::Test {
protected:
    void SetUp() override {
        G::characterId = 3;
        G::makeup2showLayer.reset();
        G::showId = 0;
        game::config_preload::initialize();
        game::config_bench114::initialize();
        FileUtils::instance().setWritablePath(dir.path());
        RenderTexture::setWritableFolder([this] { return dir.path(); });
        host::Utils::setAlbumFolder(dir.path() + "album/");
        test::picture("114/makeup/hair/3/1.png", 60, 40, 0xffff0000u);
        for (const char* p : {"114/model/black/5-1.png", "114/model/black/5-2.png", "114/model/black/5-3.png"})
            test::picture(p, 30, 20)->setPath(p);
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
    int calls(const std::string& call) {
        int n = 0;
        for (auto& c : h.hostCalls()) n += c.call == call;
        return n;
    }
    void press(Node* n, float after = 0.3f) {
        h.tap(centreOf(n));
        h.advance(after);
    }
    // The makeup scene entered and left by next; returns its model as the next is pressed.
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
    bool reaches(const std::string& name) {
        for (int i = 0; i < 1000 && sceneName() != name; ++i) h.step(1.0f / 60);
        return sceneName() == name;
    }

    test::TempDir dir;
    test::Harness h;
};

TEST_F(Show114Test, TakesTheModelOverAboveTheSparklesAtOnceAndEntersQuietly) {
    h.run(makeup::create());
    h.advance(2.0f);
    Weak<SpriteLayer> model(nullptr);
    for (auto& m : atZ(root(), -1000)->getChildren())
        if (m->getLocalZOrder() == 1000) model = Weak<SpriteLayer>(dynamic_cast<SpriteLayer*>(m.get()));
    ASSERT_TRUE(model.get());
    const Vec2 placed = model.get()->getPosition();
    G::makeup2showLayer = Ptr<Layer>(model.get());
    Ptr<Scene> scene = show::create();
    // Taken during the build, before the show scene ever runs.
    ASSERT_NE(model.get()->getParent(), nullptr);
    EXPECT_EQ(model.get()->getParent()->getLocalZOrder(), -1000);
    EXPECT_EQ(model.get()->getParent()->getParent()->getParent(), scene.get());
    EXPECT_EQ(model.get()->getLocalZOrder(), show::kModelZ);
    EXPECT_GT(show::kModelZ, show::kSparkleZ);
    EXPECT_EQ(model.get()->getPosition(), placed);
    EXPECT_EQ(G::makeup2showLayer.get(), model.get()) << "the slot keeps its hold";

    const std::size_t before = h.audio().events().size();
    Director::instance().replaceScene(scene, 0.2f);
    h.advance(0.3f);
    EXPECT_EQ(sceneName(), show::kName);
    const std::vector<AudioEvent>& events = h.audio().events();
    ASSERT_GT(events.size(), before);
    EXPECT_EQ(events[before].op, AudioEvent::Op::StopAll) << "the makeup lines end here";
    for (std::size_t i = before; i < events.size(); ++i)
        EXPECT_NE(events[i].op, AudioEvent::Op::Play) << "no voice of its own: " << events[i].file;

    // The blink loop goes on in the new scene.
    auto* lash = model.get()->getChildByTag<SpriteLayer>(game::config_makeup114::tag::eyelash);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        h.advance(0.02f);
        seen.insert(texturePath(lash->getSprite()));
    }
    EXPECT_TRUE(seen.count("114/model/black/5-1.png"));
    EXPECT_TRUE(seen.count("114/model/black/5-3.png"));
}

TEST_F(Show114Test, AsksForTheBannerAndTheInterstitialHalfASecondAfterEntering) {
    makeupThenNext();
    const int banners = calls("showBannerAd");
    const int interstitials = calls("showInterstitial");
    h.advance(0.3f);
    EXPECT_EQ(calls("showBannerAd"), banners);
    EXPECT_EQ(calls("showInterstitial"), interstitials);
    h.advance(0.3f);
    EXPECT_EQ(calls("showBannerAd"), banners + 1);
    EXPECT_EQ(calls("showInterstitial"), interstitials + 1);
}

TEST_F(Show114Test, WithAnEmptySlotTheSceneStillWorksAndHomeGivesNothingUp) {
    h.run(show::create());
    h.advance(1.0f);
    EXPECT_EQ(atZ(background(), show::kModelZ), nullptr);
    press(button(Button::Rate));
    EXPECT_EQ(popups(), 1);
    h.run(show::create());
    h.advance(1.0f);
    press(button(Button::Home), 0);
    EXPECT_TRUE(reaches(game::scene_home::kName));
}

std::string spaSceneName() {
    return game::findSceneModule("scene_spa114") ? "scene_spa114" : game::scene_map::kName;
}

struct RoadCase {
    Button button;
    std::function<std::string()> scene;
    bool givesUp;
};

class Show114Roads : public Show114Test, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(Show114Roads, LeadThroughTheLoadingSceneAndGiveTheHoldUpOnceWhereTheyShould) {
    Weak<SpriteLayer> model(makeupThenNext());
    h.advance(2.0f);
    ButtonLayer* b = button(GetParam().button);
    ASSERT_NE(b, nullptr);
    const std::size_t before = h.effectsPlayed().size();
    press(b, 0);
    const std::vector<std::string> played = h.effectsPlayed();
    ASSERT_GT(played.size(), before);
    EXPECT_EQ(played[before], kClick);
    EXPECT_EQ(G::makeup2showLayer == nullptr, GetParam().givesUp) << "the slot is emptied in the same step";
    EXPECT_TRUE(reaches(GetParam().scene())) << sceneName();
    EXPECT_EQ(!model.get(), GetParam().givesUp) << "given up, the model ends with its scene";
    // A second give-up finds the slot empty and does nothing.
    G::resetAllInstance();
    h.step(0);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Show114Roads,
    ::testing::Values(RoadCase{Button::Home, [] { return std::string(game::scene_home::kName); }, true},
                      RoadCase{Button::Spa, spaSceneName, true},
                      RoadCase{Button::Makeup, [] { return std::string(makeup::kName); }, true},
                      RoadCase{Button::Map, [] { return std::string(game::scene_map::kName); }, false}),
    [](const ::testing::TestParamInfo<RoadCase>& info) { return std::string(show::buttonName(info.param.button)); });

TEST_F(Show114Test, ButtonsPicturesAndIntervals) {
    struct Case {
        Button button;
        float interval;
    };
    h.run(show::create());
    for (Case c : {Case{Button::Home, 0}, Case{Button::Rate, 0}, Case{Button::Save, 0}, Case{Button::Spa, 1},
                   Case{Button::Makeup, 1}, Case{Button::Map, 1}}) {
        SCOPED_TRACE(show::buttonName(c.button));
        ASSERT_NE(button(c.button), nullptr);
        EXPECT_FLOAT_EQ(button(c.button)->minClickInterval, c.interval);
    }
    // Spa above makeup on the right; save below home on the left.
    EXPECT_GT(centreOf(button(Button::Spa)).y, centreOf(button(Button::Makeup)).y);
    EXPECT_GT(centreOf(button(Button::Home)).y, centreOf(button(Button::Save)).y);
    auto* picture = background()->getChildByTag<SpriteLayer>(show::kBackgroundPictureTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getLocalZOrder(), 0);
}

TEST_F(Show114Test, APopupTakesEveryTouchSoSaveCannotStackASecond) {
    makeupThenNext();
    h.advance(2.0f);
    press(button(Button::Save));
    EXPECT_EQ(popups(), 1);
    press(button(Button::Save));
    EXPECT_EQ(popups(), 1);
}

}  // namespace
