/*
 * Keeps the alpha census in step with the canvas by comparing texture versions: reading the share
 * and beginPaint recount first if the version has moved, while endPaint adopts the version its own
 * markDirty leaves behind.
 */
#include "host/EnhancedRenderTexture.h"

namespace host {

EnhancedRenderTexture::EnhancedRenderTexture(int width, int height) : engine::RenderTexture(width, height) {}

engine::Ptr<EnhancedRenderTexture> EnhancedRenderTexture::create(int width, int height) {
    return engine::Ptr<EnhancedRenderTexture>(new EnhancedRenderTexture(width, height));
}

float EnhancedRenderTexture::getPercentageTransparent(float threshold) {
    syncCensus();
    return static_cast<float>(census_.shareBelow(threshold));
}

void EnhancedRenderTexture::recount() {
    census_.recount(pixelView());
    countedVersion_ = getTexture()->version();
    counted_ = true;
    ++recounts_;
}

void EnhancedRenderTexture::syncCensus() {
    if (!counted_ || countedVersion_ != getTexture()->version()) recount();
}

void EnhancedRenderTexture::beginPaint(PixelRect rect) {
    // The sync must come first: taking the rectangle out of a stale census would subtract alphas
    // it never counted.
    syncCensus();
    census_.remove(pixelView(), rect);
}

void EnhancedRenderTexture::endPaint(PixelRect rect) {
    census_.add(pixelView(), rect);
    getTexture()->markDirty({rect.x0, rect.y0, rect.x1, rect.y1});
    countedVersion_ = getTexture()->version();
}

}  // namespace host
