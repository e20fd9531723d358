// The spa scene of folder 108 on the virtual clock: its enter sequence, the intro tap, each
// treatment done with real drags, and the way on to the makeup scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Director.h"
#include "game/108/config_bench108.h"
#include "game/108/scene_spa108.h"
#include "game/benches/BenchRoutes.h"
#include "game/benches/SpaBench.h"
#include "game/framework/ButtonLayer.h"
#include "game/framework/StoryBoard.h"
#include "game/loadings/TAVRIK/scene_loading.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolLayer.h"
#include "tests/support/Harness.h"
#include "tests/support/Pictures.h"

using namespace engine;
using game::ButtonLayer;
using game::Layer;
using game::ScratchLayer;
using game::SpaBench;
using game::SpaBenchMenuLayer;
using game::SpriteLayer;
using game::StoryBoard;
using game::ToolLayer;
namespace spa = game::scene_spa108;

namespace {

const char* kVoiceIntro = "sfx/108/spa/9-Oh,my lips! Please help me clean them up.mp3";
const char* kVoiceShower = "sfx/108/spa/10-Cool, I feel clean and fresh!.mp3";
const char* kVoiceTooth = "sfx/108/spa/11 Where's my tooth!.mp3";
const char* kVoiceOuch = "sfx/108/spa/12-Ouch! it hurts!.mp3";
const char* kVoiceMole = "sfx/108/spa/13-Great!.mp3";
const char* kVoicePimples = "sfx/108/spa/15-Wow! The pimples are gone!.mp3";
const char* kVoiceSponge = "sfx/108/spa/16-Fantastic!.mp3";
const char* kVoiceSpray = "sfx/108/spa/17 Humm,smells good now!.mp3";

Vec2 centreOf(const Node* n) {
    const Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

class Spa108Test : public ::testing::Test {
protected:
    void SetUp() override {
        // Pictures of known sizes: small overlays and a large brush, so a few passes clear them;
        // tall tools, so they stand on the screen; three eye pictures told apart by width.
        for (const char* p : {"108/spa/dirt.png", "108/spa/dirt2.png", "108/spa/acne.png", "108/spa/brow.png",
                              "108/spa/mole.png", "108/spa/tooth.png"})
            pic(p, 16, 16, 0xff804020u);
        pic("108/spa/tooth1.png", 20, 20);
        pic("108/spa/braces.png", 40, 20);
        pic("dot-small.png", 64, 64);
        pic("108/spa/closeeye/2-1.png", 30, 10);
        pic("108/spa/closeeye/2-2.png", 31, 10);
        pic("108/spa/closeeye/2-3.png", 32, 10);
        for (const char* p : {"108/spa/tools/3d.png", "108/spa/tools/4c.png", "108/spa/tools/5a.png",
                              "108/spa/tools/10a.png", "108/spa/tools/6a.png",
                              "108/spa/tools/9a.png", "108/spa/tools/7a.png", "108/spa/tools/11a.png"})
            pic(p, 100, 400);
        // The shower stands far below the bench's edge, its nozzle at the top.
        pic("108/spa/tools/2.png", 100, 1400);
        pic("108/spa/tools/8a.png", 30, 30);
        pic("108/spa/tools/8f.png", 30, 30);
        game::config_bench108::initialize();
        G::characterId = 2;
        game::BenchRoutes::makeupScene = [this](int folder) {
            makeupFolder = folder;
            return Scene::create();
        };
        h.run(spa::create());
    }
    void TearDown() override {
        // Other suites expect the stand-in sizes of these pictures.
        for (const std::string& p : pictures) TextureCache::instance().removeTextureForKey(p);
        game::BenchRoutes::makeupScene = nullptr;
        ButtonLayer::setClassDefaultTouchSound(std::nullopt);
    }

    void pic(const std::string& path, int width, int height, std::uint32_t argb = 0xffffffffu) {
        test::picture(path, width, height, argb);
        pictures.push_back(path);
    }
    std::vector<std::string> pictures;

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
    SpriteLayer* model() { return modelOf(eyes()); }
    static SpriteLayer* modelOf(Node* child) { return child ? dynamic_cast<SpriteLayer*>(child->getParent()) : nullptr; }
    SpriteLayer* eyes() {
        for (auto& c : root()->getChildren())
            if (!dynamic_cast<SpaBench*>(c.get()))
                for (auto& m : c->getChildren())
                    if (auto* layer = m->getChildByTag<SpriteLayer>(spa::kEyesTag)) return layer;
        return nullptr;
    }
    template <class T = Node>
    T* part(int tag) { return model()->getChildByTag<T>(tag); }
    ScratchLayer* overlay(int tag) { return part<ScratchLayer>(tag); }
    float eyesWidth() { return eyes()->getSprite()->getContentSize().width; }
    int played(const std::string& file) {
        auto e = h.effectsPlayed();
        return static_cast<int>(std::count(e.begin(), e.end(), file));
    }

    // Past the story card, then the intro tap on the background; the zoom has ended.
    void passIntro() {
        h.advance(7.2f);
        h.tap({20, 600});
        h.advance(0.6f);
    }
    void toPage(int page) {
        for (int p = 1; p < page; ++p) {
            menu()->nextCall();
            h.advance(0.6f);
        }
    }
    // Picks the tool up, brings its working point onto `target`, rubs there and lets go.
    void rub(ToolLayer* tool, Vec2 target, int rubs = 12) {
        const Vec2 finger = centreOf(tool);
        ASSERT_TRUE(h.down(finger));
        h.advance(0.05f);
        ASSERT_TRUE(tool->toolPoint);
        const Vec2 to = finger + (target - *tool->toolPoint);
        for (int i = 1; i <= 10; ++i) {
            h.move(finger + (to - finger) * (i / 10.0f));
            h.step(1.0f / 60);
        }
        for (int i = 0; i < rubs; ++i) {
            h.move(to + Vec2{i % 2 ? 3.0f : -3.0f, 0});
            h.step(1.0f / 60);
        }
        h.up(to);
        h.advance(0.3f);
    }
    // Picks the tool up and puts it down again where it stood.
    void pickAndDrop(ToolLayer* tool) {
        h.tap(centreOf(tool));
        h.advance(0.3f);
    }
    // Clears `share` of the overlay's canvas, row by row.
    void clearShare(ScratchLayer* layer, float share) {
        auto view = layer->renderTexture->pixelView();
        const int n = static_cast<int>(share * view.width * view.height + 0.5f);
        for (int i = 0; i < n; ++i) view.at(i % view.width, i / view.width) = 0;
        layer->renderTexture->recount();
    }

    test::Harness h{{.device = G::DeviceClass::SmallPhone}};
    int makeupFolder = 0;
};

TEST_F(Spa108Test, EnterSequenceRunsOnItsTimers) {
    EXPECT_FALSE(story()->isVisible());
    EXPECT_EQ(h.audio().currentMusic(), "sfx/bgs/135.mp3");
    h.advance(0.11f);
    EXPECT_TRUE(story()->isVisible());
    EXPECT_EQ(played("sfx/story/1 - Molli.mp3"), 1);
    h.advance(0.36f);
    EXPECT_FALSE(h.hostCalled("showBannerAd"));
    h.advance(0.05f);
    EXPECT_TRUE(h.hostCalled("showBannerAd"));
    h.advance(0.95f);
    EXPECT_FALSE(h.hostCalled("showInterstitial"));
    h.advance(0.05f);
    EXPECT_TRUE(h.hostCalled("showInterstitial"));
    // Intro state: the bench and the next and map buttons wait for the intro tap.
    EXPECT_FALSE(bench()->isVisible());
    EXPECT_FALSE(menu()->getChildByTag(SpaBenchMenuLayer::kNextTag)->isVisible());
    EXPECT_FALSE(menu()->getChildByTag(SpaBenchMenuLayer::kMapTag)->isVisible());
    EXPECT_TRUE(h.logged("register scratch tick callback for layer tag 12"));
}

TEST_F(Spa108Test, TouchesAreRefusedForTheFirstSeconds) {
    h.advance(1.0f);
    EXPECT_FALSE(h.down({320, 480})) << "the lockout answers no";
    h.advance(1.0f);
    h.move({300, 400});
    h.advance(1.0f);
    h.up({300, 400});
    EXPECT_TRUE(story()->isVisible()) << "a finger from the lockout reaches nothing later either";
    EXPECT_TRUE(h.down({320, 480})) << "a new touch after the lockout is delivered (to the card)";
    h.up({320, 480});
    h.advance(3.8f);
    EXPECT_FALSE(played(kVoiceIntro)) << "the card took every touch while shown";
}

TEST_F(Spa108Test, StoryCardLeavesByItselfAndTheIntroTapRunsOnce) {
    h.advance(7.0f);
    h.tap({20, 600});
    EXPECT_FALSE(bench()->isVisible()) << "the card still covers the screen at 7.0 s";
    h.advance(0.2f);
    const float before = model()->getScale();
    EXPECT_FLOAT_EQ(before, 0.9f);
    h.tap({20, 600});
    h.advance(0.6f);
    EXPECT_TRUE(bench()->isVisible());
    EXPECT_TRUE(menu()->getChildByTag(SpaBenchMenuLayer::kNextTag)->isVisible());
    EXPECT_TRUE(menu()->getChildByTag(SpaBenchMenuLayer::kMapTag)->isVisible());
    EXPECT_FLOAT_EQ(model()->getScale(), 1.5f);
    EXPECT_FALSE(root()->getChildByTag<SpriteLayer>(spa::kTapHereTag)->getSprite()->isVisible());
    const Vec2 zoomed = model()->getPosition();
    h.tap({20, 600});
    h.advance(0.6f);
    EXPECT_EQ(played(kVoiceIntro), 1);
    EXPECT_EQ(model()->getPosition(), zoomed);
}

TEST_F(Spa108Test, ShowerRinsesTheMouthCornersWithEyesShut) {
    passIntro();
    ToolLayer* shower = bench()->getTool(1, 5);
    const Vec2 target = centreOf(overlay(spa::kMouthDirtTag));
    EXPECT_EQ(eyesWidth(), 30);
    const Vec2 finger = centreOf(shower);
    ASSERT_TRUE(h.down(finger));
    EXPECT_EQ(eyesWidth(), 32) << "eyes shut at the pick-up";
    EXPECT_EQ(played("sfx/tool/p1_p2_p4_shower.mp3"), 1);
    h.up(finger);
    h.advance(0.3f);
    EXPECT_EQ(eyesWidth(), 30);
    EXPECT_EQ(played(kVoiceShower), 0);

    rub(shower, target);
    EXPECT_TRUE(h.logged("1.00 transparent of mask layer"));
    EXPECT_EQ(played(kVoiceShower), 1);
    EXPECT_TRUE(h.audio().activeEffects().empty() ||
                std::none_of(h.audio().activeEffects().begin(), h.audio().activeEffects().end(),
                             [](auto& e) { return e.second == "sfx/tool/p1_p2_p4_shower.mp3"; }))
        << "the loop stops at release";
    pickAndDrop(shower);
    EXPECT_EQ(played(kVoiceShower), 2) << "every later release speaks again";
}

// The shower's loop plays while it is held; a touch whose end never comes must still let it go.
bool showerLoops(const engine::RecordingAudio& audio) {
    return std::any_of(audio.activeEffects().begin(), audio.activeEffects().end(),
                       [](auto& e) { return e.second == "sfx/tool/p1_p2_p4_shower.mp3"; });
}

TEST_F(Spa108Test, ShowerWhoseEndWasLostIsLetGoByTheNextTouch) {
    passIntro();
    ToolLayer* shower = bench()->getTool(1, 5);
    const Vec2 rest = shower->getPosition();
    ASSERT_TRUE(h.down(centreOf(shower)));
    h.move(centreOf(shower) + Vec2{0, 40});
    h.advance(0.5f);
    ASSERT_TRUE(showerLoops(h.audio()));
    // The platform dropped the "ended": the same finger comes down again.
    EXPECT_TRUE(h.down({20, 600})) << "the scene takes the new touch";
    EXPECT_FALSE(showerLoops(h.audio())) << "the lost touch was cancelled to the shower";
    EXPECT_EQ(eyesWidth(), 30) << "the release opened the eyes again";
    h.up({20, 600});
    h.advance(0.5f);
    EXPECT_EQ(shower->getPosition(), rest) << "back on the bench";
    pickAndDrop(shower);
    EXPECT_EQ(played("sfx/tool/p1_p2_p4_shower.mp3"), 2) << "and it can be picked up again";
}

TEST_F(Spa108Test, ShowerHeldWhileTheSceneIsReplacedStopsItsLoop) {
    passIntro();
    ASSERT_TRUE(h.down(centreOf(bench()->getTool(1, 5))));
    h.advance(0.2f);
    ASSERT_TRUE(showerLoops(h.audio()));
    Director::instance().replaceScene(Scene::create());
    h.step(0);
    EXPECT_FALSE(showerLoops(h.audio()));
}

TEST_F(Spa108Test, BlinkingResumesAfterTheShowerAndTissueLeavesItAlone) {
    passIntro();
    ToolLayer* shower = bench()->getTool(1, 5);
    h.down(centreOf(shower));
    h.advance(1.0f);
    EXPECT_EQ(eyesWidth(), 32);
    h.up(centreOf(shower));
    EXPECT_EQ(eyesWidth(), 30);
    h.step(2.45f);
    EXPECT_EQ(eyesWidth(), 30);
    h.step(0.07f);
    EXPECT_EQ(eyesWidth(), 31) << "the first blink 2.5 s after the release";
    h.step(0.08f);
    EXPECT_EQ(eyesWidth(), 32);
    h.step(0.4f);
    EXPECT_EQ(eyesWidth(), 30);

    h.down(centreOf(bench()->getTool(1, 2)));
    EXPECT_EQ(eyesWidth(), 30) << "the tissue does not shut them";
    h.step(2.47f);
    EXPECT_EQ(eyesWidth(), 31) << "and the loop runs on while it is held";
    h.up(centreOf(bench()->getTool(1, 2)));
}

struct ThresholdCase {
    int page, index, tag;
    float cleared;
    const char* voice;  // null: silent
};

TEST_F(Spa108Test, EachErasingToolSpeaksFromItsThreshold) {
    passIntro();
    const ThresholdCase cases[] = {
        {1, 5, spa::kMouthDirtTag, 0.95f, kVoiceShower}, {1, 5, spa::kMouthDirtTag, 0.85f, nullptr},
        {2, 1, spa::kPimplesTag, 0.91f, kVoicePimples},  {2, 1, spa::kPimplesTag, 0.85f, nullptr},
        {2, 4, spa::kMoleTag, 0.81f, kVoiceMole},        {2, 4, spa::kMoleTag, 0.75f, nullptr},
        {3, 1, spa::kBrowsTag, 0.91f, kVoiceSponge},     {3, 1, spa::kBrowsTag, 0.85f, nullptr},
        {1, 2, spa::kDirtTag, 1.0f, nullptr},
    };
    int page = 1;
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.page << "," << c.index << " cleared " << c.cleared);
        while (page < c.page) {
            menu()->nextCall();
            h.advance(0.6f);
            ++page;
        }
        ScratchLayer* layer = overlay(c.tag);
        layer->reset();
        clearShare(layer, c.cleared);
        const auto before = h.effectsPlayed();
        pickAndDrop(bench()->getTool(c.page, c.index));
        auto after = h.effectsPlayed();
        after.erase(after.begin(), after.begin() + static_cast<long>(before.size()));
        const bool spoke = c.voice && std::find(after.begin(), after.end(), c.voice) != after.end();
        EXPECT_EQ(spoke, c.voice != nullptr);
        if (!c.voice) {
            for (const auto& e : after) EXPECT_EQ(e.find("sfx/108/spa/"), std::string::npos) << e;
        }
    }
}

