// The spa scene frame, one row per folder from the frame's table: the layering and touch order
// it builds, its enter sequence on its timers, the touch lockout, the story card and the way
// on to the makeup stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "engine/core/Director.h"
#include "engine/render/ParticleSystem.h"
#include "game/108/config_bench108.h"
#include "game/108/scene_spa108.h"
#include "game/111/config_bench111.h"
#include "game/111/config_spa111.h"
#include "game/111/scene_spa111.h"
#include "game/112/config_bench112.h"
#include "game/112/config_spa112.h"
#include "game/112/scene_spa112.h"
#include "game/113/config_bench113.h"
#include "game/113/config_spa113.h"
#include "game/113/scene_spa113.h"
#include "game/114/config_bench114.h"
#include "game/114/config_spa114.h"
#include "game/114/scene_spa114.h"
#include "game/116/config_bench116.h"
#include "game/116/config_spa116.h"
#include "game/116/scene_spa116.h"
#include "game/benches/BenchRoutes.h"
#include "game/loadings/TAVRIK/scene_loading.h"
#include "game/shell/SceneRegistry.h"
#include "tests/game/Massage112.h"
#include "tests/game/StageProbes.h"

using namespace engine;
using game::Layer;
using game::spa_frame::Place;
using namespace test::stage;

namespace {

// Names the parent whose touch responder list holds the model. Nobody means it is in neither the
// background's list nor the root's, and the layering test checks both lists for every row.
enum class AskedBy { Nobody, Background, Root };

// Folder 112 keeps her menu away on her last two pages until their tasks are done: a finger
// holds each phase of the massage, whose end turns to the stones, then each stone goes onto
// the next spot.
void massageAndStones(test::Harness& h) {
    // Call this on page 1, because the page turns are counted from there. No turn is needed
    // between the massage and the stones, since the end of the massage makes it.
    Hand{h}.toPage(game::scene_spa112::kMassagePage);
    test::spa112::massage(h);
    test::spa112::layStones(h);
    // The menu, and the done button on it, returns only two seconds after the fifth stone, so a
    // tap made straight after the laying would find nothing to press.
    h.advance(2.0f);
}

// A folder's row of the spa frame's table (small-phone values where they differ by device).
struct SpaRow {
    const char* name;
    game::SceneCreate create;
    void (*initBench)();
    int characterId;  // as the map node sets it
    int folder;
    std::array<const char*, 3> background;
    const char* music;
    bool stopsEffects;
    const char* storyImage;
    const char* storyVoice;
    int pages;
    int modelZ;
    // When this is Nobody, modelPriority is not compared, so the 0 in those rows is only a filler.
    AskedBy modelAskedBy;
    int modelPriority;
    Place backgroundPlace, benchPlace, menuPlace;
    bool tapResponse;
    bool backgroundSparkle;
    int modelEmitterTag;  // 0: none
    int faceTag;          // the model's layer that the face loop changes from enter on
    // From page 1 to the last page with its done button shown; null: page by page.
    void (*toLastPage)(test::Harness&) = nullptr;
};

// GoogleTest finds this overload by argument lookup, so it has to stay in the namespace of SpaRow.
// Without it a failing case would print the row as raw bytes.
void PrintTo(const SpaRow& row, std::ostream* os) { *os << "folder " << row.name; }

// The order is small phone, tall phone, tablet, matching the devices array in
// EachDeviceClassHasItsPicture. Four of the folders share this set.
const std::array<const char*, 3> kBg2{"backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png", "backgrounds/bg-2-3.png"};

// Values are matched to fields by position, so a new field in the middle of SpaRow shifts every
// row. Both parameterized suites run over this table, and a row that ends before toLastPage gets
// null there.
const SpaRow kRows[] = {
    {"108", game::scene_spa108::create, game::config_bench108::initialize, 2, 108, kBg2, "sfx/bgs/135.mp3", false,
     "story/2.png", "sfx/story/1 - Molli.mp3", 3, 10, AskedBy::Nobody, 0, {-1000, 10}, {2, 11}, {102, 12}, false,
     false, 0, game::scene_spa108::kEyesTag},
    {"111", game::scene_spa111::create, game::config_bench111::initialize, 3, 111, kBg2, "sfx/bgs/246.mp3", true,
     "story/3.png", "sfx/story/2 - Raven.mp3", 5, 1, AskedBy::Background, 1, {1, 11}, {2, 11}, {102, 12}, true,
     true, 0, game::config_spa111::tag::closeEye},
    {"112", game::scene_spa112::create, game::config_bench112::initialize, 2, 112,
     {"backgrounds/112/bg-1-1.png", "backgrounds/112/bg-1-2.png", "backgrounds/112/bg-1-3.png"}, "sfx/bgs/135.mp3",
     true, "story/4.png", "sfx/story/3 - Carmen.mp3", 6, 1, AskedBy::Background, 1, {1, 11}, {2, 10}, {103, 11}, true,
     true, 0, game::config_spa112::tag::closeEye, massageAndStones},
    {"113", game::scene_spa113::create, game::config_bench113::initialize, 1, 113, kBg2, "sfx/bgs/246.mp3", true,
     "story/5.png", "sfx/story/4 - Macy.mp3", 5, 1, AskedBy::Nobody, 0, {1, 11}, {2, 10}, {103, 11}, true, true, 0,
     game::config_spa113::tag::eyelash},
    {"114", game::scene_spa114::create, game::config_bench114::initialize, 3, 114,
     {"backgrounds/114/bg-1-1.png", "backgrounds/114/bg-1-2.png", "backgrounds/114/bg-1-3.png"}, "sfx/bgs/135.mp3",
     true, "story/6.png", "sfx/story/5 - Patty.mp3", 5, 1, AskedBy::Nobody, 0, {1, 11}, {2, 10}, {103, 11}, true,
     true, game::config_spa114::tag::emitter, game::config_spa114::tag::eyelash},
    {"116", game::scene_spa116::create, game::config_bench116::initialize, 1, 116, kBg2, "sfx/bgs/246.mp3", true,
     "story/7.png", "sfx/story/6 - Janet.mp3", 4, 1, AskedBy::Root, 11, {1, 11}, {2, 10}, {103, 11}, true, true,
     game::config_spa116::tag::emitter, game::config_spa116::tag::eyelash},
};

// Looks only at the parent's own list. A child that is reached through another layer counts as not
// responding.
bool responds(Layer* parent, Node* child) {
    const auto list = parent->getTouchResponders();
    return std::find(list.begin(), list.end(), child) != list.end();
}

class SpaFrameTest : public ::testing::TestWithParam<SpaRow> {
protected:
    void SetUp() override {
        const SpaRow& row = GetParam();
        // The character and the bench are set up before row.create() builds the scene, in the same
        // order for every folder.
        G::characterId = row.characterId;
        row.initBench();
        // Stands in for the real makeup stage: it notes which folder was asked for and hands back
        // an empty scene, so the test can follow the route without building that stage. It
        // captures this fixture, so each SetUp installs its own.
        game::BenchRoutes::makeupScene = [this](int folder) {
            makeupFolder = folder;
            return Scene::create();
        };
        // Cleared before the scene starts, so the voice counts below include what plays at enter
        // and nothing earlier.
        h.audio().clearEvents();
        h.run(row.create());
    }

