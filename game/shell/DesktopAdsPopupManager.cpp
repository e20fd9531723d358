/*
 * Shows a plain coloured strip as the banner, kept as a tagged child of the running scene's only
 * root node. Showing reuses the strip found by its tag or builds it on first need, and hiding only
 * makes it invisible. Without a sole root both do nothing.
 */
#include "game/shell/DesktopAdsPopupManager.h"

#include "engine/core/Director.h"
#include "engine/render/ColorLayer.h"
#include "game/base/Globals.h"

namespace game {

namespace {
// The running scene's root, when the scene has exactly one child.
engine::Node* soleRoot() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene || scene->getChildren().size() != 1) return nullptr;
    return scene->getChildren().front().get();
}
}  // namespace

void DesktopAdsPopupManager::doShowBannerAd() {
    engine::Node* root = soleRoot();
    if (!root) return;
    if (engine::Node* banner = root->getChildByTag(kBannerTag)) {
        banner->setVisible(true);
        return;
    }
    const engine::Size canvas = G::canvasSize.value_or(engine::Director::instance().getWinSize());
    const float height = G::iOSValue2(100.0f, 90.0f);
    auto banner = engine::ColorLayer::create({255, 0, 0, 255}, canvas.width, height);
    // The strip's top edge meets the canvas top: a canvas 1000 high and a strip of 100 give y =
    // 900.
    banner->setPosition(0, canvas.height - height);
    root->addChild(banner, kBannerZ, kBannerTag);
}

void DesktopAdsPopupManager::doHideBannerAd() {
    engine::Node* root = soleRoot();
    if (engine::Node* banner = root ? root->getChildByTag(kBannerTag) : nullptr) banner->setVisible(false);
}

}  // namespace game
