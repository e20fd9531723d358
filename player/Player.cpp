#include "player/Player.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SdlAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/platform/Accelerometer.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Canvas.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/FrameCompositor.h"
#include "engine/render/Renderer.h"
#include "game/base/Globals.h"
#include "host/AdsPopupManager.h"
#include "host/HostRecorder.h"
#include "host/UrlOpener.h"
#include "host/Utils.h"
#include "player/ScriptRunner.h"
#include "player/TracedAudio.h"
#include "player/Trace.h"
#include "player/Window.h"

namespace player {

using engine::Director;
using engine::TouchEventType;

namespace {
constexpr float kFrameSeconds = 1.0f / 60;
}

Player::Player(Options options, StartGame startGame)
    : options_(std::move(options)), startGame_(std::move(startGame)) {}

Player::~Player() = default;

bool Player::prepare(int& exitCode) {
    // A bad script stops the run before anything happens.
    Script script;
    if (!options_.scriptFile.empty()) {
        try {
            script = loadScript(options_.scriptFile);
        } catch (const ScriptParseError& e) {
            std::fprintf(stderr, "player: %s\n", e.what());
            // Noted rather than returned at once: the trace is opened below before the run gives
            // up, so the error can be written there too.
            error_ = e.what();
            exitCode = kRunError;
        }
    }
    if (!options_.traceFile.empty()) {
        trace_ = std::make_unique<Trace>(options_.traceFile);
        if (!trace_->ok()) {
            std::fprintf(stderr, "player: cannot write the trace '%s'\n", options_.traceFile.c_str());
            trace_.reset();
            exitCode = kRunError;
            return false;
        }
    }
    if (!error_.empty()) {
        if (trace_) {
            trace_->log(error_);
            trace_->end(0, true, error_);
        }
        return false;
    }
    if (!options_.scriptFile.empty()) {
        ScriptActions a;
        a.touch = [this](TouchEventType t, engine::Vec2 p) { touch(t, p); };
        a.shake = [this] { shake(); };
        a.ad = [](const std::string& event) { host::AdsPopupManager::sharedManager()->emitEvent(event); };
        a.background = [this] { background(); };
        a.foreground = [this] { foreground(); };
        a.answer = [] {
            if (!host::Utils::answerMessageBox()) throw std::runtime_error("'answer' but no message box is up");
        };
        a.screenshot = [this](const std::string& file) { screenshot(file); };
        runner_ = std::make_unique<ScriptRunner>(std::move(script), std::move(a));
    }
    if (!options_.headless) {
        std::string why;
        window_ = Window::open(options_.device, why);
        if (!window_) {
            std::fprintf(stderr,
                         "player: %s: run with --headless (and --script FILE or --frames N) or under Xvfb "
                         "(xvfb-run ./player ...)\n",
                         why.c_str());
            // setUpEngine() has not run, so tearDown() will not either; the trace is closed off
            // here with 0 frames.
            if (trace_) {
                trace_->log(why);
                trace_->end(0, true, why);
            }
            exitCode = kNoDisplay;
            return false;
        }
    }
    return true;
}

void Player::setUpEngine() {
    if (trace_) {
        Trace* t = trace_.get();
        logSink_ = engine::log::addSink([t](const std::string& line) { t->log(line); });
        hostRecorder_ = host::addHostRecorder(
            [t](const std::string& call, const std::vector<std::string>& args) { t->host(call, args); });
        engine::KeyValueStore::instance().setWriteObserver(
            [t](const std::string& key, const std::string& value, bool written) { t->store(key, value, written); });
        t->attachSceneHook();
        // Scenes carry their module's name; every change the director is asked for is traced.
        Director::instance().setSceneListener(
            [](std::string_view op, engine::Scene* scene) { Trace::sceneChanged(op, scene->getName()); });
    }

    auto& fu = engine::FileUtils::instance();
    fu.setResourceRoot(options_.assetsDir);
    useStandIns();
    fu.setWritablePath(options_.writableDir);
    engine::RenderTexture::setWritableFolder([] { return engine::FileUtils::instance().getWritablePath(); });
    // Read by the shared globals as they start: set before the game is.
    host::Utils::setMoreGamesURL(options_.feedURL);
    // Pictures are found on the search paths, like every other resource; one that cannot be
    // used is taken from the next path that has it (a real pack's broken file, its stand-in).
    engine::TextureCache::instance().setCandidates(
        [](const std::string& path) { return engine::FileUtils::instance().allPathsForFilename(path); });
    engine::TextureCache::instance().setPlaceholderCanvasSize(options_.device.design);

    setUpAudio();

    auto& d = Director::instance();
    d.setFrameSize(options_.device.frame);
    d.setDesignResolutionSize(options_.device.design.width, options_.device.design.height);
    frame_ = std::make_unique<engine::Canvas>(static_cast<int>(options_.device.design.width),
                                              static_cast<int>(options_.device.design.height));

    // A person at the window gets real links; headless runs only record them.
    host::UrlOpener::setMode(window_ ? host::UrlOpenMode::Open : host::UrlOpenMode::Record);
    // The window draws in real time: large redraws are shared out in bands.
    if (window_)
        engine::Renderer::setThreadCount(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)));
}

