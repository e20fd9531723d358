#pragma once
// Headless game harness: starts the shared globals for a device class, orientation and
// platform, runs scenes on the virtual clock, sends touches by world point and captures
// what the game logged. It leaves every game-wide setting as a fresh run has it (hand-over
// slots, feed, bench routes, default click sound, eyes-follow hook, pictures, search and
// writable paths), so a fixture needs no teardown of its own.
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/base/Globals.h"

namespace test {

struct DeviceSetup {
    G::DeviceClass device = G::DeviceClass::TallPhone;
    bool landscape = false;
    G::Target target = G::Target::DesktopPlayer;
    // Overrides the device's frame (Android and odd iPhones).
    engine::Size frame{0, 0};
    engine::Size design{0, 0};
};

// The frame in pixels and the design size of a device class in portrait.
engine::Size frameSizeOf(G::DeviceClass device);
engine::Size designSizeOf(G::DeviceClass device);

class Harness {
public:
    explicit Harness(DeviceSetup setup = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Runs the scene now (replacing any running one) and lets one zero step pass.
    void run(const engine::Ptr<engine::Scene>& scene);
    void step(float dt) { engine::Director::instance().step(dt); }
    // Lets `seconds` pass in frames of `frame` seconds.
    void advance(float seconds, float frame = 1.0f / 60);

    // One touch event of finger `id`; the platform's answer.
    bool touch(engine::TouchEventType type, engine::Vec2 p, int id = 0);
    bool down(engine::Vec2 p, int id = 0) { return touch(engine::TouchEventType::Began, p, id); }
    void move(engine::Vec2 p, int id = 0) { touch(engine::TouchEventType::Moved, p, id); }
    void up(engine::Vec2 p, int id = 0) { touch(engine::TouchEventType::Ended, p, id); }
    void tap(engine::Vec2 p);
    // A move every frame along the line for `seconds`, then up at the end point.
    void drag(engine::Vec2 from, engine::Vec2 to, float seconds);

    // Every sound the game asked for since the harness started.
    engine::RecordingAudio& audio() const { return *audio_; }
    // The files of the effects played, in order.
    std::vector<std::string> effectsPlayed() const;

    struct HostCall {
        std::string call;
        std::vector<std::string> args;
    };
    // What the host was asked (adverts, links, messages, photo album, HTTP), in order.
    const std::vector<HostCall>& hostCalls() const { return hostCalls_; }
    bool hostCalled(const std::string& call) const;

    const std::vector<std::string>& logs() const { return logs_; }
    bool logged(const std::string& text) const;
    void clearLogs() { logs_.clear(); }

private:
    std::vector<std::string> logs_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    int sink_ = 0;
    int hostRecorder_ = 0;
    std::vector<HostCall> hostCalls_;
    engine::RecordingAudio* audio_ = nullptr;
};

}  // namespace test
