#include "player/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Canvas.h"

namespace player {

using engine::TouchEventType;

namespace {
constexpr double kFrameSeconds = 1.0 / 60;
}

bool Window::displayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::unique_ptr<Window> Window::open(const Device& device, std::string& error) {
    if (!displayAvailable()) {
        error = "no display found";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display found (") + SDL_GetError() + ")";
        return nullptr;
    }
    // When no real display answers, SDL falls back to drivers that show nothing; take those
    // only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display found";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->device_ = device;

    // The design size, shrunk to fit the screen's usable area with its aspect kept.
    int dw = static_cast<int>(device.design.width), dh = static_cast<int>(device.design.height);
    double scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Leave room for the title bar and borders.
        double fit = std::min((usable.w - 16) / double(dw), (usable.h - 48) / double(dh));
        if (fit < 1) scale = std::max(fit, 0.1);
    }
    w->width_ = std::max(1, static_cast<int>(std::lround(dw * scale)));
    w->height_ = std::max(1, static_cast<int>(std::lround(dh * scale)));

    std::string title = "Parlour - " + std::string(device.name()) + (device.landscape ? " landscape" : "");
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w->width_,
                                  w->height_, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // The frame loop paces itself; vsync would tie the game's speed to the monitor's rate.
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Letterboxes on resize and hands mouse positions back in design points.
    SDL_RenderSetLogicalSize(w->renderer_, dw, dh);
    engine::log::write("window " + std::to_string(w->width_) + " x " + std::to_string(w->height_) + " showing " +
                       std::to_string(dw) + " x " + std::to_string(dh) + " points");
    return w;
}

Window::~Window() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

engine::Vec2 Window::toWorld(float x, float y) const {
    // With a logical size set, SDL reports mouse positions in design points, y down.
    return {x, device_.design.height - y};
}

engine::Vec2 Window::fingerToWorld(float nx, float ny) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(renderer_, static_cast<int>(nx * w), static_cast<int>(ny * h), &lx, &ly);
    return toWorld(lx, ly);
}

void Window::cancelTouch(const WindowInput& input) {
    if (source_ == Source::None) return;
    source_ = Source::None;
    SDL_CaptureMouse(SDL_FALSE);
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    if (input.touch) input.touch(TouchEventType::Cancelled, toWorld(float(x), float(y)));
}

void Window::handle(const SDL_Event& e, const WindowInput& input) {
    auto touch = [&](TouchEventType type, engine::Vec2 p) {
        if (input.touch) input.touch(type, p);
    };
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_MOUSEBUTTONDOWN:
            // A touch screen's echo of a finger arrives as the finger itself, below.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (source_ != Source::None) break;
            source_ = Source::Mouse;
            shake_.reset();
            SDL_CaptureMouse(SDL_TRUE);  // keep the "up" when the button is let go outside
            touch(TouchEventType::Began, toWorld(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (source_ == Source::Mouse) {
                touch(TouchEventType::Moved, toWorld(float(e.motion.x), float(e.motion.y)));
            } else if (source_ == Source::None &&
                       shake_.motion(SDL_GetTicks64() / 1000.0, float(e.motion.x), float(e.motion.y))) {
                if (input.shake) input.shake();
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (source_ != Source::Mouse) break;
            source_ = Source::None;
            SDL_CaptureMouse(SDL_FALSE);
            touch(TouchEventType::Ended, toWorld(float(e.button.x), float(e.button.y)));
            break;
        case SDL_FINGERDOWN:
            if (source_ != Source::None) break;  // one finger only
            source_ = Source::Finger;
            finger_ = e.tfinger.fingerId;
            touch(TouchEventType::Began, fingerToWorld(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (source_ == Source::Finger && e.tfinger.fingerId == finger_)
                touch(TouchEventType::Moved, fingerToWorld(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (source_ == Source::Finger && e.tfinger.fingerId == finger_) {
                source_ = Source::None;
                touch(TouchEventType::Ended, fingerToWorld(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_s && !e.key.repeat && input.shake) input.shake();
            if (e.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
                minimized_ = true;
                cancelTouch(input);
                if (input.background) input.background();
            } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                       minimized_) {
                minimized_ = false;
                if (input.foreground) input.foreground();
            }
            break;
        default: break;
    }
}

bool Window::pollEvents(const WindowInput& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, input);
    return !quit_;
}

void Window::present(const engine::Canvas& frame) {
    if (!texture_ || textureW_ != frame.width() || textureH_ != frame.height()) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame.width(),
                                     frame.height());
        textureW_ = frame.width();
        textureH_ = frame.height();
        if (!texture_) {
            engine::log::write(std::string("cannot make the window's frame texture: ") + SDL_GetError());
            return;
        }
    }
    void* dst = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &dst, &pitch) == 0) {
        const std::uint32_t* src = frame.pixels();
        std::size_t rowBytes = static_cast<std::size_t>(frame.width()) * 4;
        for (int y = 0; y < frame.height(); ++y)
            std::memcpy(static_cast<std::uint8_t*>(dst) + static_cast<std::ptrdiff_t>(y) * pitch,
                        src + static_cast<std::ptrdiff_t>(y) * frame.stride(), rowBytes);
        SDL_UnlockTexture(texture_);
    }
    // The frame is drawn opaque over black; its pixels are copied as they are.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void Window::waitForNextFrame() {
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    const auto period = static_cast<std::uint64_t>(freq * kFrameSeconds);
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (nextTick_ == 0) nextTick_ = now;
    nextTick_ += period;
    if (now >= nextTick_) {
        // Late by more than a frame: start the count again rather than rush to catch up.
        if (now - nextTick_ > period) nextTick_ = now;
        return;
    }
    auto ms = static_cast<Uint32>((nextTick_ - now) * 1000 / freq);
    if (ms > 0) SDL_Delay(ms);
    while (SDL_GetPerformanceCounter() < nextTick_) {
    }
}

}  // namespace player
