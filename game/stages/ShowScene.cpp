/*
 * Builds the show scene, where the made-up model stands among buttons that save a photo or lead on
 * to other scenes. create lays out the buttons, background and pop-up host around one shared
 * State, and the model is taken from the hand-over slot either there or just after enter, as the
 * row says. Taps all pass through onTap, which opens a pop-up or page, turns the model's hand, or
 * leaves by way of loadThen. State holds its layers weakly, so code that uses the model or the
 * pop-up host first tests that it is there.
 */
#include "game/stages/ShowScene.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "game/framework/ButtonLayer.h"
#include "game/framework/LayoutRecord.h"
#include "game/shell/HandOver.h"
#include "game/shell/MenuLayer.h"
#include "game/shell/MoreGamesData.h"
#include "game/shell/MoreGamesUI.h"
#include "game/shell/SceneLoading.h"
#include "game/shell/SceneModule.h"
#include "game/shell/SceneRegistry.h"
#include "game/shell/config_popup.h"
#include "game/shell/config_preload.h"
#include "game/shell/scene_home.h"
#include "game/shell/scene_map.h"
#include "game/stages/FrameRow.h"
#include "game/stages/ModelHandOver.h"
#include "game/stages/StageState.h"
#include "host/AboutUsPage.h"
#include "host/AdsPopupManager.h"

