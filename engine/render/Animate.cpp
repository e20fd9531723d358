/*
 * Maps an action's progress to a frame index and shows that frame on a sprite, saving the sprite's
 * earlier frame at the start so update or stop can restore it.
 */
#include "engine/render/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"

namespace engine {

Ptr<Animation> Animation::create(std::vector<Ptr<SpriteFrame>> frames, float delayPerUnit, int loops) {
    std::erase(frames, nullptr);
    return Ptr<Animation>(new Animation(std::move(frames), std::max(delayPerUnit, 0.0f), std::max(loops, 1)));
}

Ptr<Animate> Animate::create(const Ptr<Animation>& animation) {
    // The constructor reads the duration through this pointer, so null becomes an empty animation,
    // which update skips.
    Ptr<Animation> a = animation ? animation : Animation::create({}, 0);
    return Ptr<Animate>(new Animate(a));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Matches no index, so the first update sets even frame 0.
    shown_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    original_ = sprite ? sprite->getSpriteFrame() : nullptr;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    if (t >= 1 && animation_->getRestoreOriginalFrame() && original_) {
        sprite->setSpriteFrame(original_);
        shown_ = -1;
        return;
    }
    int units = int(frames.size()) * animation_->getLoops();
    // Four frames looped twice make 8 units: t = 0.6 gives step 4, frame 0 again; t = 1 gives 8,
    // clamped to 7.
    int step = std::clamp(int(std::floor(std::clamp(t, 0.0f, 1.0f) * float(units))), 0, units - 1);
    int index = step % int(frames.size());
    // Setting the frame once per change keeps a sprite that someone else changed in between.
    if (index != shown_) {
        sprite->setSpriteFrame(frames[index]);
        shown_ = index;
    }
}

void Animate::stop() {
    // Also covers stopping before t reaches 1.
    if (animation_->getRestoreOriginalFrame() && original_)
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(original_);
    ActionInterval::stop();
}

}  // namespace engine
