/*
 * Owns the running scene and drives everything from step: posted callbacks first, then actions,
 * timers and any fade, and last the scene change that was asked for. replaceScene only records a
 * request in pending_, and applyPendingScene carries it out, so a scene is not torn down by the
 * call that asks for its successor. During a fade running_ holds a TransitionFade wrapping both
 * scenes, and finishTransition unwraps it. Scene hooks run through guarded, so an exception in one
 * does not skip the steps after it.
 */
#include "engine/core/Director.h"

#include "engine/core/Error.h"

namespace engine {

Director& Director::instance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* d = new Director();
    return *d;
}

Director::Director() {
    touch_.setGate([this](Node* node) { return !isLeaving(node); });
}

void Director::setDesignResolutionSize(float width, float height) {
    winSize_ = {width, height};
    // The width alone sets the scale: a 750 by 1334 frame with a design width of 375 gives scale 2
    // and a visible height of 667. The design height goes only into winSize_.
    float scale = frameSize_.width > 0 ? frameSize_.width / width : 1;
    visibleSize_ = {width, frameSize_.height / scale};
    visibleOrigin_ = {0, 0};
}

void Director::runWithScene(const Ptr<Scene>& scene) {
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    if (sceneListener_) guarded([&] { sceneListener_("run", scene.get()); });
    guarded([&] { scene->enter(); });
    guarded([&] { scene->enterTransitionDidFinish(); });
}

void Director::replaceScene(const Ptr<Scene>& scene) {
    if (sceneListener_ && scene) guarded([&] { sceneListener_("replace", scene.get()); });
    pending_ = scene;
    pendingFade_ = -1;
}

void Director::replaceScene(const Ptr<Scene>& scene, float fadeDuration, Color3B color) {
    if (sceneListener_ && scene) guarded([&] { sceneListener_("replace", scene.get()); });
    pending_ = scene;
    pendingFade_ = fadeDuration;
    pendingColor_ = color;
}

Scene* Director::getRunningScene() const {
    if (auto* fade = dynamic_cast<TransitionFade*>(running_.get())) return fade->inScene();
    return running_.get();
}

bool Director::isInTransition() const { return dynamic_cast<TransitionFade*>(running_.get()) != nullptr; }

bool Director::isLeaving(const Node* node) const {
    // Climbs to the root of the node's tree, since scenes are compared by their topmost node.
    const Node* top = node;
    while (top && top->getParent()) top = top->getParent();
    if (!top) return false;
    if (auto* fade = dynamic_cast<TransitionFade*>(running_.get()); fade && top == fade->outScene()) return true;
    return pending_ && top == getRunningScene();
}

void Director::post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

void Director::drainPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(postMutex_);
        // Swapping frees the lock before the callbacks run, so one may call post without deadlock;
        // what it posts waits for the next drain.
        batch.swap(posted_);
    }
    for (auto& fn : batch) guarded(fn);
}

void Director::finishTransition() {
    auto* fade = dynamic_cast<TransitionFade*>(running_.get());
    if (!fade) return;
    // Keeps the fade alive once running_ is overwritten below.
    Ptr<TransitionFade> hold(fade);
    Ptr<Scene> out = fade->takeOut();
    Ptr<Scene> in = fade->takeIn();
    // Set before the outgoing scene's hooks run, so they already see the incoming scene as the
    // running one.
    running_ = in;
    if (out) {
        guarded([&] { out->exit(); });
        guarded([&] { out->cleanup(); });
    }
    if (in) guarded([&] { in->enterTransitionDidFinish(); });
}

void Director::applyPendingScene() {
    // Loops because a hook of the entering scene may ask for yet another scene, which is then
    // applied in the same step.
    while (pending_) {
        // Still asked for, so the leaving scene's widgets stay quiet while its touch is cancelled.
        touch_.cancelTouchesWithin(getRunningScene());
        if (!pending_) return;  // a cancel handler withdrew the request
        Ptr<Scene> next = std::move(pending_);
        float fade = pendingFade_;
        // A fade still under way is completed at once, so a new change starts from a single scene
        // and fades do not nest.
        finishTransition();
        Ptr<Scene> old = running_;
        if (fade > 0 && old) {
            auto transition = TransitionFade::create(fade, next, old, pendingColor_);
            running_ = transition;
            guarded([&] { old->exitTransitionDidStart(); });
            guarded([&] { next->enter(); });
            continue;
        }
        if (old) {
            guarded([&] { old->exitTransitionDidStart(); });
            guarded([&] { old->exit(); });
            guarded([&] { old->cleanup(); });
        }
        running_ = next;
        guarded([&] { next->enter(); });
        guarded([&] { next->enterTransitionDidFinish(); });
    }
}

void Director::step(float dt) {
    drainPosted();
    // Pausing stops time, actions, timers and fades, while posted callbacks, scene changes and the
    // frame count carry on.
    if (!paused_) {
        totalTime_ += dt;
        scheduler_.holdNewTimers(true);
        actions_.update(dt);
        scheduler_.holdNewTimers(false);
        scheduler_.update(dt);
        if (auto* fade = dynamic_cast<TransitionFade*>(running_.get())) {
            fade->advance(dt);
            if (fade->finished()) finishTransition();
        }
    }
    applyPendingScene();
    ++frames_;
}

void Director::reset() {
    pending_.reset();
    finishTransition();
    if (running_) {
        Ptr<Scene> old = std::move(running_);
        guarded([&] { old->exit(); });
        guarded([&] { old->cleanup(); });
    }
    // Runs what is still queued before the scheduler is cleared, so timers those callbacks start
    // are cleared too.
    drainPosted();
    scheduler_.clear();
    touch_.clear();
    paused_ = false;
    totalTime_ = 0;
    frames_ = 0;
}

}  // namespace engine
