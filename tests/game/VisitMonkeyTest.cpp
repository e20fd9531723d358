// A seeded monkey that walks every patient's visit from the map (spa, makeup, show and, from
// the show, a random road on) and spends random events in each scene on the way: taps, drags
// of the bench's tools over the patient, page turns, a second finger, cancels, shakes, adverts,
// the application going to the background and back. Purely random play from start-up hardly
// ever gets past the first intro, so the walk takes the roads forward itself once a scene has
// had its share. Nothing may escape a delivery, no touch may stay stuck and every stage must be
// reached; the sanitizers watch for the rest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Error.h"
#include "engine/platform/Accelerometer.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "game/benches/DressBench.h"
#include "game/benches/SpaBench.h"
#include "game/framework/ButtonLayer.h"
#include "game/shell/SceneRegistry.h"
#include "game/startup/main.h"
#include "game/shell/scene_map.h"
#include "host/Utils.h"
#include "tests/game/StageProbes.h"
#include "tests/support/Harness.h"
#include "tests/support/StandInPack.h"

using namespace engine;
namespace stage = test::stage;

namespace {

constexpr float kFrame = 1.0f / 60;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Events per device; PARLOUR_MONKEY_EVENTS sets another count (a longer run by hand).
int eventBudget() {
    if (const char* v = std::getenv("PARLOUR_MONKEY_EVENTS")) return std::max(1000, std::atoi(v));
    return 100000;
}

class VisitMonkey {
public:
    VisitMonkey(test::Harness& h, unsigned seed) : h_(h), rng_(seed) {}

    int events() const { return events_; }
    std::vector<std::string> reached;

    // Lets the frames pass until a scene whose name starts with `prefix` runs; false when none
    // comes within `seconds`.
    bool waitFor(const char* prefix, float seconds = 6) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (startsWith(stage::sceneName(), prefix)) return true;
            frame();
        }
        return startsWith(stage::sceneName(), prefix);
    }

    // One visit of map node n; the events it may spend in each of its scenes.
    void visit(int node, int perScene) {
        const auto& n = game::scene_map::node(node);
        const std::string spa = std::string("scene_spa") + n.folder;
        const std::string makeup = std::string("scene_makeup") + n.folder;
        const std::string show = std::string("scene_show") + n.folder;
        if (!game::findSceneModule(spa)) return;
        // Random play often takes the map road out of a stage; the visit starts again until it
        // reaches its show, or once only while a stage of it is not part of the game yet.
        const bool whole = game::findSceneModule(makeup) && game::findSceneModule(show);
        for (int attempt = 0; attempt < (whole ? 8 : 1); ++attempt) {
            toMap();
            tapNode(node);
            if (!waitFor(spa.c_str())) continue;
            note(spa);
            play(perScene);
            if (stage::sceneName() == spa) pressDone();
            if (!waitFor(makeup.c_str())) continue;
            note(makeup);
            play(perScene);
            if (stage::sceneName() == makeup) pressNext();
            if (!waitFor(show.c_str(), 2)) continue;
            note(show);
            play(perScene);
            if (stage::sceneName() == show) takeARoad();
            settle();
            // A road back into the visit gets its own share before the visit ends.
            const std::string now = stage::sceneName();
            if (now == spa || now == makeup) {
                note(now);
                play(perScene / 2);
            }
            return;
        }
    }