void Player::useStandIns() {
    std::string dir = options_.standinsDir;
    if (dir.empty()) {
        // The build makes the pack beside the player.
        char* base = SDL_GetBasePath();
        // SDL's base path ends with a separator, so the name is simply added; if SDL gives null,
        // the name alone is looked up from the working directory.
        dir = std::string(base ? base : "") + "standins";
        SDL_free(base);
    }
    std::error_code ec;
    // The error_code form reports trouble as false instead of throwing, so a folder that cannot be
    // examined counts as no pack.
    if (!std::filesystem::is_directory(dir, ec)) {
        engine::log::write("no stand-in pack in " + dir + ": files missing from the assets show as labelled boxes");
        return;
    }
    engine::FileUtils::instance().setFallbackFolder(dir);
    engine::log::write("stand-ins for files missing from the assets: " + dir);
}

// Depends on window_ and trace_, so it has to run after prepare(). With a window, the sound device
// is wrapped only when there is a trace to tell.
void Player::setUpAudio() {
    Trace* t = trace_.get();
    if (!window_) {
        // Headless: nothing is heard; the recorder tells the trace what would have been.
        auto recorder = std::make_unique<engine::RecordingAudio>();
        // The listener goes on before the move below, which hands the recorder to Audio and leaves
        // this pointer empty. Its id is kept for tearDown().
        if (t) audioListener_ = recorder->addListener([t](const engine::AudioEvent& e) { traceAudioEvent(*t, e); });
        engine::Audio::setInstance(std::move(recorder));
        return;
    }
    std::unique_ptr<engine::Audio> device = engine::SdlAudio::create();
    if (t)
        device = std::make_unique<TracedAudio>(std::move(device),
                                               [t](const engine::AudioEvent& e) { traceAudioEvent(*t, e); });
    engine::Audio::setInstance(std::move(device));
}

void Player::tearDown() {
    if (trace_) {
        trace_->end(frames_, failed_, error_);
        // The end line and the flush to disk can fail too (a full disk).
        if (!trace_->close()) fail(trace_->error());
        engine::log::removeSink(logSink_);
        host::removeHostRecorder(hostRecorder_);
        engine::KeyValueStore::instance().setWriteObserver(nullptr);
        if (auto* recorder = engine::RecordingAudio::current()) recorder->removeListener(audioListener_);
        Director::instance().setSceneListener(nullptr);
        trace_->detachSceneHook();
    }
    // End the scene so its nodes are released before the process exits, then close the
    // sound device while SDL is still up.
    Director::instance().reset();
    engine::Audio::setInstance(nullptr);
    engine::FileUtils::instance().setFallbackFolder("");
    window_.reset();
    // Lets SDL release what its drivers hold (the desktop bus connection among them).
    SDL_Quit();
}

// Without --frames there is no limit. The loop asks before each step, so a limit of 3 runs 3
// frames unless something else ends it first.
bool Player::frameLimitReached() const { return options_.frames && frames_ >= *options_.frames; }

