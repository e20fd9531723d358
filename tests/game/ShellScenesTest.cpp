// Start-up, the home scene and the map, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "game/113/config_spa113.h"
#include "game/benches/BenchRoutes.h"
#include "game/benches/SpaBench.h"
#include "game/framework/ButtonLayer.h"
#include "game/shell/DesktopAdsPopupManager.h"
#include "game/shell/HandOver.h"
#include "game/shell/MoreGamesUI.h"
#include "game/shell/SceneRegistry.h"
#include "game/shell/config_preload.h"
#include "game/startup/main.h"
#include "game/shell/scene_home.h"
#include "game/shell/scene_map.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

using namespace engine;
using game::ButtonLayer;
using game::Layer;

namespace {

// A harness with its own writable folder, so the stored progress starts empty.
class ShellTest : public ::testing::Test {
protected:
    // Starts with the default device. A test that needs another platform calls start again, which
    // throws this harness away before anything has run in it.
    void SetUp() override { start({}); }
    // Undoes what lives outside the harness: start-up state, the buttons' class-wide click sound,
    // the writable path and the key-value store. Left alone, these would carry over into the next
    // test.
    void TearDown() override {
        game::resetStartupForTests();
        ButtonLayer::setClassDefaultTouchSound(std::nullopt);
        // The harness goes while the writable path still points at the temporary folder. The path
        // is put back after that, and the store is reloaded last so that it reads from the
        // restored path.
        h.reset();
        FileUtils::instance().setWritablePath("");
        KeyValueStore::instance().reload();
    }
    // May be called more than once in a test. The old harness is reset first because make_unique
    // would otherwise build the new one while the old one is still alive.
    void start(test::DeviceSetup setup) {
        h.reset();
        h = std::make_unique<test::Harness>(setup);
        FileUtils::instance().setWritablePath(dir.path());
        // The reload has to follow the path change, since it is what makes the store read from
        // this test's own folder.
        KeyValueStore::instance().reload();
        game::config_preload::initialize();
    }
    // The root is the running scene's first child. The result is null when no scene runs, the
    // scene is empty or that child is not a Layer; the tests use it unchecked, so run a scene
    // first.
    Layer* root() {
        Scene* s = Director::instance().getRunningScene();
        return s && !s->getChildren().empty() ? dynamic_cast<Layer*>(s->getChildren().front().get()) : nullptr;
    }
    std::string sceneName() {
        Scene* s = Director::instance().getRunningScene();
        return s ? s->getName() : "";
    }
    // Counts exact matches of the call's name. The count is not reset between scenes, so
    // expectations within a test add up: a 1 that stays 1 after a second scene means the second
    // scene asked for nothing.
    int count(const std::string& call) {
        int n = 0;
        for (auto& c : h->hostCalls()) n += c.call == call;
        return n;
    }
    // Taps the node's centre and lets the bounce end.
    void tapButton(Node* b) {
        // The centre is taken in the node's own space and then converted, so the tap lands on it
        // whatever the node's parent, position or scale.
        h->tap(b->convertToWorldSpace({b->getContentSize().width / 2, b->getContentSize().height / 2}));
        // A scene change caused by the tap is not in place yet after this. Tests that look for the
        // loading scene follow up with step(0), which brings it in.
        h->advance(0.2f);
    }

