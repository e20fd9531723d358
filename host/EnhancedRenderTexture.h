#pragma once
// The canvas that scratch layers erase and paint: an engine render texture that also tells
// how much of it is transparent. The share is kept up to date by the painter, rectangle by
// rectangle, and recounted in full only after someone else has written the pixels.
#include <cstdint>

#include "engine/render/RenderTexture.h"
#include "host/PixelView.h"

namespace host {

class EnhancedRenderTexture : public engine::RenderTexture {
public:
    // A canvas of width x height points (one pixel per point), transparent.
    static engine::Ptr<EnhancedRenderTexture> create(int width, int height);

    // The share, 0 to 1, of the canvas's pixels whose alpha (on the 0..1 scale) is below
    // `threshold`. A fully cleared canvas reports 1.
    float getPercentageTransparent(float threshold);

    PixelView pixelView() { return {pixels(), width(), height(), stride()}; }

    // The painter's writes go between these two: the census takes the rectangle out before
    // and puts it back after, so a stroke costs in proportion to the brush.
    void beginPaint(PixelRect rect);
    void endPaint(PixelRect rect);

    // Full recounts made so far (each one after an outside write).
    int recountCount() const { return recounts_; }
    // Counts every pixel again, whatever the state of the census.
    void recount();

protected:
    EnhancedRenderTexture(int width, int height);

private:
    // Clears, pictures drawn in and direct writes all mark the texture changed; a version
    // that differs from the one last counted means the census is stale.
    void syncCensus();

    AlphaCensus census_;
    std::uint64_t countedVersion_ = 0;
    bool counted_ = false;
    int recounts_ = 0;
};

}  // namespace host
