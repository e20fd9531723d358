#include "player/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/DamageRegion.h"
#include "player/Letterbox.h"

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
    // X's own shared-memory images send only the boxes a frame changed; SDL would otherwise
    // route the window's pixels through OpenGL and draw the whole window each time.
    if (driver && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    // The frame loop paces itself and the frame is drawn into the window's own pixels.
    if (!SDL_GetWindowSurface(w->window_)) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    w->frameW_ = dw;
    w->frameH_ = dh;
    engine::log::write("window " + std::to_string(w->width_) + " x " + std::to_string(w->height_) + " showing " +
                       std::to_string(dw) + " x " + std::to_string(dh) + " points");
    return w;
}

Window::~Window() {
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Letterbox Window::inputLetterbox() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Letterbox::fit(frameW_, frameH_, w, h);
}

engine::Vec2 Window::toWorld(float x, float y) const {
    // Mouse positions are window points, y down; frame pixels are design points.
    engine::Vec2 p = inputLetterbox().toFrame({x, y});
    return {p.x, float(frameH_) - p.y};
}

engine::Vec2 Window::fingerToWorld(float nx, float ny) const {
    Letterbox l = inputLetterbox();
    return toWorld(nx * float(l.windowW), ny * float(l.windowH));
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
            // Frames are sent only where they change; what the window system lost is sent again.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                resend_ = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) surface_ = nullptr;  // drawn whole on its new surface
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

namespace {

// The pixman form of a window surface's pixels; 0 when pixman cannot draw them.
pixman_format_code_t pixmanFormatOf(Uint32 format) {
    switch (format) {
        case SDL_PIXELFORMAT_ARGB8888: return PIXMAN_a8r8g8b8;
        case SDL_PIXELFORMAT_XRGB8888: return PIXMAN_x8r8g8b8;
        case SDL_PIXELFORMAT_ABGR8888: return PIXMAN_a8b8g8r8;
        case SDL_PIXELFORMAT_XBGR8888: return PIXMAN_x8b8g8r8;
        case SDL_PIXELFORMAT_RGBA8888: return PIXMAN_r8g8b8a8;
        case SDL_PIXELFORMAT_RGBX8888: return PIXMAN_r8g8b8x8;
        case SDL_PIXELFORMAT_BGRA8888: return PIXMAN_b8g8r8a8;
        case SDL_PIXELFORMAT_BGRX8888: return PIXMAN_b8g8r8x8;
        case SDL_PIXELFORMAT_RGB565: return PIXMAN_r5g6b5;
        case SDL_PIXELFORMAT_BGR565: return PIXMAN_b5g6r5;
        default: return pixman_format_code_t(0);
    }
}

}  // namespace

void Window::present(const engine::Canvas& frame, const engine::DamageRegion& changed) {
    // A resized window has a new surface, which starts with nothing of the frame.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    pixman_format_code_t format = surface ? pixmanFormatOf(surface->format->format) : pixman_format_code_t(0);
    if (surface && !format && !formatWarned_) {
        engine::log::write(std::string("cannot draw into the window's pixel format ") +
                           SDL_GetPixelFormatName(surface->format->format));
        formatWarned_ = true;
    }
    if (!format || (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) {
        surface_ = nullptr;  // what this frame changed is missed: draw the next one whole
        return;
    }
    Letterbox box = Letterbox::fit(frame.width(), frame.height(), surface->w, surface->h);
    bool whole = surface != surface_ || !(box == shown_);
    if (whole || !changed.empty()) {
        pixman_image_t* window = pixman_image_create_bits(format, surface->w, surface->h,
                                                          static_cast<std::uint32_t*>(surface->pixels), surface->pitch);
        rects_.clear();
        if (whole) {
            box.draw(frame, {0, 0, surface->w, surface->h}, window);
        } else {
            for (const engine::PixelBox& b : changed.boxes()) {
                engine::PixelBox w = box.windowBoxOf(b);
                if (w.empty()) continue;
                box.draw(frame, w, window);
                rects_.push_back({w.x0, w.y0, w.x1 - w.x0, w.y1 - w.y0});
            }
        }
        pixman_image_unref(window);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    surface_ = surface;
    shown_ = box;
    frameW_ = frame.width();
    frameH_ = frame.height();

    // An unchanged frame is not sent again unless the window system lost what it showed.
    if (whole || resend_) SDL_UpdateWindowSurface(window_);
    else if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    rects_.clear();
    resend_ = false;
}

void Window::waitForNextFrame() {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    const auto now = Clock::now();
    if (nextTick_ == Clock::time_point{}) nextTick_ = now;
    nextTick_ += period;
    if (now >= nextTick_) {
        // Late by more than a frame: start the count again rather than rush to catch up.
        if (now - nextTick_ > period) nextTick_ = now;
        return;
    }
    // The system's timer is exact to well within a frame; waiting costs nothing.
    std::this_thread::sleep_until(nextTick_);
}

}  // namespace player
