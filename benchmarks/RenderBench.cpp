// One frame of a typical spa scene at 768 x 1024, on one thread and split across worker
// threads, next to a framebuffer memcpy of the same run; the same frame kept up to date by
// drawing only what changed (nothing, the held tool moving, the spray running); and the
// preload of 50 pictures.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/FrameCompositor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

constexpr int kW = 768, kH = 1024;

// A picture with soft transparent edges, like cut-out art: an opaque disc fading out.
Ptr<Texture> cutout(int w, int h, Color4B c) {
    Ptr<Texture> t = Texture::create(w, h);
    float cx = w / 2.0f, cy = h / 2.0f, r = std::min(cx, cy);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float d = std::hypot(x - cx, y - cy) / r;
            float a = std::clamp((1.0f - d) * 8.0f, 0.0f, 1.0f);
            t->pixels()[y * w + x] = premultiply({c.r, static_cast<unsigned char>(c.g ^ (x & 31)), c.b,
                                                  static_cast<unsigned char>(a * 255)});
        }
    t->markDirty();
    return t;
}

Ptr<Texture> opaque(int w, int h) {
    Ptr<Texture> t = Texture::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->pixels()[y * w + x] = 0xff000000u | (x * 0x010101u & 0x7f7f7f) | (y << 8 & 0xff0000);
    t->markDirty();
    return t;
}

struct SpaScene {
    Ptr<Node> root = Node::create();
    std::vector<Ptr<RenderTexture>> canvases;
    Ptr<Sprite> held;
    Ptr<ParticleSystem> emitter;

    SpaScene() {
        auto bg = Sprite::createWithTexture(opaque(kW, kH));
        bg->setPosition(kW / 2.0f, kH / 2.0f);
        root->addChild(bg, -10);

        // The model: ten overlapping pictures and two scratch canvases, the layer scaled 1.2.
        auto model = Node::create();
        model->setPosition(kW / 2.0f, kH / 2.0f);
        model->setScale(1.2f);
        root->addChild(model);
        // 10 x 330 x 316 texels at 1.44 pixels each: about 1.5 million pixels drawn scaled.
        Ptr<Texture> part = cutout(330, 316, {230, 180, 160, 255});
        for (int i = 0; i < 10; ++i) {
            auto s = Sprite::createWithTexture(part);
            s->setPosition(-120.0f + (i % 4) * 80, -150.0f + (i / 4) * 110);
            model->addChild(s);
        }
        for (int i = 0; i < 2; ++i) {
            auto rt = RenderTexture::create(512, 512);
            rt->clear(0, 0, 0, 0);
            auto dirt = Sprite::createWithTexture(cutout(512, 512, {90, 70, 40, 255}));
            dirt->setPosition(256, 256);
            rt->visit(dirt.get());
            rt->setPosition(0, i == 0 ? 60.0f : -60.0f);
            model->addChild(rt);
            canvases.push_back(rt);
        }

        // The tool bench: twelve unscaled pictures along the bottom.
        Ptr<Texture> tool = cutout(110, 110, {120, 160, 230, 255});
        for (int i = 0; i < 12; ++i) {
            auto s = Sprite::createWithTexture(tool);
            s->setPosition(40.0f + (i % 6) * 128, 70.0f + (i / 6) * 120);
            root->addChild(s, 5);
        }
        // The held tool, turned and enlarged under the finger.
        held = Sprite::createWithTexture(cutout(160, 200, {240, 240, 250, 255}));
        held->setPosition(500, 600);
        held->setRotation(30);
        held->setScale(1.2f);
        root->addChild(held, 10);

        // A held spray's 200-particle emitter, two seconds in (additive soft dots).
        ParticleConfig spray;
        spray.maxParticles = 200;
        spray.lifespan = 1.0f;
        spray.lifespanVariance = 0.3f;
        spray.angle = 90;
        spray.angleVariance = 25;
        spray.speed = 260;
        spray.speedVariance = 60;
        spray.gravity = {0, -300};
        spray.startSize = 28;
        spray.startSizeVariance = 8;
        spray.finishSize = 6;
        spray.startColor = {0.6f, 0.8f, 1, 1};
        spray.finishColor = {1, 1, 1, 0};
        spray.blendFuncSource = 770;
        spray.blendFuncDestination = 1;
        emitter = ParticleSystem::createWithConfig(spray);
        emitter->setPosition(470, 760);
        root->addChild(emitter, 8);
        for (int i = 0; i < 120; ++i) emitter->update(1.0f / 60);
    }
};

