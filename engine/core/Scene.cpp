/*
 * Builds scenes sized to the director's window, and computes from the time gathered by advance()
 * how strongly a fade's colour covers the shown scene.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Director.h"

namespace engine {

Scene::Scene() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
}

Ptr<Scene> Scene::create() { return Ptr<Scene>(new Scene()); }

TransitionFade::TransitionFade(float duration, Ptr<Scene> in, Ptr<Scene> out, Color3B color)
    : duration_(std::max(0.0f, duration)), in_(std::move(in)), out_(std::move(out)), color_(color) {}

Ptr<TransitionFade> TransitionFade::create(float duration, Ptr<Scene> in, Ptr<Scene> out, Color3B color) {
    return Ptr<TransitionFade>(new TransitionFade(duration, std::move(in), std::move(out), color));
}

float TransitionFade::overlayAlpha() const {
    if (duration_ <= 0) return 0;
    float half = duration_ / 2;
    // Rises to 1 at the midpoint, then falls: over 2 s, 0.5 s gives 0.5 and 1.5 s gives 0.5.
    // Beyond the end it goes negative, hence the clamp.
    float t = elapsed_ < half ? elapsed_ / half : 1 - (elapsed_ - half) / half;
    return std::clamp(t, 0.0f, 1.0f);
}

}  // namespace engine
