// One whole frame of a typical spa scene at 768 x 1024, on one thread and split across
// worker threads, next to a framebuffer memcpy of the same run; and the preload of 50
// pictures. Frames kept by damage are in DamageBench.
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

#include "BenchScenes.h"
#include "engine/core/Log.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/FrameCompositor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

using namespace engine;
using bench::cutout;
using bench::kH;
using bench::kW;
using bench::memcpyMs;
using bench::SpaScene;

namespace {

// Both the writing of the files and the list to load go through this, so the names agree: 7 gives
// p7.png.
std::string pictureName(int i) {
    std::string s = "p";
    s += std::to_string(i);
    s += ".png";
    return s;
}

void BM_FramebufferMemcpy(benchmark::State& state) {
    // Both buffers are filled before timing, so their memory has been touched before the first
    // copy. One copy moves 768 x 1024 x 4 bytes, 3 MiB; the two calls after it stop the compiler
    // from dropping a copy nobody reads.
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
        // This clock covers the clear as well as the drawing and feeds both counters, which rest
        // on the mean over the iterations.
        auto t0 = std::chrono::steady_clock::now();
        frame.clear({0, 0, 0, 255});
        Renderer::drawNode(scene.root.get(), frame, base);
        benchmark::DoNotOptimize(frame.pixels());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    double ms = total / double(state.iterations());
    state.counters["frame_ms"] = ms;
    // The mean frame is set against the best of the copies, measured once and kept: 6 ms against
    // 0.5 ms would give 12.
    state.counters["x_memcpy"] = ms / memcpyMs();
}
BENCHMARK(BM_SpaFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg: decoding threads (1 = this thread only).
void BM_Preload50(benchmark::State& state) {
    namespace fs = std::filesystem;
    // A static initialiser runs once per process, so both thread counts load the same files and
    // the PNG writing stays out of the timed loop.
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "render-bench-preload";
        fs::create_directories(d);
        Ptr<Texture> art = cutout(512, 512, {200, 120, 90, 255});
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888);
        // A single copy suits both sides because rows of 512 four-byte pixels need no padding:
        // 2048 bytes each.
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
        // Emptying the cache first keeps one pass from finding the pictures of the pass before;
        // its cost is part of the time.
        cache.removeAllTextures();
        accepted = cache.preload(list, threads);
    }
    cache.removeAllTextures();
    state.counters["accepted"] = accepted;
}
BENCHMARK(BM_Preload50)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
