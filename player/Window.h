#pragma once
// The desktop window: shows the finished frame scaled to fit (aspect kept), turns the
// left mouse button into the single touch and a quick mouse shake or the S key into a
// shake, and paces the loop at 60 frames a second.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL_rect.h>

#include "engine/core/Touch.h"
#include "player/Device.h"
#include "player/Letterbox.h"
#include "player/ShakeDetector.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace engine {
class Canvas;
class DamageRegion;
}

namespace player {

struct WindowInput {
    // World points (design points, origin bottom-left), finger 0.
    std::function<void(engine::TouchEventType, engine::Vec2)> touch;
    std::function<void()> shake;
    std::function<void()> background;
    std::function<void()> foreground;
};

class Window {
public:
    // Whether a display can be reached: a video driver chosen through SDL_VIDEODRIVER, or
    // an X or Wayland display in the environment.
    static bool displayAvailable();
    // Opens the window; null with `error` set when there is no display or SDL fails.
    static std::unique_ptr<Window> open(const Device& device, std::string& error);
    ~Window();

    // Delivers pending input; false once the user has closed the window.
    bool pollEvents(const WindowInput& input);
    // Shows a finished frame, drawing and sending to the screen only the boxes that
    // `changed` since the frame given last time. An unchanged frame costs nothing, unless
    // the window system lost what the window showed.
    void present(const engine::Canvas& frame, const engine::DamageRegion& changed);
    // Sleeps until the next 1/60 s tick (catching up without sleeping when late).
    void waitForNextFrame();

    int width() const { return width_; }
    int height() const { return height_; }

private:
    Window() = default;
    void handle(const SDL_Event& e, const WindowInput& input);
    engine::Vec2 toWorld(float x, float y) const;
    engine::Vec2 fingerToWorld(float nx, float ny) const;
    void cancelTouch(const WindowInput& input);
    // Where the frame shows in the window, in window points (what the mouse reports).
    Letterbox inputLetterbox() const;

    SDL_Window* window_ = nullptr;
    // What the window's surface was last given: a new surface or layout is drawn whole.
    SDL_Surface* surface_ = nullptr;
    Letterbox shown_;
    int frameW_ = 0, frameH_ = 0;  // the frame's size, for mapping the mouse
    std::vector<SDL_Rect> rects_;
    bool formatWarned_ = false;
    Device device_;
    int width_ = 0, height_ = 0;  // window size in screen pixels
    // The one touch comes from the mouse or from the first finger on a touch screen.
    enum class Source { None, Mouse, Finger };
    Source source_ = Source::None;
    long long finger_ = 0;  // SDL finger id while source_ is Finger
    bool minimized_ = false;
    bool quit_ = false;
    ShakeDetector shake_;
    bool resend_ = false;  // the window system lost what the window showed
    std::chrono::steady_clock::time_point nextTick_{};
};

}  // namespace player