    // ASSERT macros need a function returning void, and a failure here leaves only this helper,
    // not the test that called it. The node must also be a direct touch responder of the root,
    // whatever its place.
    static void expectPlace(Node* node, Place place) {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getLocalZOrder(), place.z);
        auto* layer = dynamic_cast<Layer*>(node);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getTouchPriority(), place.priority);
        EXPECT_TRUE(layer->touchThroughTransparent);
        EXPECT_TRUE(responds(root(), layer));
    }

    // Built before SetUp runs, so the device class is already set when the scene is created. It
    // has to be the small phone because the table holds that device's values.
    test::Harness h{{.device = G::DeviceClass::SmallPhone}};
    int makeupFolder = 0;
};

TEST_P(SpaFrameTest, BuildsItsLayersInTheirPlacesAndTouchOrder) {
    const SpaRow& row = GetParam();
    // The background is found as the model's parent, so this also proves that the model hangs on a
    // touch layer and not straight on the scene.
    Layer* background = dynamic_cast<Layer*>(model()->getParent());
    ASSERT_NE(background, nullptr);
    expectPlace(background, row.backgroundPlace);
    expectPlace(spaBench(), row.benchPlace);
    expectPlace(spaMenu(), row.menuPlace);
    EXPECT_EQ(spaBench()->getPosition(), G::canvasOrigin.value_or(Vec2{}));

    auto* picture = background->getChildByTag<game::SpriteLayer>(game::spa_frame::kBackgroundPictureTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getLocalZOrder(), 0);
    EXPECT_EQ(texturePath(picture->getSprite()), row.background[0]);

    EXPECT_EQ(model()->getLocalZOrder(), row.modelZ);
    // Both lists are checked in every case: for Root the first must be false and the second true,
    // for Nobody both must be false.
    EXPECT_EQ(responds(background, model()), row.modelAskedBy == AskedBy::Background);
    EXPECT_EQ(responds(root(), model()), row.modelAskedBy == AskedBy::Root);
    if (row.modelAskedBy != AskedBy::Nobody) {
        EXPECT_TRUE(model()->touchThroughTransparent);
        EXPECT_EQ(model()->getTouchPriority(), row.modelPriority);
    }

    ASSERT_NE(story(), nullptr);
    EXPECT_EQ(story()->getLocalZOrder(), 10000);
    EXPECT_EQ(story()->getTouchPriority(), 10000);
    // Compares presence with the table in both directions, so an unexpected layer fails as well as
    // a missing one. It is an ASSERT because the block below dereferences the layer.
    ASSERT_EQ(tapResponse() != nullptr, row.tapResponse);
    if (row.tapResponse) {
        EXPECT_EQ(tapResponse()->getLocalZOrder(), 1);
        EXPECT_EQ(dynamic_cast<Layer*>(tapResponse())->getTouchPriority(), 20);
        EXPECT_FALSE(tapResponse()->isVisible()) << "hidden at enter";
    }

    auto* sparkle = background->getChildByTag<ParticleSystem>(game::spa_frame::kSparkleTag);
    ASSERT_EQ(sparkle != nullptr, row.backgroundSparkle);
    if (sparkle) {
        EXPECT_EQ(sparkle->getLocalZOrder(), 8);
        EXPECT_FALSE(sparkle->isActive()) << "stopped until a burst";
    }
    if (row.modelEmitterTag) {
        auto* emitter = part<ParticleSystem>(row.modelEmitterTag);
        ASSERT_NE(emitter, nullptr);
        EXPECT_FALSE(emitter->isActive());
        EXPECT_EQ(emitter->getPosition(), G::canvasCenter.value_or(Vec2{}));
    }
}

