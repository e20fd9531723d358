/*
 * Builds a new home scene and hands `enter` to sceneWithRoot as the work for when the scene is
 * entered. create lays the nodes out at their final scales; enter finds the logo and the Play
 * button again by tag, so both must use the same tags. Play leaves through the loading scene,
 * which is given a function that builds the map rather than a finished map.
 */
#include "game/shell/scene_home.h"

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "game/framework/ButtonLayer.h"
#include "game/framework/LayoutRecord.h"
#include "game/base/Globals.h"
#include "game/shell/MoreGamesData.h"
#include "game/shell/MoreGamesUI.h"
#include "game/shell/SceneLoading.h"
#include "game/shell/SceneModule.h"
#include "game/shell/scene_map.h"
#include "host/AdsPopupManager.h"

namespace game::scene_home {

namespace {
constexpr const char* kMusic = "sfx/bgs/Home+Map - BG Music.mp3";
constexpr const char* kEnterEffect = "sfx/home/enter.mp3";
constexpr const char* kClick = "sfx/common/menu-item-click.mp3";

void enter(Layer* root) {
    auto& audio = engine::Audio::instance();
    audio.stopAllEffects();
    audio.stopBackgroundMusic(true);
    audio.playBackgroundMusic(kMusic, true);
    // Delayed past the stopAllEffects above, which would otherwise cut it off.
    root->scheduleOnce([] { engine::Audio::instance().playEffect(kEnterEffect, false); }, 0.1f);
    host::AdsPopupManager::sharedManager()->hideBannerAd();
    // The first entry that finds the flag set uses it up and shows the news blast; later entries
    // show the cross-promotion instead.
    if (G::isHomeInit) {
        G::isHomeInit = false;
        root->scheduleOnce([] { host::AdsPopupManager::sharedManager()->showNewsBlast(); }, 1.5f);
    } else {
        root->scheduleOnce([] { host::AdsPopupManager::sharedManager()->showInterstitialCrossPromote(); }, 1.5f);
    }
    // The laid-out scale is read before the logo is shrunk, because the animation has to end
    // there: on a tablet it grows from 0.2 back to 1.0.
    if (engine::Node* logo = root->getChildByTag(kLogoTag)) {
        const float s = logo->getScale();
        logo->setScale(0.2f);
        logo->runAction(engine::ScaleTo::create(1.0f, s));
    }
    // Play stays at scale 0 while the logo grows for a second, then takes a second itself, so it
    // has its full size after two.
    if (engine::Node* play = root->getChildByTag(kPlayTag)) {
        const float s = play->getScale();
        play->setScale(0);
        play->runAction(engine::sequence(engine::DelayTime::create(1.0f), engine::ScaleTo::create(1.0f, s)));
    }
}
}  // namespace

engine::Ptr<engine::Scene> create() {
    auto root = Layer::create();
    const float designWidth = G::canvasSize ? G::canvasSize->width : engine::Director::instance().getWinSize().width;

    // The default sound is shared by the whole class, so it is set just for this layout and
    // cleared right after it; the More Games button below is made without it.
    ButtonLayer::setClassDefaultTouchSound(std::string(kClick));
    root->layout({
        {.cls = LayoutClass::SpriteLayer,
         .image = G::iOSValue<std::string>("home/i4.png", "home/i5.png", "home/ipad.png"),
         .z = 3, .tag = 100},
        {.cls = LayoutClass::SpriteLayer,
         .image = G::iOSValue<std::string>("home/model-i4.png", "home/model-i5.png", "home/model-ipad.png"),
         .z = 10, .tag = 3},
        {.cls = LayoutClass::SpriteLayer, .image = "home/1.png",
         .x = (designWidth - 620) / 2 - 20,
         .y = G::iOSValue(960.0f - 146 - 40 - 30, 1136.0f - 146 - 80 - 10, 1024.0f - 146 - 80 - 20),
         .z = 10, .tag = kLogoTag, .scale = G::iOSValue(0.8f, 0.8f, 1.0f)},
        {.cls = LayoutClass::ButtonLayer, .image = "home/2.png",
         .x = G::iOSValue(280.0f, 302.0f, 360.0f), .y = G::iOSValue(280.0f, 300.0f, 290.0f),
         .z = 10, .tag = kPlayTag, .touch = 1, .scale = 1.0f,
         .attributes = attributesOf<ButtonLayer>([](ButtonLayer& play) {
             play.minClickInterval = 3;
             play.clickHandler = [](ButtonLayer*) {
                 engine::Director::instance().replaceScene(scene_loading([] { return scene_map::create(); }));
             };
         })},
    });
    ButtonLayer::setClassDefaultTouchSound(std::nullopt);

    auto moreGames = MoreGamesUI::createButton(G::moreGamesData, false);
    // With the anchor at the corner, the positions below place the button's bottom-left corner.
    moreGames->setAnchorPoint({0, 0});
    moreGames->setPosition(G::iOSValue(engine::Vec2{495, 21}, engine::Vec2{515, 24}, engine::Vec2{590, 23}));
    root->addChild(moreGames, 11, kMoreGamesTag);
    // The button joins the root by hand, not through a layout record, so it is registered for
    // touches here.
    root->addToTouchResponders(moreGames.get());

    return sceneWithRoot(root, kName, enter);
}

}  // namespace game::scene_home