private:
    void note(const std::string& scene) {
        if (std::find(reached.begin(), reached.end(), scene) == reached.end()) reached.push_back(scene);
    }

    void frame() {
        h_.step(kFrame);
        if (host::Utils::pendingMessageBox()) host::Utils::answerMessageBox();
    }
    void wait(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) frame();
    }
    // Through any loading scene to whatever it opens.
    void settle() {
        for (int i = 0; i < 600 && (startsWith(stage::sceneName(), "scene_loading") ||
                                    Director::instance().isInTransition());
             ++i)
            frame();
        wait(0.2f);
    }

    void toMap() {
        if (fingerDown_) lift();
        h_.run(game::scene_map::create());
        wait(0.6f);
    }
    void tapNode(int node) {
        game::Layer* root = stage::root();
        auto* button = root ? root->getChildByTag<game::ButtonLayer>(game::scene_map::node(node).tag) : nullptr;
        if (!button) return;
        h_.tap(stage::centreOf(button));
        wait(0.5f);
    }

    // The roads forward, taken as a player would: the buttons' own handlers.
    static void click(game::ButtonLayer* b) {
        if (b && b->clickHandler) b->clickHandler(b);
    }
    void pressDone() {
        if (fingerDown_) lift();
        if (game::SpaBenchMenuLayer* menu = stage::spaMenu())
            click(menu->getChildByTag<game::ButtonLayer>(game::SpaBenchMenuLayer::kDoneTag));
        settle();
    }
    void pressNext() {
        if (fingerDown_) lift();
        if (game::DressBench* bench = stage::dressBench())
            click(bench->getChildByTag<game::ButtonLayer>(game::DressBench::kNextTag));
        wait(0.5f);
    }
    void takeARoad() {
        if (fingerDown_) lift();
        static const char* const kRoads[] = {"home", "map", "spa", "makeup"};
        std::uniform_int_distribution<int> pick(0, 3);
        for (int tries = 0; tries < 4; ++tries)
            if (game::ButtonLayer* road = stage::button(kRoads[pick(rng_)])) {
                click(road);
                return;
            }
    }

    // --- random events -----------------------------------------------------------------------

    Vec2 anywhere() {
        const Size win = Director::instance().getWinSize();
        std::uniform_real_distribution<float> x(-10, win.width + 10), y(-10, win.height + 10);
        return {x(rng_), y(rng_)};
    }
    // A tool that the running scene shows: on the spa bench's pages or the makeup bench.
    game::ToolLayer* someTool() {
        std::vector<game::ToolLayer*> tools;
        if (game::SpaBench* bench = stage::spaBench())
            for (int page = 1; page <= 6; ++page)
                for (int i = 1; i <= 6; ++i)
                    if (game::ToolLayer* t = bench->getTool(page, i); t && t->isTouchEnabled && t->isVisible() &&
                                                                       bench->getPage(page)->isVisible())
                        tools.push_back(t);
        if (game::DressBench* bench = stage::dressBench())
            for (int i = 1; i <= 6; ++i)
                if (game::ToolLayer* t = bench->getTool(1, i); t && t->isVisible()) tools.push_back(t);
        if (tools.empty()) return nullptr;
        std::uniform_int_distribution<std::size_t> pick(0, tools.size() - 1);
        return tools[pick(rng_)];
    }
    // A point on the patient, where treatments land.
    Vec2 onThePatient() {
        if (game::SpriteLayer* model = stage::model()) {
            const Vec2 c = stage::centreOf(model);
            std::normal_distribution<float> d(0, 140);
            return c + Vec2{d(rng_), d(rng_)};
        }
        return anywhere();
    }

    void lift() {
        h_.up(finger_);
        fingerDown_ = false;
    }
    void drag(Vec2 from, Vec2 to, int frames) {
        if (fingerDown_) lift();
        h_.down(from);
        for (int i = 1; i <= frames; ++i) {
            frame();
            h_.move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        }
        finger_ = to;
        fingerDown_ = true;
        lift();
    }

    void oneEvent() {
        ++events_;
        std::uniform_int_distribution<int> kind(0, 99);
        std::uniform_int_distribution<int> length(2, 40);
        const int k = kind(rng_);
        if (k < 30) {  // a tool worked over her
            if (game::ToolLayer* tool = someTool()) drag(stage::centreOf(tool), onThePatient(), length(rng_));
            else h_.tap(anywhere());
        } else if (k < 50) {
            h_.tap(anywhere());
        } else if (k < 58) {
            drag(anywhere(), anywhere(), length(rng_));
        } else if (k < 64) {  // a finger left down, moved later
            if (fingerDown_) {
                finger_ = anywhere();
                h_.move(finger_);
            } else {
                finger_ = anywhere();
                fingerDown_ = h_.down(finger_);
            }
        } else if (k < 67) {
            if (fingerDown_) {
                h_.touch(TouchEventType::Cancelled, finger_);
                fingerDown_ = false;
            }
        } else if (k < 70) {  // a second finger
            h_.down(anywhere(), 1);
            frame();
            h_.up(anywhere(), 1);
        } else if (k < 73) {  // the same finger beginning again, its end lost
            const Vec2 p = anywhere();
            h_.down(p);
            finger_ = p;
            fingerDown_ = true;
        } else if (k < 77) {
            if (game::SpaBenchMenuLayer* menu = stage::spaMenu()) {
                auto turn = kind(rng_) < 60 ? menu->nextCall : menu->preCall;
                if (turn) turn();
            }
        } else if (k < 80) {
            Accelerometer::instance().shakeBurst(clock_);
        } else if (k < 82) {
            std::uniform_real_distribution<float> y(-1.2f, 1.2f);
            Accelerometer::instance().inject(0, y(rng_), 0, clock_);
        } else if (k < 84) {
            static const char* const kShown[] = {"interstitialDidShow", "newsblastDidShow",
                                                 "willPresentModalViewForBanner"};
            static const char* const kGone[] = {"interstitialDidDismiss", "newsblastDidClickOK",
                                                "didDismissModalViewForBanner"};
            std::uniform_int_distribution<int> which(0, 2);
            const int w = which(rng_);
            game::onAdvertEvent(kShown[w]);
            frame();
            game::onAdvertEvent(kGone[w]);
        } else if (k < 85) {
            G::onApplicationDidEnterBackground();
            frame();
            G::onApplicationWillEnterForeground();
        }
        std::uniform_int_distribution<int> pause(1, 20);
        const int frames = k >= 95 ? 60 * 2 : pause(rng_);
        for (int i = 0; i < frames; ++i) frame();
        clock_ += frames * kFrame;
    }

    // Random events while the scene stays; a scene left by a random road ends the share.
    void play(int count) {
        const std::string scene = stage::sceneName();
        wait(1.8f);  // past the touch lockout
        for (int i = 0; i < count && stage::sceneName() == scene; ++i) oneEvent();
        if (fingerDown_) lift();
        wait(0.5f);
    }

    test::Harness& h_;
    std::mt19937 rng_;
    int events_ = 0;
    double clock_ = 0;
    Vec2 finger_;
    bool fingerDown_ = false;
};