TEST_P(SpaFrameTest, EnterRunsTheStoryMusicAndAdvertsOnTheirTimers) {
    const SpaRow& row = GetParam();
    EXPECT_EQ(effectsStopped(h), row.stopsEffects);
    EXPECT_EQ(h.audio().currentMusic(), row.music);
    EXPECT_TRUE(h.audio().isBackgroundMusicPlaying());
    EXPECT_FALSE(story()->isVisible());
    // The steps add up from enter: 0.11 s for the card, 0.45 and 0.52 s around the banner, 1.45
    // and 1.52 s around the interstitial. Changing one step moves all the later checks.
    h.advance(0.11f);
    EXPECT_TRUE(story()->isVisible());
    EXPECT_EQ(played(h, row.storyVoice), 1);
    EXPECT_EQ(texturePath(story()->storyLayer()->getSprite()), row.storyImage);
    h.advance(0.34f);
    EXPECT_FALSE(h.hostCalled("showBannerAd"));
    h.advance(0.07f);
    EXPECT_TRUE(h.hostCalled("showBannerAd"));
    h.advance(0.93f);
    EXPECT_FALSE(h.hostCalled("showInterstitial"));
    h.advance(0.07f);
    EXPECT_TRUE(h.hostCalled("showInterstitial"));
}

// The frame starts her face loop at enter: untouched, her face changes within a few seconds.
TEST_P(SpaFrameTest, TheFaceLoopRunsFromEnterWithoutATouch) {
    auto* face = part<game::SpriteLayer>(GetParam().faceTag);
    ASSERT_NE(face, nullptr);
    std::set<std::string> looks;
    // 360 frames of 1/60 s make six seconds. The look is taken before each step, so the first one
    // in the set is her face as it was at enter.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        std::string look = texturePath(face->getSprite());
        // Visibility is part of the look because a face layer may be shown and hidden without its
        // texture changing.
        look += face->isVisible() ? " shown" : " hidden";
        looks.insert(look);
        h.step(1.0f / 60);
    }
    EXPECT_GE(looks.size(), 2u) << "her face stays as it came";
}

TEST_P(SpaFrameTest, ATouchFromTheFirstSecondsIsRefusedForGood) {
    // The finger lands at 1 s, inside the lockout, moves at 2 s and lifts at 3 s. The next touch,
    // also at 3 s, is accepted, so the lockout has ended by then.
    h.advance(1.0f);
    EXPECT_FALSE(h.down({320, 480})) << "the lockout answers no";
    h.advance(1.0f);
    h.move({300, 400});
    h.advance(1.0f);
    h.up({300, 400});
    EXPECT_TRUE(story()->isVisible()) << "a finger from the lockout reaches nothing later either";
    EXPECT_TRUE(h.down({320, 480})) << "a touch after the lockout is delivered (to the card)";
    h.up({320, 480});
    EXPECT_TRUE(story()->isVisible()) << "a tap beside the card does nothing";
}

