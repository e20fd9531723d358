/*
 * Shows a picture while resources are swapped, then fades it out and replaces the scene. Once the
 * enter transition has finished, start sets two timers: a single delayed preload and a repeating
 * check. They share loaded_, which preload sets after the loading call returns and check consumes
 * to begin the fade. The end of the fade runs replace, which calls the stored function and hands
 * its scene to the director. The timers and the fade hold the layer weakly, so they do nothing
 * once it is gone.
 */
#include "game/loadings/TAVRIK/scene_loading.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "game/framework/LayoutRecord.h"
#include "game/framework/SpriteLayer.h"
#include "game/base/Globals.h"
#include "host/AdsPopupManager.h"

namespace game::scene_loadingTAVRIK {

namespace {

using engine::Ptr;

// The scene's root: it takes no touches (it never switches dispatching on) and keeps what
// the scene was given until the next scene is built.
class LoadingLayer : public Layer {
public:
    static Ptr<LoadingLayer> create(ResourceList images, ResourceList sounds, ResourceList musics, NextSceneFunc next) {
        Ptr<LoadingLayer> layer(new LoadingLayer());
        layer->images_ = std::move(images);
        layer->sounds_ = std::move(sounds);
        layer->musics_ = std::move(musics);
        layer->next_ = std::move(next);
        // The layer stores these two handlers itself, so a strong pointer to it inside them would
        // keep it alive through itself.
        layer->onEnter = [l = layer.get()] { l->entered(); };
        layer->onEnterTransitionFinish = [l = layer.get()] { l->start(); };
        return layer;
    }

private:
    LoadingLayer() = default;

    void entered() { host::AdsPopupManager::sharedManager()->hideBannerAd(); }

    void start() {
        Weak<LoadingLayer> weak(this);
        check_ = schedule(
            [weak](float) {
                if (Ptr<LoadingLayer> self = weak.lock()) self->check();
            },
            kCheckInterval);
        scheduleOnce(
            [weak] {
                if (Ptr<LoadingLayer> self = weak.lock()) self->preload();
            },
            kPreloadDelay);
    }

    void preload() {
        // The previous scene is gone by now: whatever only the cache still holds is its.
        engine::TextureCache::instance().removeUnusedTextures();
        // Loading must follow the clean-up: textures just preloaded may be held by the cache alone
        // and would be dropped with the rest. A list that was not given goes in as null.
        G::loadResources(images_ ? &*images_ : nullptr, sounds_ ? &*sounds_ : nullptr, musics_ ? &*musics_ : nullptr);
        loaded_ = true;
    }

    void check() {
        if (!loaded_) return;
        // Clearing the flag and stopping the timer keeps later ticks from starting a second fade.
        loaded_ = false;
        if (check_) unschedule(*check_);
        check_.reset();
        auto* background = getChildByTag<SpriteLayer>(kBackgroundTag);
        // Without a background sprite the root runs the fade instead, so the callback that changes
        // the scene still comes.
        engine::Node* picture = background && background->getSprite() ? static_cast<engine::Node*>(background->getSprite())
                                                                     : static_cast<engine::Node*>(this);
        Weak<LoadingLayer> weak(this);
        picture->runAction(engine::sequence(engine::FadeOut::create(kFadeOutSeconds), engine::CallFunc::create([weak] {
                                                if (Ptr<LoadingLayer> self = weak.lock()) self->replace();
                                            })));
    }

    void replace() {
        // Called once: the check that led here has stopped.
        NextSceneFunc next = std::move(next_);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
        next_ = nullptr;
        Ptr<engine::Scene> scene = next ? next() : nullptr;
        if (!scene) {
            applog("loading scene: no next scene was built, staying on the loading picture");
            return;
        }
        engine::Director::instance().replaceScene(scene);
    }

    ResourceList images_, sounds_, musics_;
    NextSceneFunc next_;
    bool loaded_ = false;
    std::optional<engine::TimerId> check_;
};

}  // namespace

std::string backgroundPicture() {
    if (G::isOrientationLandscape)
        return G::iOSValue<std::string>("loadings/TAVRIK/landscape/640x960.png", "loadings/TAVRIK/landscape/640x1136.png",
                                        "loadings/TAVRIK/landscape/768x1024.png");
    return G::iOSValue<std::string>("loadings/TAVRIK/portrait/640x960.jpg", "loadings/TAVRIK/portrait/640x1136.jpg",
                                    "loadings/TAVRIK/portrait/768x1024.jpg");
}

Ptr<engine::Scene> create(ResourceList images, ResourceList sounds, ResourceList musics, NextSceneFunc next) {
    auto root = LoadingLayer::create(std::move(images), std::move(sounds), std::move(musics), std::move(next));
    // layout adds half the size to the corner, so a picture with a content size of 640 x 960 gets
    // its centre at (320, 480). The tag is how check finds it again.
    root->layout({LayoutRecord{.image = backgroundPicture(), .x = 0, .y = 0, .z = 0, .tag = kBackgroundTag, .touch = -1}});
    auto scene = engine::Scene::create();
    scene->setName(kSceneName);
    scene->addChild(root);
    return scene;
}

}  // namespace game::scene_loadingTAVRIK