TEST_F(Spa108Test, ToothClipPutsTheToothInOnce) {
    passIntro();
    ToolLayer* clip = bench()->getTool(1, 3);
    auto* tooth = part(spa::kFilledToothTag);
    EXPECT_FALSE(tooth->isVisible());
    pickAndDrop(clip);
    EXPECT_EQ(played(kVoiceTooth), 1);
    EXPECT_FALSE(tooth->isVisible()) << "a tooth not placed stays out";
    rub(clip, centreOf(tooth), 2);
    EXPECT_TRUE(tooth->isVisible());
    EXPECT_EQ(played(kVoiceTooth), 2);
    rub(clip, centreOf(tooth), 2);
    EXPECT_EQ(played(kVoiceTooth), 3) << "the voice comes at every pick-up";
    EXPECT_TRUE(tooth->isVisible());
}

TEST_F(Spa108Test, BracesClipTakesTheBracesOffForGood) {
    passIntro();
    ToolLayer* clip = bench()->getTool(1, 4);
    auto* braces = part(spa::kBracesTag);
    const Vec2 finger = centreOf(clip);
    h.down(finger);
    h.advance(0.05f);
    const Vec2 to = finger + (centreOf(braces) - *clip->toolPoint);
    h.move(to);  // the tool arrives; the next move tests its working point there
    h.move(to + Vec2{1, 0});
    h.step(1.0f / 60);
    EXPECT_FALSE(braces->isVisible());
    EXPECT_EQ(played(kVoiceOuch), 1);
    ASSERT_NE(clip->getChildByTag(spa::kClipBracesTag), nullptr);
    EXPECT_TRUE(clip->getChildByTag(spa::kClipBracesTag)->isVisible()) << "the clip shows what it took";
    h.up(to);
    h.advance(0.3f);
    EXPECT_FALSE(clip->getChildByTag(spa::kClipBracesTag)->isVisible());

    rub(clip, centreOf(braces), 3);
    EXPECT_EQ(played(kVoiceOuch), 1) << "a second stroke does nothing";
    EXPECT_FALSE(clip->getChildByTag(spa::kClipBracesTag)->isVisible());
}

