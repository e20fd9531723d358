// The game's own drag frame: the first patient's spa stage on a small phone, with the
// stand-in pictures the build makes, and the tissue dragged over her dirty face (a move
// every frame, wiping the dirt canvas). Each frame is composed by damage beside its limit
// in the same run: drawing alone the tissue's old and new boxes and the rectangles its
// stamps changed. Runs with 1 and 4 threads report the CPU of every thread (cpu_ms).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchScenes.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameCompositor.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "game/base/Globals.h"
#include "game/benches/SpaBench.h"
#include "game/shell/SceneRegistry.h"
#include "game/startup/main.h"
#include "game/tools/ToolLayer.h"

using namespace engine;

namespace {

template <class T>
T* firstOf(Node* n) {
    if (!n) return nullptr;
    if (auto* t = dynamic_cast<T*>(n)) return t;
    for (const auto& c : n->getChildren())
        if (T* t = firstOf<T>(c.get())) return t;
    return nullptr;
}

void canvasesOf(Node* n, std::vector<RenderTexture*>& out) {
    if (auto* rt = dynamic_cast<RenderTexture*>(n); rt && rt->isVisible()) out.push_back(rt);
    for (const auto& c : n->getChildren()) canvasesOf(c.get(), out);
}

Vec2 centreOf(Node* n) {
    Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

struct SpaDrag {
    Size frameSize{640, 960};
    Canvas frame{640, 960}, scratch{640, 960};
    Affine base;
    FrameCompositor compositor;
    game::ToolLayer* tissue = nullptr;
    Vec2 from, to;
    int step = 0;
    int stamped = 0;  // frames in which the tissue wiped some dirt

    SpaDrag() {
        log::setConsoleEnabled(getenv("BENCH_LOG") != nullptr);
        auto& fu = FileUtils::instance();
        char* exe = SDL_GetBasePath();
        std::string standins = std::string(exe ? exe : "") + "../standins";
        SDL_free(exe);
        if (std::filesystem::is_directory(standins)) fu.setFallbackFolder(standins);
        TextureCache::instance().setResolver([](const std::string& p) { return FileUtils::instance().fullPathForFilename(p); });
        TextureCache::instance().setPlaceholderCanvasSize(frameSize);
        Audio::setInstance(std::make_unique<RecordingAudio>());
        auto& d = Director::instance();
        d.reset();
        d.setFrameSize(frameSize);
        d.setDesignResolutionSize(frameSize.width, frameSize.height);
        game::initialize({G::Target::DesktopPlayer, frameSize});
        G::setDesignResolutionSize(frameSize.width, frameSize.height);
        G::characterId = 2;
        game::SceneCreate create = game::findSceneModule("scene_spa108");
        if (!create) return;
        d.runWithScene(create());
        d.step(0);
        advance(1);
        tap({frameSize.width / 2, frameSize.height / 2});
        advance(8);
        tap({frameSize.width * 0.8f, frameSize.height * 0.3f});
        advance(1);
        auto* bench = firstOf<game::SpaBench>(d.getRunningScene());
        tissue = bench ? bench->getTool(1, 2) : nullptr;
        if (!tissue) return;
        base = Renderer::baseTransform(frame, frameSize);
        from = centreOf(tissue);
        // The face's dirt: the biggest canvas on the stage.
        std::vector<RenderTexture*> canvases;
        canvasesOf(d.getRunningScene(), canvases);
        RenderTexture* dirt = nullptr;
        for (RenderTexture* c : canvases)
            if (!dirt || c->width() * c->height() > dirt->width() * dirt->height()) dirt = c;
        to = dirt ? centreOf(dirt) : Vec2{frameSize.width / 2, frameSize.height / 2};
        d.touchInput().handle(0, TouchEventType::Began, from);
        // Onto the face first; the measured frames wipe to and fro across it.
        for (int i = 1; i <= 30; ++i) {
            d.step(1.0f / 60);
            d.touchInput().handle(0, TouchEventType::Moved, from + (to - from) * (float(i) / 30));
        }
        // The tissue wipes at its working point, away from the finger: bring that point
        // over the dirt.
        if (tissue->toolPoint) {
            Vec2 off = *tissue->toolPoint - to;
            to = Vec2{std::round(to.x - off.x), std::round(to.y - off.y)};
            for (int i = 1; i <= 10; ++i) {
                d.step(1.0f / 60);
                d.touchInput().handle(0, TouchEventType::Moved, to + off * (1 - float(i) / 10));
            }
        }
        compositor.composeScene(frame);
    }
    ~SpaDrag() { Director::instance().reset(); }

    void advance(float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) Director::instance().step(1.0f / 60);
    }
    void tap(Vec2 p) {
        auto& t = Director::instance().touchInput();
        t.handle(0, TouchEventType::Began, p);
        advance(0.05f);
        t.handle(0, TouchEventType::Ended, p);
    }

    // One frame of the drag; `limit` gets the tissue's boxes and the stamped rectangles.
    void move(DamageRegion& limit) {
        auto& d = Director::instance();
        Scene* scene = d.getRunningScene();
        std::vector<RenderTexture*> canvases;
        canvasesOf(scene, canvases);
        std::map<RenderTexture*, std::uint64_t> before;
        for (RenderTexture* c : canvases) before[c] = c->getTexture()->version();
        limit.reset(frame.width(), frame.height());
        limit.add(bench::screenBox(tissue, base * tissue->getParent()->nodeToWorldTransform()));
        ++step;
        float t = float(step % 120) / 120;
        float sweep = std::sin(t * 6.2832f);
        // Whole points, as a mouse gives them.
        Vec2 at{std::round(to.x + sweep * 200), std::round(to.y + std::cos(t * 12.566f) * 60)};
        d.step(1.0f / 60);
        d.touchInput().handle(0, TouchEventType::Moved, at);
        limit.add(bench::screenBox(tissue, base * tissue->getParent()->nodeToWorldTransform()));
        for (RenderTexture* c : canvases) {
            PixelBox texels = c->getTexture()->changedBetween(before[c], c->getTexture()->version());
            if (texels.empty()) continue;
            ++stamped;
            limit.add(bench::texelsOnScreen(c, texels, base));
        }
    }
};

// Arg: threads.
void BM_SpaDragFrame(benchmark::State& state) {
    Renderer::setThreadCount(int(state.range(0)));
    SpaDrag drag;
    if (!drag.tissue) {
        state.SkipWithError("no spa stage with a tissue in this build");
        return;
    }
    static DrawList list;
    DamageRegion limitBoxes;
    bench::FrameTally tally;
    double update = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::Stopwatch u;
        drag.move(limitBoxes);
        update += u.wallMs();
        list.clear();
        Renderer::recordScene(list, drag.scratch);
        bench::Stopwatch l;
        playRegion(list, drag.scratch, 1, limitBoxes, Renderer::kSceneBackground);
        tally.limitMs += l.wallMs();
        state.ResumeTiming();
        tally.time([&] { return drag.compositor.composeScene(drag.frame); });
    }
    list.clear();
    double n = double(state.iterations());
    state.counters["frame_ms"] = tally.wallMs / n;
    // The game's own frame and the stroke's paint, which the window spends besides.
    state.counters["update_ms"] = update / n;
    state.counters["cpu_ms"] = tally.cpuMs / n;
    state.counters["x_limit"] = tally.limitMs > 0 ? tally.wallMs / tally.limitMs : 0;
    state.counters["damaged_share"] = double(tally.pixels) / (n * drag.frame.width() * drag.frame.height());
    state.counters["stamped_share"] = double(drag.stamped) / n;
}
BENCHMARK(BM_SpaDragFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
