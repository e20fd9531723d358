// A stroke of 100 paints with a 64x64 brush, the transparent share read after each paint:
// the canvas's own census (kept per painted rectangle) against counting every pixel again
// after each paint.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "host/EnhancedRenderTexture.h"
#include "host/Scribble.h"

namespace {

using engine::Ptr;

constexpr int kBrush = 64;
constexpr int kPaints = 100;

struct Setup {
    Ptr<host::EnhancedRenderTexture> canvas;
    Ptr<engine::Sprite> picture, brush;

    // The picture is one opaque colour at the canvas's own size, so the transparency a stroke adds
    // comes from the brush.
    explicit Setup(int size) {
        canvas = host::EnhancedRenderTexture::create(size, size);
        canvas->setPosition(size / 2.0f, size / 2.0f);
        auto pic = engine::Texture::create(size, size);
        std::fill(pic->pixels(), pic->pixels() + size * size, 0xff806040u);
        picture = engine::Sprite::createWithTexture(pic);
        auto dot = engine::Texture::create(kBrush, kBrush);
        for (int y = 0; y < kBrush; ++y)
            for (int x = 0; x < kBrush; ++x) {
                // Distance is taken from the pixel's centre and is 1 at the brush's rim. Alpha
                // falls as 1 - d * d: halfway out, d = 0.5 gives 191. The corners lie past 1,
                // where the formula would turn negative, hence the zero.
                float d = std::hypot(x + 0.5f - kBrush / 2.0f, y + 0.5f - kBrush / 2.0f) / (kBrush / 2.0f);
                unsigned a = d >= 1 ? 0 : unsigned(255 * (1 - d * d));
                // All four bytes share the alpha, which makes a white dot with premultiplied
                // colour.
                dot->pixels()[y * kBrush + x] = a << 24 | a << 16 | a << 8 | a;
            }
        brush = engine::Sprite::createWithTexture(dot);
        brush->setOpacity(229);
    }

    // What a scratch-out reset does.
    void reset() {
        picture->setPosition(canvas->width() / 2.0f, canvas->height() / 2.0f);
        canvas->beginWithClear(0, 0, 0, 0);
        canvas->visit(picture.get());
        canvas->end();
        // The result is dropped: reading here lets any counting due after the redraw fall while
        // the clock is paused, and not in the first paint.
        canvas->getPercentageTransparent(0.1f);
    }

    // One erasing stroke across the canvas; `recount` counts every pixel after each paint.
    double stroke(bool recount) {
        auto painter = host::Scribble::create(brush);
        float size = float(canvas->width());
        // Paints run along a diagonal, kept a brush width from the edges: at 256 the step is 1.28,
        // so t goes from 64 to 190.72.
        float step = (size - 2 * kBrush) / kPaints;
        double share = 0;
        for (int i = 0; i < kPaints; ++i) {
            painter->setBrushType(host::eScribbleBrushTypeEaser);
            float t = kBrush + i * step;
            painter->paint(picture.get(), canvas.get(), {t, size - t});
            if (recount) canvas->recount();
            // Summing puts every reading to use; the total goes to DoNotOptimize in run and is not
            // itself a share.
            share += canvas->getPercentageTransparent(0.1f);
        }
        return share;
    }
};

void run(benchmark::State& state, bool recount) {
    Setup s(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.stroke(recount));
    }
    // kIsRate divides by the measured time, so this is 100 paints per iteration over the time
    // spent in strokes, resets left out.
    state.counters["paints/s"] = benchmark::Counter(double(kPaints) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_StrokeShareCensus(benchmark::State& state) { run(state, false); }
void BM_StrokeShareFullRecount(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(BM_StrokeShareCensus)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokeShareFullRecount)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);
