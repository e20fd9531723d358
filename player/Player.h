#pragma once
// One run of the player: sets the engine up for the chosen device, starts the game and
// drives it frame by frame, in a window in real time or headless on the virtual clock,
// playing the script and writing the trace when asked.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Touch.h"
#include "engine/render/FrameCompositor.h"
#include "player/Options.h"


namespace player {

class Trace;
class Window;
class ScriptRunner;

class Player {
public:
    // Exit codes of run().
    static constexpr int kOk = 0;
    // The script failed, start-up stopped on an error, or a file could not be written.
    static constexpr int kRunError = 1;
    static constexpr int kNoDisplay = 3;

    // Builds and runs the first scene once the engine is ready; the message of the error that
    // stopped it, if one did.
    using StartGame = std::function<std::optional<std::string>()>;
    Player(Options options, StartGame startGame);
    ~Player();

    int run();

private:
    bool prepare(int& exitCode);
    void setUpEngine();
    void useStandIns();
    void setUpAudio();
    void tearDown();
    void loop();
    bool frameLimitReached() const;
    // Ends the run as failed, saying why on the console and in the log.
    void fail(const std::string& why);

    // What the script and the window act through.
    void touch(engine::TouchEventType type, engine::Vec2 p);
    void shake();
    void background();
    void foreground();
    void screenshot(const std::string& file);
    // Brings the frame up to date; the boxes drawn again.
    const engine::DamageRegion& renderFrame();

    Options options_;
    StartGame startGame_;
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<ScriptRunner> runner_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<engine::Canvas> frame_;
    // Draws only what changed since the frame before (screenshots included).
    engine::FrameCompositor compositor_;
    long long frames_ = 0;
    bool failed_ = false;
    std::string error_;
    int logSink_ = 0;
    int hostRecorder_ = 0;
    int audioListener_ = 0;
};

}  // namespace player
