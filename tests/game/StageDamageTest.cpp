// Every built stage played through a scripted run (its enter sequence, the intro taps, each
// makeup set opened and its tool used, each tool on the screen dragged over the model, then
// taps and drags anywhere, and whatever follows), with the frame kept up to date as the
// window player keeps it: it shows what a full drawing of the scene shows, pixel for pixel,
// the frames after the tools' strokes on the stage's canvases included.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/RenderTexture.h"
#include "game/benches/DressBench.h"
#include "game/benches/PopItemsLayer.h"
#include "game/framework/ScrollLayer.h"
#include "game/shell/SceneRegistry.h"
#include "game/startup/main.h"
#include "game/tools/ToolLayer.h"
#include "host/Utils.h"
#include "tests/game/StageProbes.h"
#include "tests/support/DamagedFrame.h"
#include "tests/support/Harness.h"
#include "tests/support/NodeSearch.h"
#include "tests/support/Pictures.h"

using namespace engine;
using test::stage::centreOf;

namespace {

struct Stage {
    const char* module;
    int characterId;  // the variant the map opens the folder with
    bool strokes;     // the run's tools paint the stage's canvases
};

void PrintTo(const Stage& s, std::ostream* os) { *os << s.module; }

bool shownOnScreen(const Node* node, Size win) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    Vec2 c = centreOf(node);
    return c.x > 0 && c.y > 0 && c.x < win.width && c.y < win.height;
}

void collectTools(Node* node, Size win, std::vector<Ptr<game::ToolLayer>>& out) {
    if (auto* tool = dynamic_cast<game::ToolLayer*>(node); tool && shownOnScreen(tool, win)) out.emplace_back(tool);
    for (const Ptr<Node>& c : node->getChildren()) collectTools(c.get(), win, out);
}

// The tools of the running scene whose middle is on the screen.
std::vector<Ptr<game::ToolLayer>> toolsOnScreen() {
    std::vector<Ptr<game::ToolLayer>> out;
    if (Scene* scene = Director::instance().getRunningScene())
        collectTools(scene, Director::instance().getWinSize(), out);
    return out;
}

class StageDamage : public ::testing::TestWithParam<Stage> {
protected:
    void SetUp() override {
        game::initialize({G::Target::DesktopPlayer, test::frameSizeOf(G::DeviceClass::TallPhone)});
        // Brushes with a picture, so the tools paint their canvases.
        for (auto [name, size] : kBrushes) test::picture(name, size, size);
    }
    void TearDown() override {
        for (auto [name, size] : kBrushes) TextureCache::instance().removeTextureForKey(name);
        game::resetStartupForTests();
    }
    static constexpr std::pair<const char*, int> kBrushes[] = {
        {"dot-small.png", 20}, {"dot-medium.png", 40}, {"dot-large.png", 64}};

    // Lets `frames` frames pass, checking the frame after every `every`-th.
    void play(int frames, int every, const char* what) {
        for (int i = 1; i <= frames && !HasFatalFailure(); ++i) {
            h.step(1.0f / 60);
            if (host::Utils::pendingMessageBox()) host::Utils::answerMessageBox();
            if (i % every == 0 || i == frames) check(what);
        }
    }
    void check(const char* what) {
        bool stroked = canvasesPainted();
        frame->update();
        ASSERT_TRUE(frame->matchesFullDrawing()) << what << ", " << Director::instance().getTotalTime() << " s in";
        if (stroked) ++strokesChecked;
    }
    // Whether a canvas on the stage was painted since the last look (drawn frames of a
    // painted canvas are damaged only where the strokes went).
    bool canvasesPainted() {
        std::map<const Texture*, std::uint64_t> now;
        collectCanvases(Director::instance().getRunningScene(), now);
        bool painted = false;
        for (auto [texture, version] : now) {
            auto was = canvasVersions.find(texture);
            if (was != canvasVersions.end() && was->second != version) painted = true;
        }
        if (!now.empty()) sawCanvas = true;
        canvasVersions = std::move(now);
        return painted;
    }
    static void collectCanvases(Node* node, std::map<const Texture*, std::uint64_t>& out) {
        if (!node) return;
        if (auto* canvas = dynamic_cast<RenderTexture*>(node); canvas && canvas->isVisible())
            out[canvas->getTexture()] = canvas->getTexture()->version();
        for (const Ptr<Node>& c : node->getChildren()) collectCanvases(c.get(), out);
    }
    // A drag that wiggles on its way, a move every frame, the frame checked every other.
    void drag(Vec2 from, Vec2 to, int frames, const char* what) {
        h.down(from);
        for (int i = 1; i <= frames && !HasFatalFailure(); ++i) {
            h.step(1.0f / 60);
            float t = float(i) / float(frames);
            Vec2 wiggle{12 * std::sin(t * 25), 8 * std::cos(t * 19)};
            h.move(from + (to - from) * t + wiggle);
            if (i % 2 == 0) check(what);
        }
        h.up(to);
        check(what);
    }