TEST_F(Spa108Test, WaxStripPullsOnlyNearTheOverlaysCorner) {
    passIntro();
    toPage(2);
    ToolLayer* strip = bench()->getTool(2, 3);
    ScratchLayer* brows = overlay(spa::kBrowsTag);
    const Vec2 corner = brows->convertToWorldSpace({0, 0});
    // The margin is 8 + 20 = 28 overlay points either way of the corner; 40 is outside.
    rub(strip, brows->convertToWorldSpace({40, 0}), 0);
    EXPECT_FLOAT_EQ(brows->getPercentageTransparent(), 0.0f);
    h.advance(1.0f);
    EXPECT_EQ(played(kVoiceOuch), 0);

    rub(strip, corner, 0);
    EXPECT_GT(brows->getPercentageTransparent(), 0.0f) << "the stamp erased its picture's rectangle";
    h.advance(0.3f);  // 0.6 s after the release (rub lets 0.3 s pass)
    EXPECT_EQ(played(kVoiceOuch), 0);
    h.advance(0.15f);
    EXPECT_EQ(played(kVoiceOuch), 1) << "0.7 s after the pull";
}

TEST_F(Spa108Test, ToothbrushAndSprayShutTheEyesAndSpeak) {
    passIntro();
    toPage(3);
    ToolLayer* brush = bench()->getTool(3, 2);
    rub(brush, centreOf(overlay(spa::kCleanTeethTag)));
    EXPECT_EQ(played("sfx/108/spa/14-Oops, that's disgusting!.mp3"), 1);
    EXPECT_LT(overlay(spa::kCleanTeethTag)->getPercentageTransparent(), 1.0f) << "the teeth were painted in";
    ToolLayer* spray = bench()->getTool(3, 3);
    h.down(centreOf(spray));
    EXPECT_EQ(eyesWidth(), 32);
    h.up(centreOf(spray));
    EXPECT_EQ(played(kVoiceSpray), 1) << "wherever the spray was used";
    EXPECT_EQ(eyesWidth(), 30);
}

