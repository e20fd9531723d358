#pragma once
// What the render benchmarks draw: pictures like cut-out art, a synthetic spa scene at
// 768 x 1024, and the cost of copying one such frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/PixelBox.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "host/EnhancedRenderTexture.h"

namespace bench {

using engine::Ptr;

constexpr int kW = 768, kH = 1024;

// A picture with soft transparent edges, like cut-out art: an opaque disc fading out.
inline Ptr<engine::Texture> cutout(int w, int h, engine::Color4B c) {
    Ptr<engine::Texture> t = engine::Texture::create(w, h);
    float cx = w / 2.0f, cy = h / 2.0f, r = std::min(cx, cy);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float d = std::hypot(x - cx, y - cy) / r;
            float a = std::clamp((1.0f - d) * 8.0f, 0.0f, 1.0f);
            t->pixels()[y * w + x] = engine::premultiply(
                {c.r, static_cast<unsigned char>(c.g ^ (x & 31)), c.b, static_cast<unsigned char>(a * 255)});
        }
    t->markDirty();
    return t;
}

inline Ptr<engine::Texture> opaque(int w, int h) {
    Ptr<engine::Texture> t = engine::Texture::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->pixels()[y * w + x] = 0xff000000u | (x * 0x010101u & 0x7f7f7f) | (y << 8 & 0xff0000);
    t->markDirty();
    return t;
}

// A held spray's 200-particle emitter, two seconds in (additive soft dots).
inline Ptr<engine::ParticleSystem> sprayEmitter(engine::Vec2 at) {
    engine::ParticleConfig spray;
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
    auto emitter = engine::ParticleSystem::createWithConfig(spray);
    emitter->setPosition(at);
    for (int i = 0; i < 120; ++i) emitter->update(1.0f / 60);
    return emitter;
}

// A small sparkle that twinkles over a picture (40 additive dots within about 60 points).
inline Ptr<engine::ParticleSystem> sparkleEmitter(engine::Vec2 at) {
    engine::ParticleConfig c;
    c.maxParticles = 40;
    c.lifespan = 0.6f;
    c.lifespanVariance = 0.2f;
    c.angle = 90;
    c.angleVariance = 180;
    c.speed = 80;
    c.speedVariance = 20;
    c.startSize = 16;
    c.startSizeVariance = 4;
    c.finishSize = 4;
    c.startColor = {1, 0.9f, 0.5f, 1};
    c.finishColor = {1, 1, 1, 0};
    c.blendFuncSource = 770;
    c.blendFuncDestination = 1;
    auto emitter = engine::ParticleSystem::createWithConfig(c);
    emitter->setPosition(at);
    for (int i = 0; i < 60; ++i) emitter->update(1.0f / 60);
    return emitter;
}

struct SpaScene {
    Ptr<engine::Node> root = engine::Node::create();
    std::vector<Ptr<host::EnhancedRenderTexture>> canvases;
    Ptr<engine::Sprite> held;
    Ptr<engine::ParticleSystem> emitter;

    SpaScene() {
        auto bg = engine::Sprite::createWithTexture(opaque(kW, kH));
        bg->setPosition(kW / 2.0f, kH / 2.0f);
        root->addChild(bg, -10);

        // The model: ten overlapping pictures and two scratch canvases, the layer scaled 1.2.
        auto model = engine::Node::create();
        model->setPosition(kW / 2.0f, kH / 2.0f);
        model->setScale(1.2f);
        root->addChild(model);
        // 10 x 330 x 316 texels at 1.44 pixels each: about 1.5 million pixels drawn scaled.
        Ptr<engine::Texture> part = cutout(330, 316, {230, 180, 160, 255});
        for (int i = 0; i < 10; ++i) {
            auto s = engine::Sprite::createWithTexture(part);
            s->setPosition(-120.0f + (i % 4) * 80, -150.0f + (i / 4) * 110);
            model->addChild(s);
        }
        for (int i = 0; i < 2; ++i) {
            auto rt = host::EnhancedRenderTexture::create(512, 512);
            rt->clear(0, 0, 0, 0);
            auto dirt = engine::Sprite::createWithTexture(cutout(512, 512, {90, 70, 40, 255}));
            dirt->setPosition(256, 256);
            rt->visit(dirt.get());
            rt->setPosition(0, i == 0 ? 60.0f : -60.0f);
            model->addChild(rt);
            canvases.push_back(rt);
        }

        // The tool bench: twelve unscaled pictures along the bottom.
        Ptr<engine::Texture> tool = cutout(110, 110, {120, 160, 230, 255});
        for (int i = 0; i < 12; ++i) {
            auto s = engine::Sprite::createWithTexture(tool);
            s->setPosition(40.0f + (i % 6) * 128, 70.0f + (i / 6) * 120);
            root->addChild(s, 5);
        }
        // The held tool, turned and enlarged under the finger.
        held = engine::Sprite::createWithTexture(cutout(160, 200, {240, 240, 250, 255}));
        held->setPosition(500, 600);
        held->setRotation(30);
        held->setScale(1.2f);
        root->addChild(held, 10);

        emitter = sprayEmitter({470, 760});
        root->addChild(emitter, 8);
    }
};

// The pixels a rectangle of the screen touches, a pixel more each side.
inline engine::PixelBox outward(const engine::Rect& r) {
    return {int(std::floor(r.minX())) - 1, int(std::floor(r.minY())) - 1, int(std::ceil(r.maxX())) + 1,
            int(std::ceil(r.maxY())) + 1};
}

// Where a node's subtree draws on the screen, from its content boxes; `parent` maps its
// parent's space to screen pixels.
inline engine::PixelBox screenBox(engine::Node* node, const engine::Affine& parent) {
    if (!node->isVisible()) return {};
    engine::Affine world = parent * node->nodeToParentTransform();
    engine::PixelBox box;
    engine::Size s = node->getContentSize();
    if (s.width > 0 && s.height > 0) box = outward(world.applyRect({0, 0, s.width, s.height}));
    for (const Ptr<engine::Node>& c : node->getChildren()) box = box.united(screenBox(c.get(), world));
    return box;
}

// The screen pixels of a canvas's texels (a canvas is drawn as a sprite of its content).
inline engine::PixelBox texelsOnScreen(engine::RenderTexture* canvas, engine::PixelBox texels, const engine::Affine& base) {
    if (texels.empty()) return {};
    float h = float(canvas->height());
    return outward((base * canvas->nodeToWorldTransform())
                       .applyRect({float(texels.x0), h - float(texels.y1), float(texels.x1 - texels.x0),
                                   float(texels.y1 - texels.y0)}));
}

// The best of 50 copies of a 768 x 1024 frame, in milliseconds.
inline double memcpyMs() {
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

// Wall and process CPU time (all threads) of a piece of work, in milliseconds.
struct Stopwatch {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu0 = cpuMs();
    static double cpuMs() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    double wallMs() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
    }
    double cpuUsedMs() const { return cpuMs() - cpu0; }
};

// What a run of composed frames cost: wall and CPU time, the limit's time and the pixels drawn.
struct FrameTally {
    double wallMs = 0, cpuMs = 0, limitMs = 0;
    long long pixels = 0;
    // Times one compose; `compose` answers the box it drew.
    template <class Compose>
    void time(Compose&& compose) {
        Stopwatch t;
        pixels += compose().area();
        wallMs += t.wallMs();
        cpuMs += t.cpuUsedMs();
    }
};

}  // namespace bench
