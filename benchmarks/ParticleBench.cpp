// A held spray's 200-particle emitter: one simulation frame, and one drawing of it into a
// 768 x 1024 frame (additive soft dots, turned and scaled).
#include <benchmark/benchmark.h>

#include "engine/render/Canvas.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

constexpr int kW = 768, kH = 1024;

Ptr<ParticleSystem> sprayEmitter() {
    ParticleConfig c;
    c.maxParticles = 200;
    c.lifespan = 1.0f;
    c.lifespanVariance = 0.3f;
    c.angle = 90;
    c.angleVariance = 25;
    c.speed = 260;
    c.speedVariance = 60;
    c.gravity = {0, -300};
    c.startSize = 28;
    c.startSizeVariance = 8;
    c.finishSize = 6;
    c.rotationEnd = 180;
    c.startColor = {0.6f, 0.8f, 1, 1};
    c.finishColor = {1, 1, 1, 0};
    c.blendFuncSource = 770;
    c.blendFuncDestination = 1;
    c.sourcePositionVariance = {12, 4};
    auto ps = ParticleSystem::createWithConfig(c);
    ps->setPosition(kW / 2.0f, kH / 3.0f);
    // Two seconds in: births and deaths balance near the maximum.
    for (int i = 0; i < 120; ++i) ps->update(1.0f / 60);
    return ps;
}

void BM_ParticleUpdate200(benchmark::State& state) {
    auto ps = sprayEmitter();
    for (auto _ : state) {
        ps->update(1.0f / 60);
        benchmark::DoNotOptimize(ps->particles().data());
    }
    state.counters["particles"] = ps->getParticleCount();
}
BENCHMARK(BM_ParticleUpdate200);

// Arg: threads drawing the bands.
void BM_ParticleDraw200(benchmark::State& state) {
    Renderer::setThreadCount(int(state.range(0)));
    auto root = Node::create();
    auto ps = sprayEmitter();
    root->addChild(ps);
    Canvas frame(kW, kH);
    Affine base = Renderer::baseTransform(frame, {float(kW), float(kH)});
    for (auto _ : state) {
        frame.clear({0, 0, 0, 255});
        Renderer::drawNode(root.get(), frame, base);
        benchmark::DoNotOptimize(frame.pixels());
    }
    state.counters["particles"] = ps->getParticleCount();
}
BENCHMARK(BM_ParticleDraw200)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