std::string pictureName(int i) {
    std::string s = "p";
    s += std::to_string(i);
    s += ".png";
    return s;
}

double memcpyMs() {
    static double ms = [] {
        std::vector<std::uint32_t> a(std::size_t(kW) * kH, 0x80402010u), b(a.size());
        double best = 1e9;
        for (int i = 0; i < 50; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            std::memcpy(b.data(), a.data(), a.size() * 4);
            benchmark::DoNotOptimize(b.data());
            benchmark::ClobberMemory();
            best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        return best;
    }();
    return ms;
}

void BM_FramebufferMemcpy(benchmark::State& state) {
    std::vector<std::uint32_t> a(std::size_t(kW) * kH, 0x80402010u), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FramebufferMemcpy)->Unit(benchmark::kMillisecond);

// Arg: threads drawing the bands (1 = the one-thread mode).
void BM_SpaFrame(benchmark::State& state) {
    Renderer::setThreadCount(int(state.range(0)));
    SpaScene scene;
    Canvas frame(kW, kH);
    Affine base = Renderer::baseTransform(frame, {float(kW), float(kH)});
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        frame.clear({0, 0, 0, 255});
        Renderer::drawNode(scene.root.get(), frame, base);
        benchmark::DoNotOptimize(frame.pixels());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    double ms = total / double(state.iterations());
    state.counters["frame_ms"] = ms;
    state.counters["x_memcpy"] = ms / memcpyMs();
}
BENCHMARK(BM_SpaFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// What changes between two frames of the damage benchmarks.
enum class Change { Nothing, HeldTool, Spray };

// Arg 0: threads drawing the bands; the frame is brought up to date by drawing only the
// boxes that changed since the previous one.
void composeChanged(benchmark::State& state, Change change) {
    Renderer::setThreadCount(int(state.range(0)));
    SpaScene scene;
    Canvas frame(kW, kH);
    Affine base = Renderer::baseTransform(frame, {float(kW), float(kH)});
    FrameCompositor compositor;
    compositor.compose(scene.root.get(), frame, base);
    double total = 0;
    long long pixels = 0;
    int step = 0;
    for (auto _ : state) {
        // The finger drags the tool back and forth a few points a frame.
        if (change == Change::HeldTool) scene.held->setPosition(500.0f + float(step % 60) * 4, 600.0f + float(step % 60) * 2);
        if (change == Change::Spray) scene.emitter->update(1.0f / 60);
        ++step;
        auto t0 = std::chrono::steady_clock::now();
        pixels += compositor.compose(scene.root.get(), frame, base).area();
        benchmark::DoNotOptimize(frame.pixels());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    double ms = total / double(state.iterations());
    state.counters["frame_ms"] = ms;
    state.counters["x_memcpy"] = ms / memcpyMs();
    state.counters["damaged_share"] = double(pixels) / (double(state.iterations()) * kW * kH);
}

void BM_DamageIdleFrame(benchmark::State& state) { composeChanged(state, Change::Nothing); }
void BM_DamageMovingTool(benchmark::State& state) { composeChanged(state, Change::HeldTool); }
void BM_DamageEmitter(benchmark::State& state) { composeChanged(state, Change::Spray); }
BENCHMARK(BM_DamageIdleFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DamageMovingTool)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DamageEmitter)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg: decoding threads (1 = this thread only).
void BM_Preload50(benchmark::State& state) {
    namespace fs = std::filesystem;
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "render-bench-preload";
        fs::create_directories(d);
        Ptr<Texture> art = cutout(512, 512, {200, 120, 90, 255});
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888);
        std::memcpy(s->pixels, art->pixels(), 512 * 512 * 4);
        for (int i = 0; i < 50; ++i) IMG_SavePNG(s, (d / pictureName(i)).string().c_str());
        SDL_FreeSurface(s);
        return d;
    }();
    std::vector<std::string> list;
    for (int i = 0; i < 50; ++i) list.push_back((dir / pictureName(i)).string());
    int threads = int(state.range(0));
    Renderer::setThreadCount(threads);
    auto& cache = TextureCache::instance();
    int accepted = 0;
    for (auto _ : state) {
        cache.removeAllTextures();
        accepted = cache.preload(list, threads);
    }
    cache.removeAllTextures();
    state.counters["accepted"] = accepted;
}
BENCHMARK(BM_Preload50)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