namespace game::show_scene {

namespace {

using engine::Vec2;
using engine::Weak;

constexpr float kMargin = 20;
constexpr float kGap = 20;
constexpr float kBannerDelay = 0.5f;
constexpr float kSettleDelay = 0.5f;
constexpr float kSettleSeconds = 0.5f;
constexpr float kSwitchInterval = 0.5f;

struct State {
    ShowFolder folder;
    Weak<Layer> background;
    Weak<MenuLayer> popupHost;
    Weak<Layer> model;
    bool isSwitch = false;  // the switch button shows the palm
};

using StatePtr = std::shared_ptr<State>;

// Origin and size fall back to zero while the canvas is unset, so the callers here need no test of
// their own.
Vec2 origin() { return G::canvasOrigin.value_or(Vec2{}); }
engine::Size canvas() { return G::canvasSize.value_or(engine::Size{}); }
Vec2 canvasCentre() { return {origin().x + canvas().width / 2, origin().y + canvas().height / 2}; }

void click() { engine::Audio::instance().playEffect(kClickSound); }

// Prefix "spa" with folder 114 gives "spa114", the preload key; an empty prefix gives the bare
// picture folder "114".
std::string ofFolder(const char* prefix, int folder) { return prefix + std::to_string(folder); }

// Replaces the running scene by a loading scene with the preload lists of `key` (none when
// `key` is null or unknown, the latter logged) that goes on to `next`.
void loadThen(const char* key, std::function<engine::Ptr<engine::Scene>()> next) {
    const PreloadEntry* entry = key ? config_preload::find(key) : nullptr;
    if (key && !entry) applog("show scene: no preload lists for %s; loading without them", key);
    engine::Director::instance().replaceScene(entry ? scene_loading(*entry, std::move(next))
                                                    : scene_loading(std::move(next)));
}

// The spa stage of the folder, found by name so a build without it goes to the map.
engine::Ptr<engine::Scene> spaScene(int folder) { return scene_map::sceneOrMap(ofFolder("scene_spa", folder)); }

// A new canvas-sized render texture holding the background as it is now (its picture,
// sparkles and model), centred on the canvas centre.
Ptr<engine::Node> photoTexture(Layer* background) {
    const Vec2 o = origin();
    const engine::Size size = canvas();
    auto texture = engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (background) {
        // Drawn from the canvas's corner, not the design window's.
        const Vec2 at = background->getPosition();
        // Shifts the canvas corner onto the texture's corner. With the canvas origin at (40, 0) a
        // background at (0, 0) moves to (-40, 0), so what stood at x = 40 is drawn at x = 0.
        background->setPosition(at.x - o.x, at.y - o.y);
        texture->begin();
        texture->visit(background);
        texture->end();
        // The same node is still on screen, so it goes back to where it was once drawn.
        background->setPosition(at);
    }
    texture->setPosition(o.x + size.width / 2, o.y + size.height / 2);
    return texture;
}

void showPopup(const StatePtr& s, PopupCreateFunc creator) {
    if (MenuLayer* host = s->popupHost.get()) host->showPopup(creator);
}

bool givesModelUp(const State& s, Button b) {
    const auto& roads = s.folder.givesModelUp;
    return std::find(roads.begin(), roads.end(), b) != roads.end();
}

void turnHand(const StatePtr& s, ButtonLayer* button) {
    const ShowFolder::Switch& sw = *s->folder.switchButton;
    // Starts false with 14a.png, the picture layoutButtons gives the button, so the first tap
    // shows 14b.png and the palm. The state and the picture turn even when no model was taken
    // over. The row's switchButton is set here, since only then is this button added.
    s->isSwitch = !s->isSwitch;
    button->setStateSprite(ofFolder("", s->folder.folder) + (s->isSwitch ? "/14b.png" : "/14a.png"), "normal");
    if (Layer* model = s->model.get()) {
        if (engine::Node* palm = model->getChildByTag(sw.palmTag)) palm->setVisible(s->isSwitch);
        if (engine::Node* back = model->getChildByTag(sw.backTag)) back->setVisible(!s->isSwitch);
    }
}

void onTap(const StatePtr& s, Button b, ButtonLayer* button) {
    const int folder = s->folder.folder;
    // Comes before the switch, so for a button listed in givesModelUp the reset is done before its
    // own case runs, the hand-over under Makeup included.
    if (givesModelUp(*s, b)) G::resetAllInstance();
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
        // Drawn before the pop-up opens. The photo shows only the background's own tree, as the
        // buttons and the pop-up host hang in the root. The creator function holds the texture
        // until it is called.
        Ptr<engine::Node> photo = photoTexture(s->background.get());
        showPopup(s, [photo](CloseCallback close) { return config_popup::createSaveImage(photo, close); });
        break;
    }
    case Button::Spa:
        click();
        // The temporary string lasts until loadThen returns; a key needed any later would have to
        // be copied.
        loadThen(ofFolder("spa", folder).c_str(), [folder] { return spaScene(folder); });
        break;
    case Button::Makeup:
        // Moves the model to the spa slot before the makeup scene is built, because that is the
        // slot hand_over::takeFromSpa empties. Without the flag the model stays in the show slot.
        if (s->folder.makeupHandsModelOn) hand_over::showToMakeup();
        click();
        loadThen(ofFolder("makeup", folder).c_str(), s->folder.makeupScene);
        break;
    case Button::Map:
        click();
        loadThen(nullptr, [] { return scene_map::create(); });
        break;
    case Button::About:
        click();
        host::AboutUsPage::sharedAboutUsPage()->show();
        break;
    case Button::Switch:
        turnHand(s, button);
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
    // The position is the button's centre, worked out from the corner. A button of 100 by 120 with
    // its bottom-right corner at (980, 20) has its left edge at 880 and its centre at (930, 80).
    button->setPosition(left + size.width / 2, corner.y + size.height / 2);
    // The handler belongs to the button, so it captures a plain pointer; a Ptr there would make
    // the button hold itself.
    ButtonLayer* raw = button.get();
    button->tapHandler = [s, b, raw](Layer*) { onTap(s, b, raw); };
    root->addChild(button, z, tag);
    button->setTouchPriority(1);
    root->addToTouchResponders(button.get());
}

// The height layoutButtons allows for a button when it stacks them, whatever the height of the
// picture itself.
float row() { return G::iOSValue(120.f, 120.f, 140.f); }

void layoutButtons(const StatePtr& s, Layer* root) {
    const ShowFolder& f = s->folder;
    const Vec2 o = origin();
    const engine::Size c = canvas();
    const float left = o.x + kMargin;
    const float right = o.x + c.width - kMargin;
    const float aboveCorner = o.y + kMargin + row();
    // Save in the bottom-left corner; home above it, rate above the corner button on the right
    // (with the about button, the two trade places).
    const bool about = f.corner == Corner::About;
    addButton(s, root, Button::Home, "menu/home.png", 0, {about ? right : left, aboveCorner}, about);
    addButton(s, root, Button::Rate, "menu/rateus.png", 0, {about ? left : right, aboveCorner}, !about);
    addButton(s, root, Button::Save, "menu/save.png", 0, {left, o.y + kMargin}, false);
    const std::string folder = std::to_string(f.folder);
    const float step = kGap + row();
    // Spa above makeup at mid height; a switch button below them at the same step lifts the
    // column by half a step, so the three stand about mid height and clear of rate below.
    const float spaY = o.y + c.height / 2 + kGap / 2 + (f.switchButton ? step / 2 : 0);
    // With a row of 120 the step is 140. Two buttons then start at 10 above mid height and 130
    // below it, filling 130 either way. With the switch button the three start at 80 above, 60
    // below and 200 below, filling 200 either way.
    addButton(s, root, Button::Spa, folder + "/10.png", 1, {right, spaY}, true);
    addButton(s, root, Button::Makeup, folder + "/11.png", 1, {right, spaY - step}, true);
    if (f.switchButton)
        addButton(s, root, Button::Switch, folder + "/14a.png", kSwitchInterval, {right, spaY - 2 * step}, true);
    // Where the makeup bench's next button stood, so the button that led here leads on.
    const BenchButtonSpec& next = f.nextButton();
    addButton(s, root, Button::Map, "menu/2.png", 1, {next.x, next.y}, false);
    if (about)
        addButton(s, root, Button::About, "menu/Moregames.png", 0, {right, o.y + kMargin}, true, kCornerZ,
                  kCornerTag);
}

void addMoreGames(const ShowFolder& f, Layer* root) {
    auto moreGames = MoreGamesUI::createButton(G::moreGamesData, f.moreGamesHidesBanner);
    // Anchored at its bottom-left corner, unlike the buttons of addButton, so only the width is
    // taken off to keep the right margin. It shares place, z and tag with the about button, and
    // the row's corner value selects at most one of them.
    moreGames->setAnchorPoint({0, 0});
    moreGames->setPosition(origin().x + canvas().width - kMargin - moreGames->getContentSize().width,
                           origin().y + kMargin);
    root->addChild(moreGames, kCornerZ, kCornerTag);
    root->addToTouchResponders(moreGames.get());
}

void takeOver(const StatePtr& s) {
    const ShowFolder& f = s->folder;
    if (f.onlyFromMakeup && !hand_over::cameFromMakeup()) return;
    Layer* model = hand_over::takeOver(s->background.get(), f.modelZ);
    if (!model) return;
    s->model = model;
    // The shift is added in both cases. Without atCentre the model keeps the place it had in the
    // makeup scene, so one at (400, 300) with a shift of (0, -50) ends at (400, 250).
    const Vec2 base = f.atCentre ? canvasCentre() + f.atCentre->pick() : model->getPosition();
    model->setPosition(base + f.shift.pick());
}

void settle(const StatePtr& s) {
    Layer* model = s->model.get();
    const std::optional<ShowFolder::Settle>& settle = s->folder.settle;
    // Does nothing when the take-over brought no model. The position jumps at once and only the
    // scale eases, so the model is at rest about one second after enter.
    if (!model || !settle) return;
    model->setPosition(canvasCentre() + settle->at.pick());
    model->runAction(engine::ScaleTo::create(kSettleSeconds, settle->scale.pick()));
}

void enter(const StatePtr& s, Layer* root) {
    const ShowFolder& f = s->folder;
    auto& audio = engine::Audio::instance();
    // Stopping comes before the voice, which would otherwise be cut off as it starts.
    if (f.stopEffectsAtEnter) audio.stopAllEffects();
    if (f.enterVoice) audio.playEffect(f.enterVoice);
    // Scheduled with no delay, well ahead of settle's half second, because settle needs the model
    // and its position replaces the one set here.
    if (f.takeOver == TakeOver::AfterEnter) root->scheduleOnce([s] { takeOver(s); }, 0);
    if (f.settle) root->scheduleOnce([s] { settle(s); }, kSettleDelay);
    root->scheduleOnce([] { host::AdsPopupManager::sharedManager()->showBannerAd(); }, kBannerDelay);
    root->scheduleOnce([] { host::AdsPopupManager::sharedManager()->showInterstitial(); }, f.interstitialDelay);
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
    case Button::Switch: return "switch";
    }
    return "";
}

