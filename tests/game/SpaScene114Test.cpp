// The spa scene of folder 114 on the virtual clock: its enter sequence, the treatments done
// with real drags (their sounds, the reaction face, the completions) and the way to makeup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/114/config_bench114.h"
#include "game/114/config_spa114.h"
#include "game/114/scene_spa114.h"
#include "game/benches/BenchRoutes.h"
#include "game/benches/SpaBench.h"
#include "game/framework/ButtonLayer.h"
#include "game/framework/StoryBoard.h"
#include "game/loadings/TAVRIK/scene_loading.h"
#include "game/tools/Marks.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolLayer.h"
#include "tests/support/Harness.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempDir.h"

using namespace engine;
using game::ButtonLayer;
using game::Layer;
using game::ScratchLayer;
using game::SpaBench;
using game::SpaBenchMenuLayer;
using game::SpriteLayer;
using game::StoryBoard;
using game::ToolLayer;
namespace spa = game::scene_spa114;
namespace cfg = game::config_spa114;

namespace {

std::string voice(const char* f) { return std::string("sfx/114/spa/") + f; }
const std::string kScissors = voice("2 - Whoops, did you accidentally snip off too much hair.mp3");
const std::string kOintment = voice("3 - Oops, that's disgusting!.mp3");
const std::string kCap = voice("4 - Fantastic!.mp3");
const std::string kTonic = voice("5 - Perfect.mp3");
const std::string kIce = voice("6 - Amazing.mp3");
const std::string kShampoo = voice("7 - Hum, pleasant shampoo!.mp3");
const std::string kCool = voice("9 - Cool!.mp3");
const std::string kFresh = voice("10 - I feel clean and fresh.mp3");
const std::string kBlower = voice("11 - The blower is so hot anyway.mp3");
const std::string kComb = voice("12 - Gorgious!.mp3");
const std::string kPerfume = voice("13 - Smells good.mp3");

Vec2 centreOf(const Node* n) {
    const Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

class Spa114Test : public ::testing::Test {
protected:
    void SetUp() override {
        G::characterId = 3;
        pic("114/model/3/1-1.png", 500, 500);
        for (const char* p : {"114/spa/bald/3.png", "114/spa/swollen/3.png", "114/spa/shampoo/3.png",
                              "114/spa/lice/egg3.png", "114/spa/bathCap.png"})
            pic(p, 60, 60);
        for (const char* p : {"114/spa/soap/3.png", "114/spa/water/3.png"}) pic(p, 16, 16, 0xff804020u);
        for (const char* p : {"dot-large.png", "dot-medium.png", "dot-small.png"}) pic(p, 64, 64);
        for (int i = 1; i <= 5; ++i) pic("114/spa/misHair/3/" + std::to_string(i) + ".png", 10, 10);
        for (int i = 1; i <= 3; ++i) {
            pic("114/spa/lice/3/lice" + std::to_string(i) + "-1.png", 10, 10);
            pic("114/spa/lice/3/ointment" + std::to_string(i) + ".png", 10, 10);
        }
        for (int n = 100; n <= 111; ++n) pic("114/spa/tools/" + std::to_string(n) + "-1.png", 200, 400);
        for (int n : {102, 106}) pic("114/spa/tools/" + std::to_string(n) + ".png", 200, 400);
        pic("114/spa/tools/107-1.png", 150, 1000);
        searchPaths = FileUtils::instance().getSearchPaths();
        FileUtils::instance().addSearchPath(dir.path(), true);
        std::filesystem::create_directories(dir.path() + "particles");
        std::ofstream(dir.path() + "particles/dressblink.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>emitterType</key><real>0</real><key>maxParticles</key><real>10</real>
<key>particleLifespan</key><real>1</real><key>duration</key><real>-1</real>
</dict></plist>)";
        game::config_bench114::initialize();
        game::BenchRoutes::makeupScene = [this](int folder) {
            makeupFolder = folder;
            return Scene::create();
        };
        h.run(spa::create());
    }
    void TearDown() override {
        for (const std::string& p : pictures) TextureCache::instance().removeTextureForKey(p);
        game::BenchRoutes::makeupScene = nullptr;
        FileUtils::instance().setSearchPaths(searchPaths);
        ButtonLayer::setClassDefaultTouchSound(std::nullopt);
    }

    void pic(const std::string& path, int width, int height, std::uint32_t argb = 0xffffffffu) {
        test::picture(path, width, height, argb);
        pictures.push_back(path);
    }

    Layer* root() {
        Scene* s = Director::instance().getRunningScene();
        return s && !s->getChildren().empty() ? dynamic_cast<Layer*>(s->getChildren().front().get()) : nullptr;
    }
    SpaBench* bench() {
        for (auto& c : root()->getChildren())
            if (auto* b = dynamic_cast<SpaBench*>(c.get())) return b;
        return nullptr;
    }
    SpaBenchMenuLayer* menu() {
        for (auto& c : root()->getChildren())
            if (auto* m = dynamic_cast<SpaBenchMenuLayer*>(c.get())) return m;
        return nullptr;
    }
    StoryBoard* story() { return root()->getChildByTag<StoryBoard>(spa::kStoryTag); }
    SpriteLayer* model() {
        for (auto& c : root()->getChildren())
            for (auto& m : c->getChildren())
                if (m->getChildByTag(cfg::tag()["hair"])) return dynamic_cast<SpriteLayer*>(m.get());
        return nullptr;
    }
    template <class T = Node>
    T* part(const std::string& name) { return model()->getChildByTag<T>(cfg::tag()[name]); }
    Node* sprite(int t) { return model()->getChildByTag(t); }
    std::string picture(const std::string& name) {
        auto* layer = part<SpriteLayer>(name);
        return layer && layer->getSprite() ? (layer->getSprite()->getTexture() ? layer->getSprite()->getTexture()->path() : std::string()) : std::string();
    }
    int played(const std::string& file) {
        auto e = h.effectsPlayed();
        return static_cast<int>(std::count(e.begin(), e.end(), file));
    }

    // Picks the tool up and brings its working point onto each target in turn.
    void drag(ToolLayer* tool, const std::vector<Vec2>& targets, int rubs = 0, bool release = true) {
        Vec2 finger = grip(tool);
        ASSERT_TRUE(h.down(finger));
        h.advance(0.05f);
        for (const Vec2& target : targets) {
            ASSERT_TRUE(tool->toolPoint);
            const Vec2 to = finger + (target - *tool->toolPoint);
            for (int i = 1; i <= 10; ++i) {
                h.move(finger + (to - finger) * (i / 10.0f));
                h.step(1.0f / 60);
            }
            for (int i = 0; i <= rubs; ++i) {
                h.move(to + Vec2{i % 2 ? 3.0f : -3.0f, 0});
                h.step(1.0f / 60);
            }
            finger = to;
        }
        if (!release) return;
        h.up(finger);
        h.advance(0.3f);
    }
    // Near the top of the tool: the shower stands mostly below the screen.
    Vec2 grip(const ToolLayer* tool) {
        const Size s = tool->getContentSize();
        return tool->convertToWorldSpace({s.width / 2, s.height - 50});
    }
    void pickAndDrop(ToolLayer* tool) {
        h.tap(grip(tool));
        h.advance(0.3f);
    }
    void toPage(int page) {
        for (int p = 1; p < page; ++p) {
            menu()->nextCall();
            h.advance(0.6f);
        }
    }
    std::vector<Vec2> targets(int baseTag, int count) {
        std::vector<Vec2> out;
        for (int i = 1; i <= count; ++i) out.push_back(centreOf(sprite(baseTag + i)));
        return out;
    }
    bool reactionFace() { return part("skin2")->isVisible(); }

    std::vector<std::string> pictures;
    test::TempDir dir;
    std::vector<std::string> searchPaths;
    test::Harness h{{.device = G::DeviceClass::SmallPhone}};
    int makeupFolder = 0;
};

TEST_F(Spa114Test, EnterSequenceBuildsHerAndRunsOnItsTimers) {
    EXPECT_EQ(h.audio().currentMusic(), "sfx/bgs/135.mp3");
    EXPECT_FALSE(story()->isVisible());
    h.advance(0.11f);
    EXPECT_TRUE(story()->isVisible());
    EXPECT_EQ(played("sfx/story/5 - Patty.mp3"), 1);
    h.advance(0.4f);
    EXPECT_TRUE(h.hostCalled("showBannerAd"));
    EXPECT_FALSE(h.hostCalled("showInterstitial"));
    h.advance(1.0f);
    EXPECT_TRUE(h.hostCalled("showInterstitial"));

    std::set<int> tags;
    for (const std::string& n : cfg::tag().names()) tags.insert(cfg::tag()[n]);
    EXPECT_EQ(tags.size(), 21u);
    EXPECT_EQ(*tags.begin(), 100);
    EXPECT_FLOAT_EQ(model()->getScale(), 0.86f);
    EXPECT_FALSE(root()->getChildByTag(spa::kTapResponseTag)->isVisible());
    for (const char* hidden : {"water", "shampoo", "bathCap", "hairAnimate", "waterAnimate"})
        EXPECT_FALSE(part(hidden)->isVisible()) << hidden;
    for (const char* shown : {"soap", "bald", "swollen", "liceEgg", "hair"}) EXPECT_TRUE(part(shown)->isVisible()) << shown;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(sprite(cfg::kLiceBase + i)->isVisible());
        EXPECT_FALSE(sprite(cfg::kOintmentBase + i)->isVisible()) << "the blobs start hidden";
    }
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(sprite(cfg::kMisHairBase + i)->isVisible());
    EXPECT_FALSE(reactionFace());
    EXPECT_EQ(picture("eyebrow"), "114/model/10-2.png");
    EXPECT_FALSE(part<ParticleSystem>("emitter")->isActive());
}


TEST_F(Spa114Test, ScissorsOintmentAndBathCapClearTheScalp) {
    h.advance(7.2f);
    ToolLayer* scissors = bench()->getTool(1, 1);
    drag(scissors, targets(cfg::kMisHairBase, 5), 1, false);
    EXPECT_EQ(played(kScissors), 1);
    EXPECT_EQ(played("sfx/tool/scissors.mp3"), 5) << "each hair is cut once";
    EXPECT_FALSE(reactionFace());
    h.up(centreOf(scissors));
    h.step(1.0f / 60);
    EXPECT_TRUE(reactionFace()) << "every release shows the reaction face";
    EXPECT_EQ(picture("eyebrow"), "114/model/10-1.png");
    h.advance(1.75f);
    EXPECT_FALSE(reactionFace()) << "and the default face is back 1.7 s later";
    EXPECT_EQ(picture("eyebrow"), "114/model/10-2.png");

    ToolLayer* ointment = bench()->getTool(1, 2);
    drag(ointment, {centreOf(sprite(cfg::kLiceBase + 1)), centreOf(sprite(cfg::kLiceBase + 2))});
    EXPECT_EQ(played(kOintment), 1);
    EXPECT_TRUE(sprite(cfg::kOintmentBase + 1)->isVisible());
    EXPECT_TRUE(sprite(cfg::kOintmentBase + 2)->isVisible());
    EXPECT_FALSE(sprite(cfg::kOintmentBase + 3)->isVisible());
    EXPECT_TRUE(game::marks(sprite(cfg::kLiceBase + 1)).isCatch);
    EXPECT_FALSE(game::marks(sprite(cfg::kLiceBase + 3)).isCatch);

    // The cap takes the nits and the caught lice with it after 5.5 s; louse 3 stays.
    ToolLayer* cap = bench()->getTool(1, 3);
    drag(cap, {centreOf(part("bathCap"))}, 0, false);
    EXPECT_TRUE(part("bathCap")->isVisible());
    EXPECT_FALSE(cap->isVisible());
    h.up(centreOf(cap));
    h.advance(5.0f);
    EXPECT_EQ(played(kCap), 0);
    h.advance(0.6f);
    EXPECT_EQ(played(kCap), 1);
    EXPECT_TRUE(cap->isVisible());
    EXPECT_FALSE(part("bathCap")->isVisible());
    EXPECT_FALSE(part("liceEgg")->isVisible());
    EXPECT_TRUE(reactionFace());
    EXPECT_TRUE(sprite(cfg::kLiceBase + 3)->isVisible());
}

TEST_F(Spa114Test, TonicAndIcePackFadeThePatchAndSwellingOnce) {
    h.advance(7.2f);
    toPage(2);
    struct Case {
        int index;
        const char* target;
        const std::string* line;
    };
    for (const Case& c : {Case{1, "bald", &kTonic}, Case{2, "swollen", &kIce}}) {
        SCOPED_TRACE(c.target);
        ToolLayer* tool = bench()->getTool(2, c.index);
        drag(tool, {centreOf(part(c.target))});
        EXPECT_EQ(played(*c.line), 1);
        EXPECT_TRUE(reactionFace());
        h.advance(2.1f);
        EXPECT_FALSE(part(c.target)->isVisible());
        drag(tool, {centreOf(part(c.target))});
        EXPECT_EQ(played(*c.line), 1) << "no second reaction";
    }
}

TEST_F(Spa114Test, ShampooSpongeShowerAndTowel) {
    h.advance(7.2f);
    toPage(3);
    ToolLayer* shampoo = bench()->getTool(3, 1);
    drag(shampoo, {centreOf(part("shampoo"))});
    EXPECT_EQ(played(kShampoo), 1);
    EXPECT_TRUE(part("shampoo")->isVisible());
    h.advance(2.0f);
    auto* soap = part<ScratchLayer>("soap");
    const float before = soap->getPercentageTransparent();
    drag(bench()->getTool(3, 2), {centreOf(soap)}, 12);
    EXPECT_EQ(played(voice("8 - I like bubbles.mp3")), 1);
    EXPECT_LT(soap->getPercentageTransparent(), before) << "bubbles painted in";

    toPage(2);  // one page on, to page 4
    // Rinsing: the bubbles go, then the voice, the drip animation and the drops, full.
    ToolLayer* shower = bench()->getTool(4, 1);
    drag(shower, {centreOf(soap)}, 20);
    EXPECT_GE(soap->getPercentageTransparent(), 0.9f);
    EXPECT_EQ(played(kCool), 1);
    h.advance(0.6f);
    auto* water = part<ScratchLayer>("water");
    EXPECT_TRUE(water->isVisible());
    EXPECT_FLOAT_EQ(water->getPercentageTransparent(), 0.0f);

    h.advance(1.8f);  // the shower's reaction has run its course
    ToolLayer* towel = bench()->getTool(4, 2);
    drag(towel, {centreOf(water)}, 20);
    EXPECT_GE(water->getPercentageTransparent(), 0.9f);
    EXPECT_EQ(played(kFresh), 1);
    EXPECT_TRUE(reactionFace());
}

TEST_F(Spa114Test, CombAndDryerEndEveryProblemAndPerfumeSparkles) {
    h.advance(7.2f);
    toPage(5);
    ToolLayer* comb = bench()->getTool(5, 2);
    drag(comb, {centreOf(part("hair"))});
    EXPECT_EQ(played(kComb), 1);
    h.advance(2.6f);
    EXPECT_EQ(picture("hair"), "114/model/3/1-4.png");
    for (const char* gone : {"bald", "swollen", "liceEgg", "shampoo", "soap"}) {
        EXPECT_FALSE(part(gone)->isVisible()) << gone;
    }
    EXPECT_TRUE(game::marks(part("shampoo")).isDone);
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(sprite(cfg::kMisHairBase + i)->isVisible());
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(game::marks(sprite(cfg::kLiceBase + i)).isDrop);

    ToolLayer* dryer = bench()->getTool(5, 1);
    drag(dryer, {centreOf(part("hair"))});
    EXPECT_EQ(played(kBlower), 1);
    h.advance(2.6f);
    EXPECT_EQ(picture("hair"), "114/model/3/1-3.png") << "drying after combing turns it back";

    auto* emitter = part<ParticleSystem>("emitter");
    for (int round = 1; round <= 2; ++round) {
        pickAndDrop(bench()->getTool(5, 3));
        EXPECT_TRUE(emitter->isActive());
        EXPECT_EQ(played(kPerfume), round);
        EXPECT_TRUE(reactionFace());
        h.advance(1.0f);
        EXPECT_FALSE(emitter->isActive()) << "stopped 1.2 s after the release";
    }
}

TEST_F(Spa114Test, DoneOnTheLastPageLeadsToTheMakeupScene) {
    h.advance(7.2f);
    toPage(5);
    auto* done = menu()->getChildByTag(SpaBenchMenuLayer::kDoneTag);
    ASSERT_TRUE(done->isVisible());
    h.tap(centreOf(done));
    h.advance(0.3f);
    EXPECT_EQ(Director::instance().getRunningScene()->getName(), game::scene_loadingTAVRIK::kSceneName);
    h.advance(3.0f);
    EXPECT_EQ(makeupFolder, 114);
}

TEST_F(Spa114Test, LockoutThenTheEyesFollowAHeldTool) {
    // A finger down during the first 1.7 s picks nothing up, even once it moves later.
    ToolLayer* scissors = bench()->getTool(1, 1);
    h.advance(1.0f);
    h.down(grip(scissors));
    h.advance(1.0f);
    h.move(grip(scissors) + Vec2{50, 50});
    h.up(grip(scissors) + Vec2{50, 50});
    EXPECT_EQ(played(kScissors), 0);

    h.advance(6.0f);
    Node* eye = part("eye");
    const Vec2 rest = eye->getPosition();
    drag(scissors, {centreOf(part("bald"))}, 0, false);
    EXPECT_EQ(played(kScissors), 1);
    const Vec2 off = eye->getPosition() - rest;
    EXPECT_NEAR(std::hypot(off.x, off.y), 10.0f, 0.01f) << "the eyes lean 10 points toward the finger";
    h.up(grip(scissors));
    h.step(1.0f / 60);
    EXPECT_EQ(eye->getPosition(), rest);
}

}  // namespace
