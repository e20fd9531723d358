#pragma once
// Frame animation: a sprite shows a list of frames in turn, each for the same time.
#include <vector>

#include "engine/actions/Action.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Animation : public Ref {
public:
    // `loops` below 1 counts as 1; repeat forever with RepeatForever.
    static Ptr<Animation> create(std::vector<Ptr<SpriteFrame>> frames, float delayPerUnit, int loops = 1);

    const std::vector<Ptr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    int getLoops() const { return loops_; }
    float getDuration() const { return delay_ * float(frames_.size()) * float(loops_); }
    // Put the sprite's frame from before back when the animation ends.
    void setRestoreOriginalFrame(bool on) { restore_ = on; }
    bool getRestoreOriginalFrame() const { return restore_; }

private:
    Animation(std::vector<Ptr<SpriteFrame>> f, float d, int l) : frames_(std::move(f)), delay_(d), loops_(l) {}
    std::vector<Ptr<SpriteFrame>> frames_;
    float delay_;
    int loops_;
    bool restore_ = false;
};

class Animate : public ActionInterval {
public:
    static Ptr<Animate> create(const Ptr<Animation>& animation);
    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    explicit Animate(const Ptr<Animation>& a) : ActionInterval(a->getDuration()), animation_(a) {}

private:
    Ptr<Animation> animation_;
    Ptr<SpriteFrame> original_;
    int shown_ = -1;
};

}  // namespace engine