engine::Ptr<engine::Scene> create(const ShowFolder& folder) {
    // Both entries are called without a test, nextButton while the buttons are laid out and
    // makeupScene after a tap on makeup, so a missing one stops the build here.
    requireRowEntry(folder.makeupScene != nullptr, folder.sceneName, "makeup scene (where makeup leads)");
    requireRowEntry(folder.nextButton != nullptr, folder.sceneName, "map button's place (nextButton)");
    auto s = std::make_shared<State>();
    // The row is copied, as tap handlers and scheduled calls read it after create has returned.
    s->folder = folder;
    auto root = Layer::create();
    layoutButtons(s, root.get());

    auto background = Layer::create();
    background->setName("background");
    background->layout({backgroundRecord(folder.backgroundPicture, kBackgroundPictureTag)});
    s->background = background.get();
    auto sparkles = Layer::create();
    sparkles->addChild(sparkleEmitter(topSparklePlace()));
    background->addChild(sparkles, kSparkleZ);

    auto host = MenuLayer::create();
    host->needHideBannerAdOnPopup = true;
    root->addChild(host, 100, kPopupHostTag);
    s->popupHost = host.get();

    root->addChild(background, -1000);
    background->touchThroughTransparent = true;
    root->addToTouchResponders(background.get());
    if (folder.corner == Corner::MoreGames) addMoreGames(folder, root.get());
    // Needs s->background, which is set above. When toShow builds this scene the makeup scene is
    // still up, so InCreate pulls the model out of it before the fade, while AfterEnter leaves it
    // there until this scene is entered.
    if (folder.takeOver == TakeOver::InCreate) takeOver(s);
    return sceneWithRoot(root, folder.sceneName, [s](Layer* r) { enter(s, r); });
}

}  // namespace game::show_scene