TEST_P(SpaFrameTest, TheStoryCardLeavesByItselfAndTheSceneBelowTakesTouches) {
    // Brackets the card's leaving between 7.0 and 7.2 s after enter. Other tests here advance 7.2
    // s to get past it.
    h.advance(7.0f);
    EXPECT_TRUE(story()->isVisible());
    h.advance(0.2f);
    EXPECT_FALSE(story()->isVisible());
}

TEST_P(SpaFrameTest, DoneOnTheLastPageLeadsToTheMakeupStageOfTheFolder) {
    const SpaRow& row = GetParam();
    Hand hand{h};
    h.advance(7.2f);
    // Paging alone cannot reach the done button where the menu is hidden until a task is finished,
    // so such a folder brings its own way there.
    if (row.toLastPage) row.toLastPage(h);
    else hand.toPage(row.pages);
    Node* done = spaMenu()->getChildByTag(game::SpaBenchMenuLayer::kDoneTag);
    ASSERT_TRUE(done->isVisible());
    hand.tap(done);
    // The tap leads to the loading scene first. The makeup route is asked for during the three
    // seconds that follow, so makeupFolder is checked only after them.
    EXPECT_EQ(sceneName(), game::scene_loadingTAVRIK::kSceneName);
    h.advance(3.0f);
    EXPECT_EQ(makeupFolder, row.folder);
}

TEST_P(SpaFrameTest, AnotherVisitIsBuiltAfreshWithTheStoryAgain) {
    const SpaRow& row = GetParam();
    h.advance(7.2f);
    // A weak reference is kept because a plain address could be reused by the second visit's model
    // and then compare equal.
    Weak<game::SpriteLayer> first(model());
    h.run(row.create());
    EXPECT_NE(model(), first.get());
    h.advance(0.11f);
    EXPECT_TRUE(story()->isVisible());
    // Two, because the audio events are not cleared between the visits: one playing for each story
    // card.
    EXPECT_EQ(played(h, row.storyVoice), 2);
}

// The row's name becomes the test suffix, such as folder108, so names must be unique and hold only
// characters GoogleTest allows.
INSTANTIATE_TEST_SUITE_P(Folders, SpaFrameTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string("folder") + info.param.name; });

// The background picture of each device class.
class SpaFrameBackground : public ::testing::TestWithParam<SpaRow> {};

TEST_P(SpaFrameBackground, EachDeviceClassHasItsPicture) {
    const SpaRow& row = GetParam();
    const G::DeviceClass devices[] = {G::DeviceClass::SmallPhone, G::DeviceClass::TallPhone, G::DeviceClass::Tablet};
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        // The device class is fixed when a harness is built, so each pass needs its own, which is
        // why this suite does not use the SpaFrameTest fixture.
        test::Harness h{{.device = devices[d]}};
        G::characterId = row.characterId;
        row.initBench();
        h.run(row.create());
        Layer* background = dynamic_cast<Layer*>(model()->getParent());
        EXPECT_EQ(texturePath(background->getChildByTag<game::SpriteLayer>(0)->getSprite()), row.background[d]);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, SpaFrameBackground, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string("folder") + info.param.name; });

}  // namespace

namespace {

TEST(BenchSlotTest, AToolTheBenchLacksIsReportedByNameAndSlot) {
    test::Harness h;
    game::config_bench108::initialize();
    auto [bench, menu] = game::config_bench108::createSpaBench();
    // A tool that exists is looked up first and must log nothing, so the message checked at the
    // end can only come from the missing one.
    EXPECT_NE(game::benchTool(bench.get(), game::scene_spa108::slot::tissue, "scene_spa108"), nullptr);
    EXPECT_FALSE(h.logged("the bench has no"));
    // Folder 108 has three spa pages, so page 4 cannot hold a tool. The lookup returns null and
    // logs the caller's name, the tool's name, the page and the index.
    EXPECT_EQ(game::benchTool(bench.get(), {4, 2, "phantom brush"}, "scene_spa108"), nullptr);
    EXPECT_TRUE(h.logged("scene_spa108: the bench has no phantom brush at page 4, index 2"));
}

}  // namespace
