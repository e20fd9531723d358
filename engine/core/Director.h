#pragma once
// Runs one scene at a time and advances the world: `step(dt)` is the only clock.
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/core/Geometry.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"

namespace engine {

class Director {
public:
    static Director& instance();

    // --- view ---------------------------------------------------------------------------
    // The platform view in pixels, then the design size fitted to the view's width.
    void setFrameSize(Size pixels) { frameSize_ = pixels; }
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height);
    Size getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }

    // --- scenes -------------------------------------------------------------------------
    // The first scene starts at once.
    void runWithScene(const Ptr<Scene>& scene);
    // Takes effect at the end of the current (or next) step; the last one asked wins. From
    // the asking on, the scene being replaced takes no new touch; when it goes (or its fade
    // begins), the touch still in progress on it is cancelled.
    void replaceScene(const Ptr<Scene>& scene);
    void replaceScene(const Ptr<Scene>& scene, float fadeDuration, Color3B color = {0, 0, 0});
    // The scene whose nodes get touches: the incoming one during a fade.
    Scene* getRunningScene() const;
    // What is drawn: the running scene or the fade between two.
    Scene* getDrawnScene() const { return running_.get(); }
    bool isInTransition() const;
    // Whether the node belongs to a scene on its way out: one a replacement has been asked
    // for, or the outgoing scene of a fade. Such a scene's widgets must not act any more.
    bool isLeaving(const Node* node) const;
    // Ends the running scene and forgets every timer, action target and touch.
    void reset();

    // --- time ---------------------------------------------------------------------------
    void step(float dt);
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    double getTotalTime() const { return totalTime_; }
    std::uint64_t getFrameCount() const { return frames_; }

    // Told of every scene change as it is asked: op "run" or "replace", and the scene (its
    // name is its module's). The player's trace listens here.
    using SceneListener = std::function<void(std::string_view op, Scene* scene)>;
    void setSceneListener(SceneListener listener) { sceneListener_ = std::move(listener); }

    // Thread-safe: runs fn on the engine thread at the start of the next step.
    void post(std::function<void()> fn);

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }
    TouchInput& touchInput() { return touch_; }

private:
    Director();
    void drainPosted();
    void applyPendingScene();
    void finishTransition();

    Size frameSize_{640, 960};
    Size winSize_{640, 960};
    Size visibleSize_{640, 960};
    Vec2 visibleOrigin_;

    Ptr<Scene> running_;
    Ptr<Scene> pending_;
    float pendingFade_ = -1;
    Color3B pendingColor_;

    SceneListener sceneListener_;
    Scheduler scheduler_;
    ActionManager actions_;
    TouchInput touch_;

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;

    bool paused_ = false;
    double totalTime_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace engine
