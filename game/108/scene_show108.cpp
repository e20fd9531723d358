#include "game/108/scene_show108.h"

#include <memory>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/render/ParticleSystem.h"
#include "game/108/config_bench108.h"
#include "game/108/scene_makeup108.h"
#include "game/108/scene_spa108.h"
#include "game/framework/ButtonLayer.h"
#include "game/framework/LayoutRecord.h"
#include "game/base/Globals.h"
#include "game/shell/HandOver.h"
#include "game/shell/MenuLayer.h"
#include "game/shell/SceneModule.h"
#include "game/shell/SceneRegistry.h"
#include "game/shell/config_popup.h"
#include "game/shell/scene_home.h"
#include "game/shell/scene_map.h"
#include "game/stages/ShowSceneFrame.h"
#include "host/AboutUsPage.h"
#include "host/AdsPopupManager.h"

namespace game::scene_show108 {

namespace {

using engine::Vec2;
using engine::Weak;

constexpr float kMargin = 20;
constexpr float kGap = 20;

struct State {
    Weak<Layer> root;
    Weak<Layer> background;
    Weak<MenuLayer> popupHost;
    Weak<Layer> model;
};

using StatePtr = std::shared_ptr<State>;

Vec2 origin() { return G::canvasOrigin.value_or(Vec2{}); }
engine::Size canvas() { return G::canvasSize.value_or(engine::Size{}); }
Vec2 canvasCentre() { return {origin().x + canvas().width / 2, origin().y + canvas().height / 2}; }

void click() { engine::Audio::instance().playEffect(kClickSound); }

using show_frame::loadThen;

void showPopup(const StatePtr& s, PopupCreateFunc creator) {
    if (MenuLayer* host = s->popupHost.get()) host->showPopup(creator);
}

void onTap(const StatePtr& s, Button b) {
    switch (b) {
    case Button::Home:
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
        click();
        loadThen("spa108", [] { return scene_spa108::create(); });
        break;
    case Button::Makeup:
        click();
        loadThen("makeup108", [] { return scene_makeup108::create(); });
        break;
    case Button::Map:
        click();
        loadThen(nullptr, [] { return scene_map::create(); });
        break;
    case Button::About:
        click();
        host::AboutUsPage::sharedAboutUsPage()->show();
        break;
    }
}

// A show button with its bottom-left corner at `corner` (or, with `fromRight`, its
// bottom-right corner).
void addButton(const StatePtr& s, Layer* root, Button b, const std::string& image, float interval, Vec2 corner,
               bool fromRight, int z = 1, int tag = kButtonTag) {
    auto button = ButtonLayer::create(image);
    button->setName(buttonName(b));
    button->minClickInterval = interval;
    const engine::Size size = button->getContentSize();
    const float left = fromRight ? corner.x - size.width : corner.x;
    button->setPosition(left + size.width / 2, corner.y + size.height / 2);
    button->tapHandler = [s, b](Layer*) { onTap(s, b); };
    root->addChild(button, z, tag);
    button->setTouchPriority(1);
    root->addToTouchResponders(button.get());
}

void layoutButtons(const StatePtr& s, Layer* root) {
    const Vec2 o = origin();
    const engine::Size c = canvas();
    const float right = o.x + c.width - kMargin;
    const float row = G::iOSValue(120.f, 120.f, 140.f);
    // Left: save in the corner, rate above it; right: about in the corner, home above it.
    addButton(s, root, Button::Home, "menu/home.png", 0, {right, o.y + kMargin + row}, true);
    addButton(s, root, Button::Rate, "menu/rateus.png", 0, {o.x + kMargin, o.y + kMargin + row}, false);
    addButton(s, root, Button::Save, "menu/save.png", 0, {o.x + kMargin, o.y + kMargin}, false);
    const float mid = o.y + c.height / 2;
    addButton(s, root, Button::Spa, "108/10.png", 1, {right, mid + kGap / 2}, true);
    addButton(s, root, Button::Makeup, "108/11.png", 1, {right, mid - kGap / 2 - row}, true);
    // Where the makeup bench's next button stood, so the button that led here leads on.
    const BenchButtonSpec& next = config_bench108::tables().makeupBenchConfig.nextBtn;
    addButton(s, root, Button::Map, "menu/2.png", 1, {next.x, next.y}, false);
}

void takeOver(const StatePtr& s) {
    // Only a model handed over by this folder's makeup scene.
    if (G::showId != 2) return;
    Layer* model = show_frame::takeOverModel(s->background.get(), kModelZ);
    if (!model) return;
    const Vec2 c = canvasCentre();
    model->setPosition(c.x + G::iOSValue(0.f, 0.f, 60.f), c.y + G::iOSValue(-100.f, 0.f, -100.f));
    s->model = model;
}

void settleModel(const StatePtr& s) {
    Layer* model = s->model.get();
    if (!model) return;
    const Vec2 c = canvasCentre();
    model->setPosition(c.x + G::iOSValue(0.f, 0.f, 80.f), c.y + G::iOSValue(-80.f, 0.f, -20.f));
    model->runAction(engine::ScaleTo::create(0.5f, G::iOSValue(0.9f, 1.f, 0.98f)));
}

void enter(const StatePtr& s, Layer* root) {
    engine::Audio::instance().playEffect(kEnterVoice);
    root->scheduleOnce([s] { takeOver(s); }, 0);
    root->scheduleOnce([s] { settleModel(s); }, 0.5f);
    root->scheduleOnce([] { host::AdsPopupManager::sharedManager()->showBannerAd(); }, 0.5f);
    root->scheduleOnce([] { host::AdsPopupManager::sharedManager()->showInterstitial(); }, 1.5f);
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
    case Button::About: return "about";
    }
    return "";
}

engine::Ptr<engine::Scene> create() {
    auto s = std::make_shared<State>();
    auto root = Layer::create();
    s->root = root.get();
    layoutButtons(s, root.get());

    auto background = Layer::create();
    background->layout({{.image = G::iOSValue<std::string>("backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png",
                                                            "backgrounds/bg-2-3.png"),
                         .z = 0, .tag = kBackgroundPictureTag}});
    s->background = background.get();
    auto sparkles = Layer::create();
    auto emitter = engine::ParticleSystem::create(
        G::iOSValue2<std::string>("particles/dressblink.plist", "particles/dressblink-ipad.plist"));
    emitter->setPosition(G::visibleCenter.x, G::iOSValue(836.f, 1000.f, 869.f));
    sparkles->addChild(emitter);
    background->addChild(sparkles, kSparkleZ);

    // Where the more-games button stands elsewhere: the about page.
    addButton(s, root.get(), Button::About, "menu/Moregames.png", 0, {origin().x + canvas().width - kMargin,
                                                                       origin().y + kMargin},
              true, 11, kAboutTag);

    auto host = MenuLayer::create();
    host->needHideBannerAdOnPopup = true;
    root->addChild(host, 100, kPopupHostTag);
    s->popupHost = host.get();

    root->addChild(background, -1000);
    background->touchThroughTransparent = true;
    root->addToTouchResponders(background.get());
    return sceneWithRoot(root, kName, [s](Layer* r) { enter(s, r); });
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_show108