void Player::loop() {
    WindowInput input;
    input.touch = [this](TouchEventType t, engine::Vec2 p) { touch(t, p); };
    input.shake = [this] { shake(); };
    input.background = [this] { background(); };
    input.foreground = [this] { foreground(); };

    // A trace that can no longer be written ends the run: what it promised is lost.
    auto traceBroken = [this] { return trace_ && !trace_->ok(); };
    auto& d = Director::instance();
    while (!frameLimitReached() && !traceBroken()) {
        if (window_ && !window_->pollEvents(input)) break;
        if (runner_ && !runner_->beforeFrame()) break;
        d.step(kFrameSeconds);
        ++frames_;
        if (window_) {
            window_->present(*frame_, renderFrame());
            window_->waitForNextFrame();
        }
    }
    if (runner_ && runner_->failed()) fail(runner_->error());
    if (traceBroken()) fail(trace_->error());
}

void Player::fail(const std::string& why) {
    // The first reason is the one reported; what follows from it is not told again.
    if (failed_) return;
    failed_ = true;
    error_ = why;
    // Once on the console (the standard error), and in the trace; not through the log, which
    // would print it a second time on the standard output.
    if (trace_) trace_->log("player: " + error_);
    std::fprintf(stderr, "player: %s\n", error_.c_str());
}

int Player::run() {
    int exitCode = kOk;
    if (!prepare(exitCode)) return exitCode;
    setUpEngine();
    std::optional<std::string> startUpError;
    // Start-up can fail in two ways: by returning a message or by throwing. Both end up in
    // startUpError; with no startGame_ nothing runs, and the loop starts at once.
    if (auto thrown = engine::guardedError([&] {
            if (startGame_) startUpError = startGame_();
        }))
        startUpError = thrown;
    // A start-up that stopped has nothing to show: the run ends there, failed.
    if (startUpError)
        fail("start-up stopped on an error: " + *startUpError);
    else
        loop();
    tearDown();
    return failed_ ? kRunError : kOk;
}

// When there is a trace, delivery is left to it, as a callable that returns the handler's answer;
// delivering here as well would send the touch twice.
void Player::touch(TouchEventType type, engine::Vec2 p) {
    auto deliver = [&] { return Director::instance().touchInput().handle(0, type, p); };
    if (trace_)
        trace_->touch(engine::toString(type), p.x, p.y, deliver);
    else
        deliver();
}

// Starts from the director's total time, not the real clock, so a shake is timed by the stepped
// frames.
void Player::shake() { engine::Accelerometer::instance().shakeBurst(Director::instance().getTotalTime()); }

void Player::background() { engine::guarded([] { G::onApplicationDidEnterBackground(); }); }

void Player::foreground() { engine::guarded([] { G::onApplicationWillEnterForeground(); }); }

const engine::DamageRegion& Player::renderFrame() {
    // Frames are drawn at the design size, whatever the game has set it to since.
    engine::Size win = Director::instance().getWinSize();
    // Cut to whole pixels, and at least 1 each way. The canvas is replaced only when the size has
    // changed.
    int w = std::max(1, static_cast<int>(win.width)), h = std::max(1, static_cast<int>(win.height));
    if (frame_->width() != w || frame_->height() != h) frame_ = std::make_unique<engine::Canvas>(w, h);
    return compositor_.composeScene(*frame_);
}

// Draws the scene afresh, because a headless run has no drawn frame to save. A failed write
// throws, with the encoder's reason in the message.
void Player::screenshot(const std::string& file) {
    // The boxes drawn here count as shown: the window must get them now, or it would keep
    // the old pixels there until something changed them again.
    const engine::DamageRegion& changed = renderFrame();
    if (window_) window_->present(*frame_, changed);
    std::string why;
    if (!engine::image::encode(frame_->pixels(), frame_->width(), frame_->height(), frame_->stride(), file,
                               engine::ImageFormat::PNG, &why))
        throw std::runtime_error("cannot write the screenshot '" + file + "': " + why);
    engine::log::write("screenshot " + file);
}

}  // namespace player