    // A makeup bench's categories opened in turn, a few items of each chosen and its tool
    // dragged over the model.
    void dressUp(Vec2 middle) {
        Scene* scene = Director::instance().getRunningScene();
        game::DressBench* bench = scene ? test::firstOfType<game::DressBench>(scene) : nullptr;
        game::Layer* page = bench ? bench->getPageLayer(1) : nullptr;
        if (!page) return;
        const Size win = Director::instance().getWinSize();
        for (int category = 1; category <= 6 && !HasFatalFailure(); ++category) {
            Node* button = page->getChildByTag(1000 + category);
            if (!button || !shownOnScreen(button, win)) continue;
            h.tap(centreOf(button));
            play(66, 6, "opening a category");
            auto* items = bench->getChildByTag<game::PopItemsLayer>(game::DressBench::kPopItemsTag);
            game::ScrollLayer* list = items ? items->getScrollLayer() : nullptr;
            // The first cell clears the set: choose the one after it.
            std::vector<Ptr<Node>> cells = list && list->container ? list->container->getChildren() : std::vector<Ptr<Node>>{};
            if (cells.size() > 1 && shownOnScreen(cells[1].get(), win)) {
                h.tap(centreOf(cells[1].get()));
                play(18, 3, "choosing an item");
            }
            game::ToolLayer* tool = bench->getTool(1, category);
            if (!tool || !shownOnScreen(tool, win) || HasFatalFailure()) continue;
            drag(centreOf(tool), middle, 45, "making up");
            play(30, 5, "after making up");
        }
    }

    test::Harness h;
    std::unique_ptr<test::DamagedFrame> frame;
    std::map<const Texture*, std::uint64_t> canvasVersions;
    bool sawCanvas = false;
    int strokesChecked = 0;
};

TEST_P(StageDamage, FramesDrawnWhereTheyChangedMatchFullDrawings) {
    game::SceneCreate create = game::findSceneModule(GetParam().module);
    if (!create) GTEST_SKIP() << GetParam().module << " is not part of this build";
    G::characterId = GetParam().characterId;
    h.run(create());
    frame = std::make_unique<test::DamagedFrame>();
    const Size win = Director::instance().getWinSize();
    const Vec2 middle{win.width / 2, win.height / 2};

    check("the first frame");
    play(60, 3, "entering");
    h.tap(middle);
    play(480, 8, "after the first tap");
    h.tap({win.width * 0.8f, win.height * 0.3f});
    play(30, 5, "after the second tap");

    dressUp(middle);
    int dragged = 0;
    for (const Ptr<game::ToolLayer>& tool : toolsOnScreen()) {
        if (dragged == 8 || HasFatalFailure()) break;
        drag(centreOf(tool.get()), middle, 45, "dragging a tool");
        play(30, 5, "after a tool");
        ++dragged;
    }

    // Then taps (benches, item lists, buttons: the run may go on to another scene), drags of
    // whatever tools are up, and drags across anything.
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> x(0, win.width), y(0, win.height);
    std::uniform_int_distribution<int> kind(0, 9);
    for (int i = 0; i < 50 && !HasFatalFailure(); ++i) {
        int k = kind(rng);
        std::vector<Ptr<game::ToolLayer>> tools = k >= 4 && k < 8 ? toolsOnScreen() : std::vector<Ptr<game::ToolLayer>>{};
        if (k < 4) {
            h.tap({x(rng), y(rng)});
        } else if (!tools.empty()) {
            drag(centreOf(tools[std::size_t(i) % tools.size()].get()), {x(rng), y(rng)}, 30, "dragging a tool");
        } else {
            drag({x(rng), y(rng)}, {x(rng), y(rng)}, 20, "a drag across");
        }
        play(12, 3, "after a touch");
    }
    play(240, 6, "at the end");
    if (GetParam().strokes) {
        EXPECT_TRUE(sawCanvas);
        EXPECT_GT(strokesChecked, 0) << "no frame after a stroke was checked";
    }
}

const Stage kStages[] = {
    {"scene_spa108", 2, true},     {"scene_makeup108", 2, true},  {"scene_show108", 2, false},
    {"scene_spa111", 3, true},     {"scene_makeup111", 3, true},  {"scene_show111", 3, false},
    {"scene_makeup112", 2, false}, {"scene_show112", 2, false},   {"scene_spa114", 3, false},
    {"scene_makeup114", 3, true},  {"scene_show114", 3, false},   {"scene_spa116", 1, true},
    {"scene_makeup116", 1, true},  {"scene_show116", 1, false},
};

INSTANTIATE_TEST_SUITE_P(EveryStage, StageDamage, ::testing::ValuesIn(kStages),
                         [](const ::testing::TestParamInfo<Stage>& info) { return std::string(info.param.module); });

}  // namespace
