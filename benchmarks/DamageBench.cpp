// Frames kept up to date by drawing only what changed, each beside its limit in the same
// run: the synthetic spa scene idle, with the held tool moving (beside drawing the tool's
// old and new boxes alone) and with a stamp painted on a 512 x 512 canvas (beside drawing
// the stamp's box alone); N emitters by damage beside drawing the whole frame. cpu_ms is
// the CPU of every thread; the emitters run on 1 and 4 threads for the same frames.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchScenes.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameCompositor.h"
#include "engine/render/Renderer.h"
#include "host/Scribble.h"

using namespace engine;
using namespace bench;

namespace {

// Draws only `region` of what `root` draws, on one thread: the limit a compose is held to.
// `withVisit` times the visit that records the drawing too (a whole frame's full cost).
double limitMs(Node* root, const Affine& base, Canvas& scratch, const DamageRegion& region, bool withVisit = false) {
    static DrawList list;
    list.clear();
    Stopwatch t;
    if (!withVisit) t = Stopwatch();
    Renderer::recordNode(root, list, scratch, base);
    if (!withVisit) t = Stopwatch();
    playRegion(list, scratch, 1, region, Renderer::kSceneBackground);
    benchmark::DoNotOptimize(scratch.pixels());
    return t.wallMs();
}

void report(benchmark::State& state, const FrameTally& tally) {
    double n = double(state.iterations());
    state.counters["frame_ms"] = tally.wallMs / n;
    state.counters["cpu_ms"] = tally.cpuMs / n;
    if (tally.limitMs > 0) state.counters["x_limit"] = tally.wallMs / tally.limitMs;
    state.counters["x_memcpy"] = tally.wallMs / n / memcpyMs();
    state.counters["damaged_share"] = double(tally.pixels) / (n * kW * kH);
}

void BM_DamageIdleFrame(benchmark::State& state) {
    Renderer::setThreadCount(1);
    SpaScene scene;
    Canvas frame(kW, kH);
    Affine base = Renderer::baseTransform(frame, {float(kW), float(kH)});
    FrameCompositor compositor;
    compositor.compose(scene.root.get(), frame, base);
    FrameTally tally;
    for (auto _ : state) tally.time([&] { return compositor.compose(scene.root.get(), frame, base); });
    report(state, tally);
}
BENCHMARK(BM_DamageIdleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The finger drags the tool back and forth a few points a frame; the limit
// draws the tool's old and new boxes alone.
void BM_DamageMovingTool(benchmark::State& state) {
    Renderer::setThreadCount(int(state.range(0)));
    SpaScene scene;
    Canvas frame(kW, kH), scratch(kW, kH);
    Affine base = Renderer::baseTransform(frame, {float(kW), float(kH)});
    FrameCompositor compositor;
    compositor.compose(scene.root.get(), frame, base);
    FrameTally tally;
    int step = 0;
    DamageRegion boxes;
    for (auto _ : state) {
        state.PauseTiming();
        boxes.reset(kW, kH);
        boxes.add(screenBox(scene.held.get(), base));
        ++step;
        scene.held->setPosition(500.0f + float(step % 60) * 4, 600.0f + float(step % 60) * 2);
        boxes.add(screenBox(scene.held.get(), base));
        tally.limitMs += limitMs(scene.root.get(), base, scratch, boxes);
        state.ResumeTiming();
        tally.time([&] { return compositor.compose(scene.root.get(), frame, base); });
    }
    report(state, tally);
}
BENCHMARK(BM_DamageMovingTool)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One 48 x 48 eraser stamp on a 512 x 512 canvas of the model, then the
// frame composed; the limit draws the stamp's box on the screen alone.
void BM_DamageStampOnCanvas(benchmark::State& state) {
    Renderer::setThreadCount(int(state.range(0)));
    SpaScene scene;
    Canvas frame(kW, kH), scratch(kW, kH);
    Affine base = Renderer::baseTransform(frame, {float(kW), float(kH)});
    FrameCompositor compositor;
    compositor.compose(scene.root.get(), frame, base);
    auto dot = Texture::create(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            float d = std::hypot(x + 0.5f - 24, y + 0.5f - 24) / 24;
            unsigned a = d >= 1 ? 0 : unsigned(255 * (1 - d * d));
            dot->pixels()[y * 48 + x] = a << 24 | a << 16 | a << 8 | a;
        }
    auto brush = Sprite::createWithTexture(dot);
    auto painter = host::Scribble::create(brush);
    painter->setBrushType(host::eScribbleBrushTypeEaser);
    host::EnhancedRenderTexture* canvas = scene.canvases[0].get();
    FrameTally tally;
    int step = 0;
    DamageRegion box;
    for (auto _ : state) {
        state.PauseTiming();
        // Stamps far enough apart that each paints one brush box.
        Vec2 at = canvas->convertToWorldSpace({60.0f + float(step % 8) * 50, 60.0f + float(step / 8 % 8) * 50});
        ++step;
        painter->paint(nullptr, canvas, at);
        box.reset(kW, kH);
        // The brush's box around the point, in canvas texels (y down).
        Vec2 local = canvas->convertToNodeSpace(at);
        PixelBox texels{int(local.x) - 25, 512 - int(local.y) - 25, int(local.x) + 25, 512 - int(local.y) + 25};
        box.add(texelsOnScreen(canvas, texels.intersected({0, 0, 512, 512}), base));
        tally.limitMs += limitMs(scene.root.get(), base, scratch, box);
        painter = host::Scribble::create(brush);  // a new stroke: one stamp, not a line from the last
        painter->setBrushType(host::eScribbleBrushTypeEaser);
        state.ResumeTiming();
        tally.time([&] { return compositor.compose(scene.root.get(), frame, base); });
    }
    report(state, tally);
}
BENCHMARK(BM_DamageStampOnCanvas)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 0: sparkle emitters, spread over the frame above still pictures; arg 1: threads; the limit is drawing the
// whole frame, its visit included, as a full drawing costs (x_limit below 1: damage pays).
void BM_DamageEmitters(benchmark::State& state) {
    Renderer::setThreadCount(int(state.range(1)));
    auto root = Node::create();
    auto bg = Sprite::createWithTexture(opaque(kW, kH));
    bg->setPosition(kW / 2.0f, kH / 2.0f);
    root->addChild(bg);
    Ptr<Texture> part = cutout(330, 316, {230, 180, 160, 255});
    for (int i = 0; i < 6; ++i) {
        auto s = Sprite::createWithTexture(part);
        s->setPosition(150.0f + float(i % 3) * 230, 250.0f + float(i / 3) * 450);
        s->setScale(1.2f);
        root->addChild(s);
    }
    int n = int(state.range(0));
    std::vector<Ptr<ParticleSystem>> emitters;
    for (int i = 0; i < n; ++i) {
        emitters.push_back(sparkleEmitter({90.0f + float(i % 4) * 195, 130.0f + float(i / 4) * 250}));
        root->addChild(emitters.back(), 2);
    }
    Canvas frame(kW, kH), scratch(kW, kH);
    Affine base = Renderer::baseTransform(frame, {float(kW), float(kH)});
    FrameCompositor compositor;
    compositor.compose(root.get(), frame, base);
    DamageRegion whole;
    whole.reset(kW, kH);
    whole.addAll();
    FrameTally tally;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& e : emitters) e->update(1.0f / 60);
        tally.limitMs += limitMs(root.get(), base, scratch, whole, true);
        state.ResumeTiming();
        tally.time([&] { return compositor.compose(root.get(), frame, base); });
    }
    report(state, tally);
}
BENCHMARK(BM_DamageEmitters)
    ->Args({1, 1})
    ->Args({4, 1})
    ->Args({16, 1})
    ->Args({16, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
