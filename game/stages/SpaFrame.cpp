/*
 * Builds a spa scene out of a folder's row of values and its hooks, then runs the enter sequence
 * on it. The background and the model inside it come first, then the root, the tap-response layer,
 * the bench with its menu, the sparkle and the story card, with hooks called in between. The hooks
 * reach these parts through the shared stage, so a hook finds there only what was built before its
 * call. Music, adverts, brushes and treatments wait for enter, and the root's exit releases the
 * brushes.
 */
#include "game/stages/SpaFrame.h"

#include <string>

#include "engine/audio/Audio.h"
#include "game/base/Globals.h"
#include "game/shell/SceneModule.h"
#include "game/stages/FrameRow.h"
#include "game/stages/SpaRoutines.h"
#include "host/AdsPopupManager.h"

namespace game::spa_frame {

namespace {

using engine::Vec2;

constexpr float kStoryDelay = 0.1f;
constexpr float kBannerDelay = 0.5f;
constexpr float kInterstitialDelay = 1.5f;
constexpr int kStoryZ = 10000;
constexpr int kStoryPriority = 10000;
constexpr int kTapResponseZ = 1;
constexpr int kTapResponsePriority = 20;
constexpr int kSparkleZ = 8;

// A stopped emitter of the sparkle picture, for bursts that restart it.
Ptr<engine::ParticleSystem> stoppedSparkle(Vec2 at) {
    auto emitter = sparkleEmitter(at);
    emitter->stopSystem();
    return emitter;
}

void addResponder(Layer* parent, Layer* child, Place place, int tag = -1) {
    // The default tag of -1 stands for no tag; 0 and up are passed on.
    if (tag >= 0) parent->addChild(Ptr<engine::Node>(child), place.z, tag);
    else parent->addChild(Ptr<engine::Node>(child), place.z);
    child->setTouchPriority(place.priority);
    parent->addToTouchResponders(child);
}

Ptr<Layer> buildBackground(const SpaFolder& folder, SpaStage& stage, const SpaHooks& hooks) {
    auto background = Layer::create();
    LayoutRecord picture = backgroundRecord(folder.backgroundPicture, kBackgroundPictureTag);
    if (hooks.backgroundTap) {
        picture.touch = 1;
        picture.attributes = [tap = hooks.backgroundTap](Layer& layer) { layer.tapHandler = [tap](Layer*) { tap(); }; };
    }
    // The record is copied into the list, so its touch and tap settings must be complete by this
    // line.
    std::vector<LayoutRecord> records{picture};
    if (hooks.backgroundRecords)
        for (LayoutRecord& r : hooks.backgroundRecords()) records.push_back(std::move(r));
    background->layout(records);
    stage.background = background.get();
    stage.backgroundPicture = background->getChildByTag<SpriteLayer>(kBackgroundPictureTag);
    return background;
}

Ptr<SpriteLayer> buildModel(const SpaFolder& folder, SpaStage& stage, const SpaHooks& hooks, Layer* background) {
    auto model = SpriteLayer::create();
    model->setName("model");
    if (hooks.modelRecords) model->layout(hooks.modelRecords());
    // Set before the buildModel hook so that the hook can reach the model through the stage; the
    // model has no parent yet at that point.
    stage.model = model.get();
    if (folder.modelEmitter)
        model->addChild(stoppedSparkle(G::canvasCenter.value_or(Vec2{})), folder.modelEmitter->z,
                        folder.modelEmitter->tag);
    hooks.buildModel();
    background->addChild(model, folder.modelZ);
    // Only the background can be wired here, as the root does not exist yet; OfRoot is handled in
    // create.
    if (folder.modelResponder == ModelResponder::OfBackground) {
        model->touchThroughTransparent = true;
        model->setTouchPriority(folder.modelPriority);
        background->addToTouchResponders(model.get());
    }
    placeModel(model.get(), folder.pose());
    return model;
}

Ptr<SpriteLayer> buildTapResponse(const SpaHooks& hooks) {
    const engine::Size canvas = G::canvasSize.value_or(engine::Size{});
    auto layer = SpriteLayer::create(canvas.width, canvas.height);
    layer->setPosition(canvas.width / 2, canvas.height / 2);
    // stage.tapResponse is still empty during this hook, which has to work on the layer passed to
    // it.
    hooks.tapResponseHandlers(*layer);
    return layer;
}

void enter(const SpaFolder& folder, SpaStage& stage, const SpaHooks& hooks, Layer* root) {
    // Held weakly: if the card is gone when the call comes due, nothing is shown.
    Weak<StoryBoard> story = stage.story;
    root->scheduleOnce([story] {
        if (StoryBoard* board = story.get()) board->show();
    }, kStoryDelay);

    auto& audio = engine::Audio::instance();
    if (folder.stopEffectsAtEnter) audio.stopAllEffects();
    audio.stopBackgroundMusic(true);
    audio.playBackgroundMusic(folder.music, true);

    root->scheduleOnce([] { host::AdsPopupManager::sharedManager()->showBannerAd(); }, kBannerDelay);
    root->scheduleOnce([] { host::AdsPopupManager::sharedManager()->showInterstitial(); }, kInterstitialDelay);

    // The four hooks below can count on the brushes. The eyes are wired after them, so their tools
    // are looked up once the folder's set-up is done.
    stage.makeBrushes();

    hooks.overlays();
    hooks.configTools();
    hooks.face();
    hooks.setUp();
    if (folder.eyes) followEyes(stage, *folder.eyes, [&stage](const BenchSlot& at) { return stage.tool(at); });
    // Hidden after the hooks, so a hook that shows the layer during enter is overruled; the folder
    // shows it later, when it needs it.
    if (SpriteLayer* tapResponse = stage.tapResponse.get()) tapResponse->setVisible(false);

    // The 1.7 s outlast the delayed calls above, due at 0.1, 0.5 and 1.5 s, so the interstitial is
    // asked for while touches are still refused.
    spa_routines::touchLockout(root, kLockoutSeconds);
}

}  // namespace

void SpaStage::showBenchAndWaysOn(bool shown) const {
    if (SpaBench* b = bench.get()) b->setVisible(shown);
    // The menu layer itself stays as it is: only the two buttons found by tag change.
    if (SpaBenchMenuLayer* m = menu.get())
        for (int tag : {SpaBenchMenuLayer::kNextTag, SpaBenchMenuLayer::kMapTag})
            if (engine::Node* button = m->getChildByTag(tag)) button->setVisible(shown);
}

engine::Ptr<engine::Scene> create(const SpaFolder& folder, const std::shared_ptr<SpaStage>& stage, SpaHooks hooks) {
    // Both pointers are called further on without another check, pose in buildModel and
    // createSpaBench below.
    requireRowEntry(folder.pose != nullptr, folder.sceneName, "pose");
    requireRowEntry(folder.createSpaBench != nullptr, folder.sceneName, "bench builder (createSpaBench)");
    SpaStage& s = *stage;
    s.sceneName = folder.sceneName;

    Ptr<Layer> background = buildBackground(folder, s, hooks);
    Ptr<SpriteLayer> model = buildModel(folder, s, hooks, background.get());

    auto root = Layer::create();
    s.root = root.get();
    // The stage holds the background, model and root by now, but no bench, menu or tap-response
    // layer.
    hooks.buildRoot();

    Ptr<SpriteLayer> tapResponse;
    if (folder.tapResponse) {
        tapResponse = buildTapResponse(hooks);
        s.tapResponse = tapResponse.get();
    }

    auto [bench, menu] = folder.createSpaBench();
    bench->ignoreAnchorPointForPosition(true);
    bench->setPosition(G::canvasOrigin.value_or(Vec2{}));
    bench->switchHandle = [page = hooks.switchHandle](SpaBench*, int p) { page(p); };
    // Without a folder handler the bench keeps the doneHandle it came with.
    if (hooks.doneHandle) bench->doneHandle = hooks.doneHandle;
    s.bench = bench.get();
    s.menu = menu.get();

    // Responders of the root, in this order (among equal priorities the later is asked first).
    if (tapResponse) addResponder(root.get(), tapResponse.get(), {kTapResponseZ, kTapResponsePriority}, kTapResponseTag);
    background->touchThroughTransparent = true;
    addResponder(root.get(), background.get(), folder.backgroundPlace);
    if (folder.modelResponder == ModelResponder::OfRoot) {
        // The model stays in the background; the root asks it for touches on its own responders.
        model->touchThroughTransparent = true;
        model->setTouchPriority(folder.modelPriority);
        root->addToTouchResponders(model.get());
    }
    bench->touchThroughTransparent = true;
    addResponder(root.get(), bench.get(), folder.benchPlace);
    menu->touchThroughTransparent = true;
    // With the default places the menu and the background share priority 11; the menu is added
    // later and so is asked first. Adding it before the background would turn that round.
    addResponder(root.get(), menu.get(), folder.menuPlace);

    // The background sparkle and the story card are made below, so stage.sparkle and stage.story
    // are still empty in this hook.
    hooks.afterBuild();

    if (folder.backgroundSparkle) {
        auto sparkle = stoppedSparkle(topSparklePlace());
        background->addChild(sparkle, kSparkleZ, kSparkleTag);
        s.sparkle = sparkle.get();
    }

    auto story = StoryBoard::create({.storyImage = folder.storyImage,
                                     .storyScale = G::iOSValue(0.96f, 1.1f, 1.2f),
                                     .storyClosePos = Vec2{-20, 500},
                                     .storyEffect = std::string(folder.storyVoice)});
    addResponder(root.get(), story.get(), {kStoryZ, kStoryPriority}, kStoryTag);
    s.story = story.get();

    // Holding the stage by shared_ptr also keeps alive the object that the eyes' tool lookup in
    // enter refers to by reference.
    root->onExit = [stage] { stage->releaseBrushes(); };
    // The row is copied and the hooks are moved in, so enter does not depend on the caller's
    // objects; hooks must not be used after this.
    return sceneWithRoot(root, folder.sceneName, [folder, stage, hooks = std::move(hooks)](Layer* r) {
        enter(folder, *stage, hooks, r);
    });
}

}  // namespace game::spa_frame