    // Declared before the harness, so it is destroyed after it and the folder outlasts whatever
    // the harness still holds.
    test::TempDir dir;
    std::unique_ptr<test::Harness> h;
};

TEST_F(ShellTest, HomeAsksForTheNewsBlastOnlyOnTheFirstEntry) {
    h->run(game::scene_home::create());
    // The flag already drops on entry, long before the news blast is asked for.
    EXPECT_FALSE(G::isHomeInit);
    // The two advances bracket the delay: nothing at 1.4 s, the request made by 1.6 s.
    h->advance(1.4f);
    EXPECT_EQ(count("showNewsBlast"), 0);
    h->advance(0.2f);
    EXPECT_EQ(count("showNewsBlast"), 1);
    EXPECT_TRUE(h->hostCalled("hideBannerAd"));
    EXPECT_EQ(h->audio().currentMusic(), "sfx/bgs/Home+Map - BG Music.mp3");
    EXPECT_EQ(h->effectsPlayed(), (std::vector<std::string>{"sfx/home/enter.mp3"}));

    // A second entry in the same run takes the other branch: after the same wait the news blast
    // count stays at 1 and a cross promotion is asked for instead.
    h->run(game::scene_home::create());
    h->advance(1.6f);
    EXPECT_EQ(count("showNewsBlast"), 1);
    EXPECT_EQ(count("showInterstitialCrossPromote"), 1);
}

TEST_F(ShellTest, HomePlayGrowsInThenLeadsToTheMapAndLocksForThreeSeconds) {
    h->run(game::scene_home::create());
    Node* play = root()->getChildByTag(game::scene_home::kPlayTag);
    h->advance(0.9f);
    EXPECT_EQ(play->getScale(), 0) << "invisible for the first second";
    // Now 2.1 s after entry, by which time the growth has ended at full scale.
    h->advance(1.2f);
    EXPECT_EQ(play->getScale(), 1);
    tapButton(play);
    h->step(0);
    EXPECT_EQ(sceneName(), "scene_loadingTAVRIK");
    EXPECT_EQ(h->effectsPlayed().back(), "sfx/common/menu-item-click.mp3");
    // Two seconds are enough for the loading scene to finish and hand over to its target.
    h->advance(2);
    EXPECT_EQ(sceneName(), "scene_map");
}

TEST_F(ShellTest, HomeGivesItsClickSoundToPlayOnly) {
    ButtonLayer::setClassDefaultTouchSound(std::string("sfx/other.mp3"));  // as the map leaves it
    h->run(game::scene_home::create());
    EXPECT_EQ(ButtonLayer::classDefaultTouchSound(), std::nullopt) << "cleared right after the layout";
    EXPECT_EQ(root()->getChildByTag<ButtonLayer>(game::scene_home::kPlayTag)->defaultTouchSound,
              std::optional<std::string>("sfx/common/menu-item-click.mp3"));
    // The button is looked up by type. The count makes sure the check inside the loop really ran,
    // and that there is a single such button.
    int moreGames = 0;
    for (auto& child : root()->getChildren())
        if (auto* button = dynamic_cast<game::MoreGamesButton*>(child.get())) {
            ++moreGames;
            EXPECT_EQ(button->defaultTouchSound, std::nullopt);
        }
    EXPECT_EQ(moreGames, 1);
}

TEST_F(ShellTest, EveryHomeAndMapEntryRestartsTheMusicFromItsStart) {
    using Make = Ptr<Scene> (*)();
    // The order covers a change between the two scenes in both directions and the map replaced by
    // another map, where the same track is already playing.
    for (Make make : {Make{game::scene_home::create}, Make{game::scene_map::create}, Make{game::scene_map::create},
                      Make{game::scene_home::create}}) {
        // Drops the events of the previous entry, so what is found below belongs to this one
        // alone.
        h->audio().clearEvents();
        h->run(make());
        std::vector<AudioEvent> music;
        for (const AudioEvent& e : h->audio().events())
            if (e.kind == AudioEvent::Kind::Music) music.push_back(e);
        // Exactly a stop followed by a play. The assertion also guards the two indexed reads after
        // it.
        ASSERT_EQ(music.size(), 2u) << sceneName();
        EXPECT_EQ(music[0].op, AudioEvent::Op::Stop) << sceneName();
        EXPECT_EQ(music[1], (AudioEvent{.kind = AudioEvent::Kind::Music, .op = AudioEvent::Op::Play,
                                        .file = "sfx/bgs/Home+Map - BG Music.mp3", .loop = true}))
            << sceneName();
    }
}

struct PauseCase {
    const char* name;
    bool map;
};

// Lets GoogleTest print the case by name instead of dumping the bytes of the struct.
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class ClickPause : public ShellTest, public ::testing::WithParamInterface<PauseCase> {};

// Play and the map nodes take no touch for a while after a release: a second tap in the
// 0.2 s before the first one's scene change neither sounds nor clicks.
TEST_P(ClickPause, ASecondTapBeforeTheSceneChangesDoesNothing) {
    const PauseCase& c = GetParam();
    h->run(c.map ? game::scene_map::create() : game::scene_home::create());
    h->advance(2.1f);  // Play has grown in
    // Node 1 serves for the map because it is open even with no stored progress.
    Node* button = root()->getChildByTag(c.map ? game::scene_map::node(1).tag : game::scene_home::kPlayTag);
    // The point is worked out once, so both taps hit the same place whatever the first does to the
    // button's scale. tapButton would not do here: its own 0.2 s wait would use up the time in
    // which the second tap has to fall.
    const Vec2 at = button->convertToWorldSpace({button->getContentSize().width / 2, button->getContentSize().height / 2});
    h->audio().clearEvents();
    h->tap(at);
    h->advance(0.1f);
    h->tap(at);
    h->advance(0.1f);
    EXPECT_EQ(h->effectsPlayed(), (std::vector<std::string>{"sfx/common/menu-item-click.mp3"}));
    // The two waits of 0.1 s add up to the 0.2 s before the change, and this zero-time step lets
    // it happen.
    h->step(0);
    EXPECT_EQ(sceneName(), "scene_loadingTAVRIK");
}

INSTANTIATE_TEST_SUITE_P(Buttons, ClickPause,
                         ::testing::Values(PauseCase{"HomePlay", false}, PauseCase{"MapNode", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, LeavingHomeEarlyAsksForNoAdvert) {
    h->run(game::scene_home::create());
    h->advance(0.5f);
    h->run(game::scene_map::create());
    // Runs well past the 1.6 s by which home would have asked, so a request that outlived its
    // scene would show up here.
    h->advance(3);
    EXPECT_EQ(count("showNewsBlast"), 0);
    // Already spent although no advert was asked for: entering home clears the flag, not the
    // request.
    EXPECT_FALSE(G::isHomeInit);
}

// Nodes 1 to openNodes take touches and the rest of the six are closed.
struct StepCase {
    int stored;  // -1: nothing stored
    int openNodes;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << "stored " << c.stored; }

class MapProgress : public ShellTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(MapProgress, OpensTheNodesUpToTheStoredStepPlusOne) {
    if (GetParam().stored >= 0) KeyValueStore::instance().setIntegerForKey("STEP", GetParam().stored);
    h->run(game::scene_map::create());
    for (int n = 1; n <= 6; ++n) {
        auto* node = root()->getChildByTag<ButtonLayer>(game::scene_map::node(n).tag);
        const bool open = n <= GetParam().openNodes;
        EXPECT_EQ(node->isTouchEnabled, open) << "node " << n;
        // The picture has to agree with the touch state. With step 1 stored, node 2 shows
        // map/2.png and node 3 shows map/3-1.png.
        EXPECT_EQ(node->normalSprite()->getTexture()->path(), "map/" + std::to_string(n) + (open ? ".png" : "-1.png"))
            << "an open node shows its open picture";
    }
}

// A stored 4 opens nodes 1 to 5. A stored 5 and a stored 6 both open all six, as there is no
// seventh node, while 9 lies beyond the map and opens node 1 alone.
INSTANTIATE_TEST_SUITE_P(Stored, MapProgress,
                         ::testing::Values(StepCase{-1, 1}, StepCase{0, 1}, StepCase{1, 2}, StepCase{4, 5},
                                           StepCase{5, 6}, StepCase{6, 6}, StepCase{9, 1}, StepCase{-3, 1}));

TEST_F(ShellTest, FirstTapStoresTheStepSetsTheCharacterAndOpensItsSpaThroughTheLoadingScene) {
    int built = 0;
    // A bare scene stands in for the stage node 1 leads to, and the counter shows how often it is
    // built.
    game::registerSceneModule("scene_spa108", [&] {
        ++built;
        auto s = Scene::create();
        s->setName("scene_spa108");
        return s;
    });
    h->run(game::scene_map::create());
    tapButton(root()->getChildByTag(game::scene_map::node(1).tag));
    // The default of -1 tells a step that was never stored from one that was.
    EXPECT_EQ(KeyValueStore::instance().getIntegerForKey("STEP", -1), 1);
    EXPECT_EQ(G::characterId, 2);
    h->step(0);
    EXPECT_EQ(sceneName(), "scene_loadingTAVRIK");
    h->advance(2);
    EXPECT_EQ(sceneName(), "scene_spa108");
    EXPECT_EQ(built, 1);
    // The registered function refers to a local variable of this test, so it must be gone from the
    // registry before the test returns.
    game::registerSceneModule("scene_spa108", {});
}

// Takes a stage out of the registry for one test and puts it back after.
class WithoutStage {
public:
    // The lookup uses name_, since name has been moved from by then. The old entry has to be saved
    // before the body overwrites it with an empty one.
    explicit WithoutStage(std::string name) : name_(std::move(name)), saved_(game::findSceneModule(name_)) {
        game::registerSceneModule(name_, {});
    }
    // Being a destructor, this also runs when a failed assertion leaves the test early.
    ~WithoutStage() { game::registerSceneModule(name_, saved_); }

private:
    // Must stay declared before saved_: members are initialised in declaration order, and saved_
    // is looked up by this name.
    std::string name_;
    game::SceneCreate saved_;
};

TEST_F(ShellTest, ALowerNodeLeavesTheStepAndAMissingStageBringsTheMapBack) {
    WithoutStage missing("scene_spa114");
    KeyValueStore::instance().setIntegerForKey("STEP", 4);
    h->run(game::scene_map::create());
    tapButton(root()->getChildByTag(game::scene_map::node(2).tag));
    // Node 2 lies below the stored 4, so the tap leaves the progress alone. The character is still
    // set, as the next check shows.
    EXPECT_EQ(KeyValueStore::instance().getIntegerForKey("STEP", -1), 4);
    EXPECT_EQ(G::characterId, 3);
    h->advance(2);
    EXPECT_TRUE(h->logged("scene_spa114 is not part of this build; back to the map"));
    EXPECT_EQ(sceneName(), "scene_map");
}

// Each node opens its patient's spa stage, through the loading scene with her spa lists.
class MapNodeStage : public ShellTest, public ::testing::WithParamInterface<int> {};

TEST_P(MapNodeStage, OpensItsFoldersSpaStage) {
    game::initialize({G::Target::DesktopPlayer, {640, 960}});
    // Step 5 opens all six nodes, so each of them can be tapped.
    KeyValueStore::instance().setIntegerForKey("STEP", 5);
    h->run(game::scene_map::create());
    const game::scene_map::MapNode& node = game::scene_map::node(GetParam());
    tapButton(root()->getChildByTag(node.tag));
    h->advance(2);
    EXPECT_EQ(sceneName(), std::string("scene_spa") + node.folder);
    EXPECT_FALSE(h->logged("is not part of this build"));
}

// Range leaves out its end, so this runs nodes 1 to 6.
INSTANTIATE_TEST_SUITE_P(Nodes, MapNodeStage, ::testing::Range(1, 7));

TEST_F(ShellTest, ClosedNodeIgnoresTouchesAndTheMapLeavesItsClickSoundSet) {
    h->run(game::scene_map::create());
    h->clearLogs();
    // Nothing is stored, so node 1 alone is open and node 3 is closed.
    tapButton(root()->getChildByTag(game::scene_map::node(3).tag));
    EXPECT_TRUE(h->effectsPlayed().empty());
    EXPECT_EQ(ButtonLayer::classDefaultTouchSound(), std::optional<std::string>("sfx/common/menu-item-click.mp3"));
}

TEST_F(ShellTest, MapAdvertsFollowTheirDelays) {
    h->run(game::scene_map::create());
    // The banner comes within the first 0.6 s and the cross promotion later, within 1.6 s of
    // entry.
    h->advance(0.6f);
    EXPECT_EQ(count("showBannerAd"), 1);
    EXPECT_EQ(count("showInterstitialCrossPromote"), 0);
    h->advance(1.0f);
    EXPECT_EQ(count("showInterstitialCrossPromote"), 1);
}

TEST_F(ShellTest, StartUpRunsHomeLogsTheGeometryAndPreloadsLater) {
    start({G::DeviceClass::TallPhone, false, G::Target::IPhone, {640, 1136}, {640, 1136}});
    game::main();
    h->step(0);
    EXPECT_EQ(sceneName(), "scene_home");
    EXPECT_TRUE(h->logged("canvas size: 640.00, 1136.00"));
    EXPECT_TRUE(h->logged("iOS device: iphone5"));
    EXPECT_TRUE(h->logged("is orientation landscape: false"));
    // Exactly two such lines are expected from start-up.
    EXPECT_EQ(std::count_if(h->logs().begin(), h->logs().end(),
                            [](const std::string& l) { return l.starts_with("loaded "); }), 2);
    EXPECT_TRUE(h->hostCalled("registerScriptCallback"));
    EXPECT_FLOAT_EQ(h->audio().getEffectsVolume(), 1.0f);
    // Passes the two-second mark at which the adverts are preloaded.
    h->advance(2.1f);
    EXPECT_EQ(count("preloadAllAds"), 1);
}

// A malformed configuration stops start-up before the home scene; the error comes back to the
// caller (the player ends its run on it) and the logged stack shows where it was raised.
TEST_F(ShellTest, AMalformedConfigurationStopsStartUpAndNamesTheFailingCall) {
    const std::string savedRoot = FileUtils::instance().getResourceRoot();
    // Start-up now finds its configuration in the temporary folder, where the broken file is
    // written next.
    FileUtils::instance().setResourceRoot(dir.path());
    std::ofstream(dir.path() + "app.csv") << "key,value\nappstore id,\"12345\n";
    const std::optional<std::string> error = game::main();
    // Put back before the first assertion, because a failing ASSERT returns at once and would
    // leave later tests reading from this folder.
    FileUtils::instance().setResourceRoot(savedRoot);
    // A home scene queued by mistake would come in here, so the empty scene name below is a real
    // result.
    h->step(0);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("in line 2 of app.csv"), std::string::npos) << *error;
    EXPECT_EQ(sceneName(), "");
    EXPECT_TRUE(h->logged("SCRIPT ERROR: " + *error));
    // Finds the innermost frame of the logged stack, which must lie in the configuration reader
    // where the error was raised.
    auto trace = std::find_if(h->logs().begin(), h->logs().end(),
                              [](const std::string& l) { return l.starts_with("  #0 "); });
    ASSERT_NE(trace, h->logs().end());
    EXPECT_NE(trace->find("ConfigCSV::"), std::string::npos) << "the stack of the catch, not of the fault:\n"
                                                              << *trace;
}

TEST_F(ShellTest, ReplacingHomeWithinTwoSecondsSkipsTheAdvertPreload) {
    start({G::DeviceClass::TallPhone, false, G::Target::IPhone, {640, 1136}, {640, 1136}});
    game::main();
    h->step(0);
    h->advance(1);
    // Home is replaced after one second, half of the preload delay. The three seconds that follow
    // would reveal a preload not tied to home.
    h->run(game::scene_map::create());
    h->advance(3);
    EXPECT_EQ(count("preloadAllAds"), 0);
}

TEST_F(ShellTest, AdvertDismissEndsAnInterruptedTouchOrSetsTheFlag) {
    start({G::DeviceClass::TallPhone, false, G::Target::IPhone, {640, 1136}, {640, 1136}});
    h->run(game::scene_map::create());
    std::vector<Vec2> ended;
    root()->touchEndedHandler = [&](Layer*, Vec2 p) { ended.push_back(p); };
    // The finger goes down and is never lifted, which leaves a touch pending for the advert to
    // interrupt.
    h->down({5, 5});
    game::onAdvertEvent("interstitialDidShow");
    EXPECT_TRUE(Director::instance().isPaused());
    game::onAdvertEvent("interstitialDidDismiss");
    EXPECT_FALSE(Director::instance().isPaused());
    ASSERT_EQ(ended.size(), 1u);
    // The touch ends at the middle of the 640 x 1136 canvas, not at the finger's (5, 5).
    EXPECT_EQ(ended[0], (Vec2{320, 568}));
    EXPECT_FALSE(Layer::GLOBAL_TOUCH_INTERCEPTED);

    game::onAdvertEvent("newsblastDidClickOK");  // no touch pending
    EXPECT_TRUE(Layer::GLOBAL_TOUCH_INTERCEPTED);
    // The flag is static, so it is cleared by hand before the next event is checked against it.
    Layer::setGlobalTouchIntercepted(false);
    game::onAdvertEvent("somethingElse");
    EXPECT_TRUE(h->logged("++++++ AdsPopupManager event: somethingElse ++++++"));
    EXPECT_FALSE(Layer::GLOBAL_TOUCH_INTERCEPTED);
}

TEST_F(ShellTest, AndroidForegroundAfterAnAdvertAsksForNoInterstitialOnce) {
    start({G::DeviceClass::TallPhone, false, G::Target::Android, {1080, 1920}, {640, 1136}});
    game::main();
    h->step(0);
    EXPECT_TRUE(h->logged("Android device, using iphone5 size graphics"));
    // Showing an advert makes the next return to the foreground skip its interstitial. The first
    // return uses that up, so the count stays 0, and the second one asks again.
    game::onAdvertEvent("interstitialDidShow");
    G::onApplicationWillEnterForeground();
    EXPECT_EQ(count("showInterstitial"), 0);
    G::onApplicationWillEnterForeground();
    EXPECT_EQ(count("showInterstitial"), 1);
    game::onAdvertEvent("interstitialDidShow");
    game::onAdvertEvent("interstitialDidDismiss");
    EXPECT_TRUE(Layer::GLOBAL_TOUCH_INTERCEPTED) << "Android always sets the flag";
    Layer::setGlobalTouchIntercepted(false);
    // This time the dismissal came before the return to the foreground and cancelled the skip, so
    // the request goes out at once and the count rises to 2.
    G::onApplicationWillEnterForeground();
    EXPECT_EQ(count("showInterstitial"), 2);
}

TEST_F(ShellTest, DesktopAdvertEventsReachTheHandlerThroughTheStandIn) {
    start({G::DeviceClass::SmallPhone});
    game::main();
    h->step(0);
    std::vector<Vec2> ended;
    root()->touchEndedHandler = [&](Layer*, Vec2 p) { ended.push_back(p); };
    h->advance(2);
    h->down({5, 5});
    auto* ads = host::AdsPopupManager::sharedManager();
    ads->emitEvent(host::AdEvent::kInterstitialDidShow);
    EXPECT_TRUE(Director::instance().isPaused());
    ads->emitEvent(host::AdEvent::kInterstitialDidDismiss);
    EXPECT_FALSE(Director::instance().isPaused());
    EXPECT_EQ(ended, (std::vector<Vec2>{{320, 480}})) << "the interrupted touch is ended at the canvas centre";
    // Runs past the preload delay, so the zero counts mean that no request was made, not that it
    // was still to come.
    h->advance(2.1f);
    EXPECT_EQ(count("configNormalAds"), 0) << "the stand-in has nothing to configure";
    EXPECT_EQ(count("preloadAllAds"), 0);
}

TEST_F(ShellTest, DesktopBannerPlaceholderIsOneRedLayerPerRoot) {
    start({G::DeviceClass::SmallPhone});
    game::main();
    h->step(0);
    h->run(game::scene_map::create());
    // The map asks for its banner after a short delay, so the placeholder is not looked up before
    // this has passed.
    h->advance(0.6f);
    Node* banner = root()->getChildByTag(game::DesktopAdsPopupManager::kBannerTag);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(banner->getContentSize(), (Size{640, 100}));
    // With y pointing up, 860 is 960 less the banner's height of 100, so it lies along the top
    // edge of the canvas.
    EXPECT_EQ(banner->getPosition(), (Vec2{0, 860}));
    auto* ads = host::AdsPopupManager::sharedManager();
    ads->showBannerAd();
    ads->hideBannerAd();
    EXPECT_FALSE(banner->isVisible());
    // Showing again must bring the same layer back instead of adding another. The count by tag
    // below would find a second one.
    ads->showBannerAd();
    EXPECT_TRUE(banner->isVisible());
    int banners = 0;
    for (auto& c : root()->getChildren()) banners += c->getTag() == game::DesktopAdsPopupManager::kBannerTag;
    EXPECT_EQ(banners, 1);
}

}  // namespace

namespace {

TEST_F(ShellTest, BenchButtonsLeadToTheMapAndToMakeupStagesOnceWired) {
    game::initialize({G::Target::DesktopPlayer, {640, 960}});
    // Comes after initialize, so that the stage is out of the registry whatever initialize does to
    // it.
    WithoutStage missing("scene_makeup112");
    h->run(game::scene_home::create());
    game::BenchRoutes::goToMakeup(112);
    h->step(0);
    EXPECT_EQ(sceneName(), "scene_loadingTAVRIK");
    h->advance(2);
    EXPECT_TRUE(h->logged("scene_makeup112 is not part of this build; back to the map"));
    EXPECT_EQ(sceneName(), "scene_map");
    // The map is already running, so this also covers a route that leads back to the scene it
    // started from.
    game::BenchRoutes::goToMap();
    h->advance(2);
    EXPECT_EQ(sceneName(), "scene_map");
}

}  // namespace

namespace {

TEST_F(ShellTest, NodeSixOpensTheSpaOfFolder113WhoseDoneLeadsOnOnceHerMakeupExists) {
    game::initialize({G::Target::DesktopPlayer, {640, 960}});
    WithoutStage missing("scene_makeup113");
    // Step 5 is the lowest that opens node 6. Tapping it then raises the stored step to 6.
    KeyValueStore::instance().setIntegerForKey("STEP", 5);
    h->run(game::scene_map::create());
    tapButton(root()->getChildByTag(game::scene_map::node(6).tag));
    EXPECT_EQ(KeyValueStore::instance().getIntegerForKey("STEP", -1), 6);
    EXPECT_EQ(G::characterId, 1);
    h->advance(2);
    EXPECT_EQ(sceneName(), "scene_spa113");
    EXPECT_FALSE(h->logged("scene_spa113 is not part of this build"));

    // Gives the spa scene time to bring in its bench menu, which is looked up by type among the
    // root's children.
    h->advance(7.2f);
    game::SpaBenchMenuLayer* menu = nullptr;
    for (const auto& c : root()->getChildren())
        if (auto* m = dynamic_cast<game::SpaBenchMenuLayer*>(c.get())) menu = m;
    ASSERT_NE(menu, nullptr);
    // Four steps lead from page 1 to page 5, where Done is tapped. Each wait of 0.6 s lets one
    // page change finish before the next is asked for.
    for (int page = 1; page < 5; ++page) {
        menu->nextCall();
        h->advance(0.6f);
    }
    tapButton(menu->getChildByTag(game::SpaBenchMenuLayer::kDoneTag));
    // Handed over at the tap itself, before the scene changes, so the model is held globally when
    // the spa scene goes away.
    EXPECT_NE(G::spa2makeupLayer, nullptr) << "the model waits for her makeup stage";
    h->advance(2);
    EXPECT_TRUE(h->logged("scene_makeup113 is not part of this build; back to the map"));
    EXPECT_EQ(sceneName(), "scene_map");
    // What her makeup stage will take: the model alone, its spa loops ended with its scene.
    Layer* model = G::spa2makeupLayer.get();
    ASSERT_NE(model, nullptr);
    // The model has left the spa's node tree, so the next stage can add it to its own. The global
    // pointer keeps it alive in the meantime.
    EXPECT_EQ(model->getParent(), nullptr);
    EXPECT_EQ(model->getChildByTag(game::config_spa113::tag::eyelash)->getNumberOfRunningActions(), 0) << "the lids' loop";
}

}  // namespace
