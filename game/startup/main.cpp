/*
 * Brings the game up in two stages and then answers advert events for as long as it runs. The
 * first, initialize, fills the preload lists, bench tables, routes and scene registry; the second,
 * runMain, reads those lists and puts the home scene on screen. Two variables outlive both: the
 * configuration, which the launch hook reads when it fires, and the advert flag, through which
 * onAdvertEvent tells the foreground hook that an Android advert was up.
 */
#include "game/startup/main.h"

#include <atomic>

#include "engine/core/Director.h"
#include "engine/core/Error.h"
#include "engine/platform/FileUtils.h"
#include "game/benches/BenchRoutes.h"
#include "game/framework/Layer.h"
#include "game/shell/ConfigCSV.h"
#include "game/shell/DesktopAdsPopupManager.h"
#include "game/shell/MoreGamesData.h"
#include "game/shell/SceneLoading.h"
#include "game/shell/SceneRegistry.h"
#include "game/shell/config_preload.h"
#include "game/shell/scene_home.h"
#include "game/shell/scene_map.h"
#include "game/startup/PatientFolders.h"
#include "host/AdsPopupManager.h"
#include "host/Analytics.h"
#include "host/Utils.h"

namespace game {

namespace {

// Android only: an advert is up (between its show event and the next dismiss or foreground).
std::atomic<bool> interstitialAdsShown{false};
// Filled by runMain except on Android, where it stays null.
engine::Ptr<ConfigCSV> config;

// A missing key and a missing configuration both give an empty string, so callers cannot tell them
// apart.
std::string configValue(const char* key) {
    return config ? config->string(key).value_or("") : std::string();
}

const char* flag(bool b) { return b ? "true" : "false"; }

// Dereferences the canvas values without a check, so it has to follow setDesignResolutionSize, as
// it does in runMain.
void logGeometry() {
    const std::string dashes(30, '-');
    applog("%s", "");
    applog("%s", dashes.c_str());
    applog("frame size: %.2f, %.2f", G::frameSize.width, G::frameSize.height);
    applog("visible size: %.2f, %.2f", G::visibleSize.width, G::visibleSize.height);
    applog("canvas origin: %.2f, %.2f", G::canvasOrigin->x, G::canvasOrigin->y);
    applog("canvas size: %.2f, %.2f", G::canvasSize->width, G::canvasSize->height);
    applog("canvas scale factor: %.2f", *G::canvasScaleFactor);
    applog("%s", dashes.c_str());
    const char* name = G::iOSValue("iphone4", "iphone5", "ipad");
    if (G::isAndroid) applog("Android device, using %s size graphics", name);
    else applog("iOS device: %s", name);
    applog("is orientation landscape: %s", flag(G::isOrientationLandscape));
    applog("%s", "");
}

void installHooks() {
    G::onApplicationDidFinishLaunching = [] {
        // The key is looked up when the hook fires, not when it is installed.
        if (!G::isAndroid && !G::isDesktopPlayer) host::Analytics::startSession(configValue("flurry key"));
    };
    G::onApplicationWillEnterForeground = [] {
        G::isBackground = false;
        // On Android a return to the foreground may just be the end of an advert. The flag uses up
        // that one return, so one advert does not lead straight to another; the next return shows
        // an interstitial again.
        if (G::isAndroid && interstitialAdsShown) {
            interstitialAdsShown = false;
            return;
        }
        host::AdsPopupManager::sharedManager()->showInterstitial();
    };
    G::onApplicationDidEnterBackground = [] { G::isBackground = true; };
}

void registerAdvertHandler() {
    host::AdsPopupManager::sharedManager()->registerScriptCallback(
        [](const std::string& event, host::AdsPopupManager*) { onAdvertEvent(event); });
}

// The configured ids are passed on only off Android, since configValue has nothing to read there.
// The handler is registered before the preload, which waits two seconds on the home scene.
void setUpAdvertising(engine::Scene* home) {
    auto* ads = host::AdsPopupManager::sharedManager();
    if (!G::isAndroid) {
        ads->configNormalAds(configValue("banner ad"), configValue("interstitial ad"));
        ads->configCrossPromote(configValue("interstitial cp"));
    }
    registerAdvertHandler();
    ads->setBannerAdPosition(0);
    home->scheduleOnce([] { host::AdsPopupManager::sharedManager()->preloadAllAds(); }, 2.0f);
}

bool isShowEvent(const std::string& e) {
    return e == "interstitialDidShow" || e == "newsblastDidShow" || e == "willPresentModalViewForBanner";
}
bool isDismissEvent(const std::string& e) {
    return e == "interstitialDidDismiss" || e == "newsblastDidClickOK" || e == "newsblastDidClickCancel" ||
           e == "didDismissModalViewForBanner";
}

void runMain() {
    // Memory is reclaimed the moment the last handle goes, so there is no collector to tune.
    const engine::Size design = designSizeFor(G::deviceClass(), G::isOrientationLandscape, G::isAndroid);
    G::setDesignResolutionSize(design.width, design.height);
    logGeometry();

    auto& files = engine::FileUtils::instance();
    if (host::Utils::isFileExist("assets.pak") && !G::isAndroid) files.addSearchPath("iPhone");
    else files.addSearchPath(G::isAndroid ? "assets/assets/iPhone" : "assets/iPhone");

    if (!G::isAndroid) {
        config = ConfigCSV::create("app.csv");
        G::AppStoreID = configValue("appstore id");
    }

    // Loaded before the home scene is created; the folders' own lists are not loaded here.
    for (const char* key : {"global", "home"}) {
        const PreloadEntry& e = config_preload::entry(key);
        G::loadResources(&e.images, &e.sounds, &e.musics);
    }
    G::soundMute(false);
    installHooks();
    host::Utils::sharedUtils();

    auto home = scene_home::create();
    scene_loading = LoadingSceneModule{[](auto images, auto sounds, auto musics, auto next) {
        return scene_loadingTAVRIK::create(std::move(images), std::move(sounds), std::move(musics), std::move(next));
    }};
    engine::Director::instance().runWithScene(home);

    if (G::isDesktopPlayer) {
        host::AdsPopupManager::install(std::make_shared<DesktopAdsPopupManager>());
        // The stand-in shows no adverts of its own, but a script's advert events must still
        // pause the game and mend the interrupted touch as the real service's would.
        registerAdvertHandler();
    } else {
        setUpAdvertising(home.get());
    }
}

// The benches' done and map buttons lead to the map and the makeup stages.
void wireBenchRoutes() {
    BenchRoutes::loadingScene = [](auto images, auto sounds, auto musics, auto next) {
        return scene_loadingTAVRIK::create(std::move(images), std::move(sounds), std::move(musics), std::move(next));
    };
    BenchRoutes::mapScene = [] { return scene_map::create(); };
    // A folder without a registered makeup list gets three empty lists instead of an error.
    BenchRoutes::makeupLists = [](int folder) {
        const PreloadEntry* e = config_preload::find("makeup" + std::to_string(folder));
        return e ? BenchRoutes::PreloadLists{e->images, e->sounds, e->musics} : BenchRoutes::PreloadLists{};
    };
    BenchRoutes::makeupScene = [](int folder) { return scene_map::sceneOrMap("scene_makeup" + std::to_string(folder)); };
}

}  // namespace

// Android takes the tall size whatever the device class, so an Android tablet in landscape gets
// 1136 x 640, while a tablet elsewhere gets 1024 x 768.
engine::Size designSizeFor(G::DeviceClass device, bool landscape, bool android) {
    engine::Size s{640, 960};
    if (android || device == G::DeviceClass::TallPhone) s = {640, 1136};
    else if (device == G::DeviceClass::Tablet) s = {768, 1024};
    return landscape ? engine::Size{s.height, s.width} : s;
}

// G::initialize comes first because the bench tables depend on the device class. The routes may be
// wired before the scenes are registered, as their lambdas look nothing up until called.
void initialize(const G::PlatformInfo& platform) {
    G::initialize(platform);
    patient_folders::registerPreloadLists();
    config_preload::initialize();
    patient_folders::initializeBenches();
    wireBenchRoutes();
    patient_folders::registerScenes();
    G::initMoreGamesData();
}

std::optional<std::string> main() { return engine::guardedError(runMain); }

void resetStartupForTests() {
    interstitialAdsShown = false;
    config.reset();
}

// Show events set the flag on Android and pause the game elsewhere; dismiss events undo that and
// then deal with touch. Other events are only logged.
void onAdvertEvent(const std::string& event) {
    applog("++++++ AdsPopupManager event: %s ++++++", event.c_str());
    if (isShowEvent(event)) {
        if (G::isAndroid) interstitialAdsShown = true;
        else host::Utils::pauseGame();
        return;
    }
    if (!isDismissEvent(event)) return;
    if (G::isAndroid) {
        interstitialAdsShown = false;
    } else {
        host::Utils::resumeGame();
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        // The root counts only when it is the scene's sole child and a Layer; otherwise the code
        // falls through to the global flag.
        auto* root = scene && scene->getChildren().size() == 1 ? dynamic_cast<Layer*>(scene->getChildren().front().get())
                                                               : nullptr;
        if (root && root->hasTouchBegun()) {
            applog("++++++ touchEnded sent after interstitial ads / news blast dismissed ++++++");
            const engine::Size canvas = G::canvasSize.value_or(engine::Size{});
            // The advert cut the touch off, so its end is supplied here at the canvas centre,
            // (320, 480) on a 640 x 960 canvas. The handler is copied first, so it may replace
            // root->onTouch while it runs.
            if (auto handler = root->onTouch) handler(engine::TouchEventType::Ended, {canvas.width / 2, canvas.height / 2});
            return;
        }
    }
    applog("++++++ global touch intercepted flag set after interstitial ads / news blast dismissed ++++++");
    // Reached after every Android dismissal, and elsewhere when no touch was under way.
    Layer::setGlobalTouchIntercepted(true);
}

}  // namespace game
