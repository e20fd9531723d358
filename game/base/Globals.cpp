/*
 * Holds the program's shared facts about device, screen and canvas, along with its logging.
 * initialize derives the device flags and the visible area from the platform, and
 * setDesignResolutionSize then works out the canvas that layouts and picture saving measure by.
 * Engine errors reach the log through TRACKBACK, which initialize installs as the handler.
 */
#include "game/base/Globals.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"

void applog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring pass uses up its argument list, so it works on a copy and leaves the original
    // for the real formatting.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        // One extra character makes room for the terminating null, which the second resize cuts
        // off: "42" has n = 2, grows to 3 and ends at 2. A failed or empty format logs an empty
        // line.
        line.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, args);
        line.resize(static_cast<std::size_t>(n));
    }
    va_end(args);
    engine::log::write(line);
}

namespace G {

namespace {
const std::string kDashes(40, '-');
}

void TRACKBACK(const std::string& message) { TRACKBACK(message, engine::currentStackTrace(2)); }

void TRACKBACK(const std::string& message, const std::string& stackTrace) {
    // Message and trace are plain text: never passed as a format.
    engine::log::write(kDashes);
    engine::log::write("SCRIPT ERROR: " + message + "\n");
    engine::log::write(stackTrace);
    engine::log::write(kDashes);
}

// The tablet flag wins over the tall phone flag, and with neither set the answer is the small
// phone.
DeviceClass deviceClass() {
    if (isIPAD) return DeviceClass::Tablet;
    if (isIPHONE5) return DeviceClass::TallPhone;
    return DeviceClass::SmallPhone;
}

const char* deviceName() {
    switch (deviceClass()) {
        case DeviceClass::Tablet: return "ipad";
        case DeviceClass::TallPhone: return "iphone5";
        case DeviceClass::SmallPhone: break;
    }
    return "iphone4";
}

// Reads the visible area from the director, so the director must be set up first.
void initialize(const PlatformInfo& platform) {
    auto& director = engine::Director::instance();
    frameSize = platform.frameSize;
    visibleSize = director.getVisibleSize();
    engine::Vec2 origin = director.getVisibleOrigin();
    visibleCenter = {origin.x + visibleSize.width / 2, origin.y + visibleSize.height / 2};

    isDesktopPlayer = platform.target == Target::DesktopPlayer;
    isAndroid = platform.target == Target::Android;
    // Strictly greater than 1, so a square frame counts as portrait.
    isOrientationLandscape = frameSize.width / frameSize.height > 1;
    isBackground = false;

    const float w = frameSize.width, h = frameSize.height;
    const float longSide = isOrientationLandscape ? w : h;
    // The desktop player has no device type of its own, so the window's exact pixel size selects
    // one: a portrait window 1536 wide acts as the tablet.
    if (isDesktopPlayer) {
        isIPHONE = isOrientationLandscape ? w == 960 : w == 640;
        isIPHONE5 = isOrientationLandscape ? (w == 1136 && h == 640) : (w == 640 && h == 1136);
        isIPAD = isOrientationLandscape ? w == 2048 : w == 1536;
    } else {
        isIPHONE = platform.target == Target::IPhone;
        // On a device the tall phone is a kind of iPhone, told apart by a long side of 1136 in
        // either orientation.
        isIPHONE5 = isIPHONE && longSide == 1136;
        isIPAD = platform.target == Target::IPad;
    }
    // Android answers every picker as a tall phone (the pickers read isAndroid first).
    if (isAndroid) isIPHONE = isIPHONE5 = isIPAD = false;

    engine::setErrorHandler([](const std::string& message, const std::string& trace) { TRACKBACK(message, trace); });
}

// Fits a canvas of at most the given height into the visible area, centred vertically. For 640 by
// 960 with a visible size of 640 by 1136, the origin is (0, 88) and the centre (320, 568). On a
// frame of 1280 by 2272 the scale is the larger of 0.5 and about 0.42, so 0.5.
void setDesignResolutionSize(float width, float height) {
    auto& director = engine::Director::instance();
    director.setDesignResolutionSize(width, height);
    const Size v = director.getVisibleSize();
    const Size f = director.getFrameSize();
    canvasOrigin = Vec2{0, std::max(0.0f, (v.height - height) / 2)};
    canvasSize = Size{v.width, std::min(v.height, height)};
    canvasCenter = Vec2{canvasOrigin->x + canvasSize->width / 2, canvasOrigin->y + canvasSize->height / 2};
    canvasScaleFactor = std::max(canvasSize->width / f.width, canvasSize->height / f.height);
}

// Takes the position as the node's centre and ignores scale: position (100, 50) and size 40 by 20
// give a corner at (80, 40). The node must not be null.
Rect nodeRect(const engine::Node* node) {
    const Vec2 p = node->getPosition();
    const Size s = node->getContentSize();
    return {p.x - s.width / 2, p.y - s.height / 2, s.width, s.height};
}

// The canvas values become unset rather than zero, so saveImageFile returns an empty string until
// setDesignResolutionSize runs again. The error handler stays installed.
void resetForTests() {
    isDesktopPlayer = isAndroid = isOrientationLandscape = false;
    isBackground = false;
    isIPHONE = isIPHONE5 = isIPAD = false;
    frameSize = visibleSize = {};
    visibleCenter = {};
    characterId = 1;
    canvasOrigin.reset();
    canvasSize.reset();
    canvasCenter.reset();
    canvasScaleFactor.reset();
    isSoundMute = false;
    AppStoreID.clear();
    onApplicationDidFinishLaunching = [] {};
    onApplicationWillEnterForeground = [] {};
    onApplicationDidEnterBackground = [] {};
    step = 0;
    isHomeInit = true;
}

}  // namespace G
