#pragma once
// A frame kept up to date the way the window player keeps it, drawing only what changed,
// and the check that it shows what a full drawing of the scene shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/Director.h"
#include "engine/render/Canvas.h"
#include "engine/render/FrameCompositor.h"
#include "engine/render/Renderer.h"

namespace test {

class DamagedFrame {
public:
    DamagedFrame()
        : frame_(int(engine::Director::instance().getWinSize().width), int(engine::Director::instance().getWinSize().height)),
          full_(frame_.width(), frame_.height()) {}

    // Brings the frame up to date with the director's scene; the boxes drawn again.
    const engine::DamageRegion& update() { return compositor_.composeScene(frame_); }

    // Whether the frame equals a full drawing of the scene, pixel for pixel.
    ::testing::AssertionResult matchesFullDrawing() {
        engine::Renderer::drawScene(full_);
        for (int y = 0; y < frame_.height(); ++y) {
            const std::uint32_t* a = frame_.pixels() + std::ptrdiff_t(y) * frame_.stride();
            const std::uint32_t* b = full_.pixels() + std::ptrdiff_t(y) * full_.stride();
            if (std::memcmp(a, b, std::size_t(frame_.width()) * 4) == 0) continue;
            int x = 0;
            while (a[x] == b[x]) ++x;
            char text[128];
            std::snprintf(text, sizeof text, "pixel (%d, %d) from the top-left is %08x, a full drawing gives %08x", x, y,
                          a[x], b[x]);
            return ::testing::AssertionFailure() << text;
        }
        return ::testing::AssertionSuccess();
    }

    const engine::Canvas& frame() const { return frame_; }

private:
    engine::Canvas frame_, full_;
    engine::FrameCompositor compositor_;
};

}  // namespace test
