#pragma once
// A scene is the root of what is on screen; the director runs one at a time.
#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Ptr<Scene> create();

protected:
    Scene();
};

// Cross-fade through a colour: the outgoing scene fades to the colour over the first half,
// the incoming one fades in from it over the second. Both scenes run meanwhile.
class TransitionFade : public Scene {
public:
    static Ptr<TransitionFade> create(float duration, Ptr<Scene> in, Ptr<Scene> out, Color3B color = {0, 0, 0});

    Scene* inScene() const { return in_.get(); }
    Scene* outScene() const { return out_.get(); }
    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }
    bool finished() const { return elapsed_ >= duration_; }
    Color3B color() const { return color_; }
    // The scene to draw now and the colour's coverage 0..1 over it.
    Scene* shownScene() const { return elapsed_ * 2 < duration_ ? out_.get() : in_.get(); }
    float overlayAlpha() const;

    void advance(float dt) { elapsed_ += dt; }
    Ptr<Scene> takeIn() { return std::move(in_); }
    Ptr<Scene> takeOut() { return std::move(out_); }

private:
    TransitionFade(float duration, Ptr<Scene> in, Ptr<Scene> out, Color3B color);
    float duration_;
    float elapsed_ = 0;
    Ptr<Scene> in_, out_;
    Color3B color_;
};

}  // namespace engine