class VisitMonkeyTest : public ::testing::TestWithParam<G::DeviceClass> {
protected:
    // However the test ends, no error handler is left behind and start-up can run again.
    void TearDown() override {
        engine::setErrorHandler(nullptr);
        game::resetStartupForTests();
    }
    int errors = 0;  // errors that escaped a delivery
};

TEST_P(VisitMonkeyTest, EveryPatientsVisitTakesRandomEventsAndEndsClean) {
    const G::DeviceClass device = GetParam();
    test::Harness h({device});
    // The stand-ins give every tool and target the size the stages lay them out for.
    test::StandInPack pack;
    KeyValueStore::instance().reload();
    KeyValueStore::instance().setIntegerForKey(game::scene_map::kStepKey, 6);
    game::initialize({G::Target::DesktopPlayer, test::frameSizeOf(device)});
    ASSERT_FALSE(game::main().has_value());
    h.step(0);

    VisitMonkey monkey(h, 20261227u + static_cast<unsigned>(device));
    engine::setErrorHandler([this](const std::string&, const std::string&) { ++errors; });
    const int budget = eventBudget();
    // Every visit twice over, so each hand-over road meets a stage built again after it.
    const int perScene = budget / (6 * 3 * 2) + 1;
    while (monkey.events() < budget) {
        const int before = monkey.events();
        for (int node = 1; node <= 6; ++node) monkey.visit(node, perScene);
        if (monkey.events() == before) break;  // no stage is part of the game
    }

    EXPECT_GE(monkey.events(), budget);
    EXPECT_EQ(errors, 0);
    EXPECT_FALSE(h.logged("SCRIPT ERROR")) << "no error escaped a delivery";
    EXPECT_TRUE(h.logged("transparent of mask layer")) << "the monkey did work the tools over her";
    for (int node = 1; node <= 6; ++node) {
        const std::string folder = game::scene_map::node(node).folder;
        if (!game::findSceneModule("scene_spa" + folder)) continue;
        for (const char* kind : {"scene_spa", "scene_makeup", "scene_show"}) {
            const std::string scene = kind + folder;
            if (!game::findSceneModule(scene)) continue;
            EXPECT_NE(std::find(monkey.reached.begin(), monkey.reached.end(), scene), monkey.reached.end())
                << scene << " was never reached";
        }
    }
    // Whatever the monkey left down ends, and the scene is free for the next touch.
    h.up({0, 0});
    h.advance(2);
    game::Layer* root = stage::root();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->hasTouchBegun()) << "no touch left stuck on the root";
}

INSTANTIATE_TEST_SUITE_P(Devices, VisitMonkeyTest,
                         ::testing::Values(G::DeviceClass::SmallPhone, G::DeviceClass::Tablet),
                         [](const auto& info) {
                             return info.param == G::DeviceClass::SmallPhone ? std::string("SmallPhone")
                                                                             : std::string("Tablet");
                         });

}  // namespace
