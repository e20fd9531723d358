#include "game/114/scene_show114.h"

#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/render/ParticleSystem.h"
#include "game/114/config_bench114.h"
#include "game/114/scene_makeup114.h"
#include "game/framework/ButtonLayer.h"
#include "game/framework/LayoutRecord.h"
#include "game/base/Globals.h"
#include "game/shell/HandOver.h"
#include "game/shell/MenuLayer.h"
#include "game/shell/MoreGamesData.h"
#include "game/shell/MoreGamesUI.h"
#include "game/shell/SceneModule.h"
#include "game/shell/SceneRegistry.h"
#include "game/shell/config_popup.h"
#include "game/shell/scene_home.h"
#include "game/shell/scene_map.h"
#include "game/stages/ShowSceneFrame.h"
#include "host/AdsPopupManager.h"

namespace game::scene_show114 {

namespace {

using engine::Vec2;
using engine::Weak;
using show_frame::loadThen;

constexpr float kMargin = 20;
constexpr float kGap = 20;
constexpr const char* kSpaModule = "scene_spa114";

struct State {
    Weak<Layer> background;
    Weak<MenuLayer> popupHost;
};

using StatePtr = std::shared_ptr<State>;

Vec2 origin() { return G::canvasOrigin.value_or(Vec2{}); }
engine::Size canvas() { return G::canvasSize.value_or(engine::Size{}); }

void click() { engine::Audio::instance().playEffect(show_frame::kClickSound); }

void showPopup(const StatePtr& s, PopupCreateFunc creator) {
    if (MenuLayer* host = s->popupHost.get()) host->showPopup(creator);
}

// The spa stage of this folder, found by name so a build without it goes to the map.
engine::Ptr<engine::Scene> spaScene() {
    if (SceneCreate create = findSceneModule(kSpaModule)) return create();
    applog("%s is not part of this build; back to the map", kSpaModule);
    return scene_map::create();
}

void onTap(const StatePtr& s, Button b) {
    switch (b) {
    case Button::Home:
        G::resetAllInstance();
        click();
        loadThen(nullptr, [] { return scene_home::create(); });
        break;
    case Button::Rate:
        click();
        showPopup(s, [](CloseCallback close) { return config_popup::createRateUs(close); });
        break;
    case Button::Save: {
        click();
        Ptr<engine::Node> photo = show_frame::photoTexture(s->background.get());
        showPopup(s, [photo](CloseCallback close) { return config_popup::createSaveImage(photo, close); });
        break;
    }
    case Button::Spa:
        G::resetAllInstance();
        click();
        loadThen("spa114", [] { return spaScene(); });
        break;
    case Button::Makeup:
        G::resetAllInstance();
        click();
        loadThen("makeup114", [] { return scene_makeup114::create(); });
        break;
    case Button::Map:
        click();
        loadThen(nullptr, [] { return scene_map::create(); });
        break;
    }
}

// A show button with its bottom-left corner at `corner` (or, with `fromRight`, its
// bottom-right corner).
void addButton(const StatePtr& s, Layer* root, Button b, const std::string& image, float interval, Vec2 corner,
               bool fromRight) {
    auto button = ButtonLayer::create(image);
    button->setName(buttonName(b));
    button->minClickInterval = interval;
    const engine::Size size = button->getContentSize();
    const float left = fromRight ? corner.x - size.width : corner.x;
    button->setPosition(left + size.width / 2, corner.y + size.height / 2);
    button->tapHandler = [s, b](Layer*) { onTap(s, b); };
    root->addChild(button, 1, kButtonTag);
    button->setTouchPriority(1);
    root->addToTouchResponders(button.get());
}

float row() { return G::iOSValue(120.f, 120.f, 140.f); }

void layoutButtons(const StatePtr& s, Layer* root) {
    const Vec2 o = origin();
    const engine::Size c = canvas();
    const float right = o.x + c.width - kMargin;
    // Left: save in the corner, home above it; right: More Games in the corner, rate above it.
    addButton(s, root, Button::Home, "menu/home.png", 0, {o.x + kMargin, o.y + kMargin + row()}, false);
    addButton(s, root, Button::Rate, "menu/rateus.png", 0, {right, o.y + kMargin + row()}, true);
    addButton(s, root, Button::Save, "menu/save.png", 0, {o.x + kMargin, o.y + kMargin}, false);
    const float mid = o.y + c.height / 2;
    addButton(s, root, Button::Spa, "114/10.png", 1, {right, mid + kGap / 2}, true);
    addButton(s, root, Button::Makeup, "114/11.png", 1, {right, mid - kGap / 2 - row()}, true);
    // Where the makeup bench's next button stood, so the button that led here leads on.
    const BenchButtonSpec& next = config_bench114::tables().makeupBenchConfig.nextBtn;
    addButton(s, root, Button::Map, "menu/2.png", 1, {next.x, next.y}, false);
}

void enter(Layer* root) {
    // The makeup scene's lines end here; this folder's show has no voice of its own.
    engine::Audio::instance().stopAllEffects();
    root->scheduleOnce([] { host::AdsPopupManager::sharedManager()->showBannerAd(); }, kAdvertDelay);
    root->scheduleOnce([] { host::AdsPopupManager::sharedManager()->showInterstitial(); }, kAdvertDelay);
}

}  // namespace

const char* buttonName(Button b) {
    switch (b) {
    case Button::Home: return "home";
    case Button::Rate: return "rate";
    case Button::Save: return "save";
    case Button::Spa: return "spa";
    case Button::Makeup: return "makeup";
    case Button::Map: return "map";
    }
    return "";
}

engine::Ptr<engine::Scene> create() {
    auto s = std::make_shared<State>();
    auto root = Layer::create();
    layoutButtons(s, root.get());

    auto background = Layer::create();
    background->layout({{.image = G::iOSValue<std::string>("backgrounds/114/bg-1-1.png", "backgrounds/114/bg-1-2.png",
                                                            "backgrounds/114/bg-1-3.png"),
                         .z = 0, .tag = kBackgroundPictureTag}});
    s->background = background.get();
    auto sparkles = Layer::create();
    auto emitter = engine::ParticleSystem::create(
        G::iOSValue2<std::string>("particles/dressblink.plist", "particles/dressblink-ipad.plist"));
    emitter->setPosition(G::visibleCenter.x, G::iOSValue(836.f, 1000.f, 869.f));
    sparkles->addChild(emitter);
    background->addChild(sparkles, kSparkleZ);

    auto moreGames = MoreGamesUI::createButton(G::moreGamesData, true);
    moreGames->setAnchorPoint({0, 0});
    const Vec2 o = origin();
    moreGames->setPosition(o.x + canvas().width - kMargin - moreGames->getContentSize().width, o.y + kMargin);

    auto host = MenuLayer::create();
    host->needHideBannerAdOnPopup = true;
    root->addChild(host, 100, kPopupHostTag);
    s->popupHost = host.get();

    root->addChild(background, -1000);
    background->touchThroughTransparent = true;
    root->addToTouchResponders(background.get());
    root->addChild(moreGames, kMoreGamesZ, kMoreGamesTag);
    root->addToTouchResponders(moreGames.get());
    // Built inside the makeup scene's next handler, so its model is still there to take.
    show_frame::takeOverModel(background.get(), kModelZ);
    return sceneWithRoot(root, kName, [](Layer* r) { enter(r); });
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_show114