TEST_F(Spa108Test, DoneOnTheLastPageLeadsToTheMakeupScene) {
    passIntro();
    toPage(3);
    auto* done = menu()->getChildByTag(SpaBenchMenuLayer::kDoneTag);
    ASSERT_TRUE(done->isVisible());
    h.tap(centreOf(done));  // the press bounces for 0.2 s, then it clicks
    h.advance(0.3f);
    EXPECT_EQ(Director::instance().getRunningScene()->getName(), game::scene_loadingTAVRIK::kSceneName);
    EXPECT_TRUE(h.logged("cleanup the scratch layer (tag 19) on exit"));
    h.advance(3.0f);
    EXPECT_EQ(makeupFolder, 108);
}

TEST_F(Spa108Test, AnotherVisitStartsWhole) {
    passIntro();
    clearShare(overlay(spa::kDirtTag), 1.0f);
    h.run(spa::create());
    EXPECT_FLOAT_EQ(overlay(spa::kDirtTag)->getPercentageTransparent(), 0.0f);
    EXPECT_FLOAT_EQ(overlay(spa::kCleanTeethTag)->getPercentageTransparent(), 1.0f);
    EXPECT_FALSE(bench()->isVisible());
    EXPECT_FLOAT_EQ(model()->getScale(), 0.9f);
    EXPECT_TRUE(part(spa::kBracesTag)->isVisible());
}

}  // namespace
