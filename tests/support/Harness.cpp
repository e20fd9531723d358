/*
 * Puts the game's process-wide singletons into a known state for one test and undoes that
 * afterwards. The constructor clears leftovers, hooks recorders into the log, the host calls and
 * the audio, then gives the director and G the same sizes. The destructor drops the scenes first,
 * then the settings and hooks. In between, touches and time go through the one director, so a
 * gesture is a series of events with frames stepped between them. All of this state is shared, so
 * two harnesses must not overlap.
 */
#include "tests/support/Harness.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "game/benches/BenchRoutes.h"
#include "game/framework/ButtonLayer.h"
#include "game/loadings/TAVRIK/scene_loading.h"
#include "game/shell/HandOver.h"
#include "game/shell/MoreGamesData.h"
#include "game/startup/PatientFolders.h"
#include "game/tools/config_common.h"
#include "host/AdsPopupManager.h"
#include "host/HostRecorder.h"
#include "host/MessageBox.h"
#include "host/RecordingAdsPopupManager.h"
#include "host/Utils.h"

namespace test {

engine::Size frameSizeOf(G::DeviceClass device) {
    switch (device) {
        case G::DeviceClass::SmallPhone: return {640, 960};
        case G::DeviceClass::TallPhone: return {640, 1136};
        case G::DeviceClass::Tablet: return {1536, 2048};
    }
    return {640, 960};
}

// Only the tablet differs from its frame: 768 by 1024 units on 1536 by 2048 pixels, two pixels to
// a unit.
engine::Size designSizeOf(G::DeviceClass device) {
    switch (device) {
        case G::DeviceClass::SmallPhone: return {640, 960};
        case G::DeviceClass::TallPhone: return {640, 1136};
        case G::DeviceClass::Tablet: return {768, 1024};
    }
    return {640, 960};
}

namespace {

// What a scene or a test may have left in the game's shared state, back as a fresh run has it.
void resetGameState() {
    // Runs at both ends of a harness: at the start against leftovers from code that ran before it,
    // at the end so that these globals keep nothing of the test alive.
    G::makeup2showLayer.reset();
    G::spa2makeupLayer.reset();
    G::showId = 0;
    G::moreGamesData.reset();
    game::ButtonLayer::setClassDefaultTouchSound(std::nullopt);
    game::BenchRoutes::makeupScene = nullptr;
    game::BenchRoutes::makeupLists = nullptr;
    game::BenchRoutes::mapScene = nullptr;
    // The game's one loading scene, as start-up wires it.
    game::BenchRoutes::loadingScene = [](auto images, auto sounds, auto musics, auto next) {
        return game::scene_loadingTAVRIK::create(std::move(images), std::move(sounds), std::move(musics), std::move(next));
    };
    game::updateEyesPosition = nullptr;
    game::Layer::setGlobalTouchIntercepted(false);
}

}  // namespace

Harness::Harness(DeviceSetup setup) {
    auto& director = engine::Director::instance();
    director.reset();
    resetGameState();
    // Read before the test body can change them, since the destructor puts back exactly these
    // values.
    searchPaths_ = engine::FileUtils::instance().getSearchPaths();
    writablePath_ = engine::FileUtils::instance().writablePathSetting();
    engine::log::setConsoleEnabled(false);
    // This sink and the host recorder below capture `this`, so their ids are kept and the
    // destructor must remove both before the vectors they fill are gone.
    sink_ = engine::log::addSink([this](const std::string& line) { logs_.push_back(line); });
    G::resetForTests();
    host::MessageBox::instance().clear();
    host::AdsPopupManager::install(std::make_shared<host::RecordingAdsPopupManager>());
    hostRecorder_ = host::addHostRecorder([this](const std::string& call, const std::vector<std::string>& args) {
        hostCalls_.push_back({call, args});
    });
    auto audio = std::make_unique<engine::RecordingAudio>();
    // Taken before the move, because engine::Audio owns the recorder from the next line on;
    // audio() relies on that instance staying installed.
    audio_ = audio.get();
    engine::Audio::setInstance(std::move(audio));

    // A width above zero marks a size as given, and its height is then used as it is.
    engine::Size frame = setup.frame.width > 0 ? setup.frame : frameSizeOf(setup.device);
    engine::Size design = setup.design.width > 0 ? setup.design : designSizeOf(setup.device);
    // Both sizes turn together, so a TallPhone in landscape is 1136 by 640. A given frame is used
    // as it stands and stops the swap.
    if (setup.landscape && setup.frame.width <= 0) {
        std::swap(frame.width, frame.height);
        std::swap(design.width, design.height);
    }
    director.setFrameSize(frame);
    director.setDesignResolutionSize(design.width, design.height);
    G::initialize({setup.target, frame});
    G::setDesignResolutionSize(design.width, design.height);
    // The patient folders' preload lists, as start-up registers them, so that a test may build
    // the lists without running the whole start-up.
    game::patient_folders::registerPreloadLists();
}

Harness::~Harness() {
    engine::Director::instance().reset();
    // The scenes are gone, so the slots' models and the pictures go with them now.
    resetGameState();
    engine::TextureCache::instance().removeAllTextures();
    engine::FileUtils::instance().setSearchPaths(searchPaths_);
    engine::FileUtils::instance().setWritablePath(writablePath_);
    engine::RenderTexture::setWritableFolder({});
    host::Utils::setAlbumFolder("");
    host::MessageBox::instance().clear();
    host::removeHostRecorder(hostRecorder_);
    engine::log::removeSink(sink_);
    engine::log::setConsoleEnabled(true);
    G::resetForTests();
}

void Harness::run(const engine::Ptr<engine::Scene>& scene) {
    auto& director = engine::Director::instance();
    if (director.getDrawnScene()) director.replaceScene(scene);
    else director.runWithScene(scene);
    director.step(0);
}

void Harness::advance(float seconds, float frame) {
    // Rounds to the nearest whole frame, so that a quotient of 2.9999 still gives 3 steps. Less
    // than half a frame gives none: 0.005 s at 1/60 is 0.3 of a frame, and no time passes.
    int frames = static_cast<int>(seconds / frame + 0.5f);
    for (int i = 0; i < frames; ++i) step(frame);
}

bool Harness::touch(engine::TouchEventType type, engine::Vec2 p, int id) {
    return engine::Director::instance().touchInput().handle(id, type, p);
}

void Harness::tap(engine::Vec2 p) {
    down(p);
    // Three frames at 1/60, so per-frame code sees the finger held.
    advance(0.05f);
    up(p);
}

void Harness::drag(engine::Vec2 from, engine::Vec2 to, float seconds) {
    down(from);
    // At least one move is sent, even for zero seconds. Half a second gives 30 moves, the first
    // 1/30 of the way along and the last at t = 1, on the end point.
    int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5f));
    for (int i = 1; i <= frames; ++i) {
        step(1.0f / 60);
        float t = static_cast<float>(i) / static_cast<float>(frames);
        move(from + (to - from) * t);
    }
    up(to);
}

std::vector<std::string> Harness::effectsPlayed() const {
    std::vector<std::string> out;
    // Music and operations other than Play are left out; an effect played twice is listed twice.
    for (const auto& e : audio_->events())
        if (e.kind == engine::AudioEvent::Kind::Effect && e.op == engine::AudioEvent::Op::Play) out.push_back(e.file);
    return out;
}

bool Harness::hostCalled(const std::string& call) const {
    // The name must match whole; the arguments are not looked at.
    return std::any_of(hostCalls_.begin(), hostCalls_.end(), [&](const HostCall& c) { return c.call == call; });
}

bool Harness::logged(const std::string& text) const {
    // Any part of a line will do, among the lines kept since the last clearLogs().
    return std::any_of(logs_.begin(), logs_.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace test
