#pragma once
// State and small facilities every module reaches without being handed them: the log, the
// error handler, platform flags, the device class with its value pickers and the canvas.
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

// One formatted console line. Formats are literals in code, never data.
void applog(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace G {

using engine::Rect;
using engine::Size;
using engine::Vec2;

enum class Target { DesktopPlayer, IPhone, IPad, Android, Other };
enum class DeviceClass { SmallPhone, TallPhone, Tablet };

// What the platform reports before anything else runs.
struct PlatformInfo {
    Target target = Target::DesktopPlayer;
    Size frameSize{640, 960};  // pixels
};

// --- log and error handler -------------------------------------------------------------
// Writes the message and a stack trace between two lines of 40 dashes.
void TRACKBACK(const std::string& message);
void TRACKBACK(const std::string& message, const std::string& stackTrace);

// --- platform flags (fixed at initialisation) ------------------------------------------
inline bool isDesktopPlayer = false;
inline bool isAndroid = false;
inline bool isOrientationLandscape = false;
// The advert handler may flip it from the host's interface thread on Android.
inline std::atomic<bool> isBackground{false};

inline Size frameSize;
inline Size visibleSize;
inline Vec2 visibleCenter;

inline bool isIPHONE = false;
inline bool isIPHONE5 = false;
inline bool isIPAD = false;

DeviceClass deviceClass();
// "iphone4", "iphone5" or "ipad".
const char* deviceName();

// --- value pickers ---------------------------------------------------------------------
template <class T>
T iOSValue(T iphone4, T iphone5, T ipad) {
    if (isAndroid) return iphone5;
    if (isIPAD) return ipad;
    if (isIPHONE5) return iphone5;
    return iphone4;
}

template <class T>
T iOSValue2(T iphone, T ipad) {
    if (isAndroid) return iphone;
    return isIPAD ? ipad : iphone;
}

inline int characterId = 1;

template <class T>
T CharacterValue(T c1, T c2, T c3, T c4, T c5, T c6) {
    switch (characterId) {
        case 2: return c2;
        case 3: return c3;
        case 4: return c4;
        case 5: return c5;
        case 6: return c6;
        default: return c1;
    }
}

// --- canvas: empty until start-up sets the design resolution ---------------------------
inline std::optional<Vec2> canvasOrigin;
inline std::optional<Size> canvasSize;
inline std::optional<Vec2> canvasCenter;
inline std::optional<float> canvasScaleFactor;

void setDesignResolutionSize(float width, float height);

// --- sound switch ----------------------------------------------------------------------
inline constexpr float defaultMusicVolume = 0.4f;
inline constexpr float defaultEffectsVolume = 1.0f;
inline bool isSoundMute = false;
void soundMute(bool mute);

// --- store id and application hooks ----------------------------------------------------
inline std::string AppStoreID;
inline std::function<void()> onApplicationDidFinishLaunching = [] {};
inline std::function<void()> onApplicationWillEnterForeground = [] {};
inline std::function<void()> onApplicationDidEnterBackground = [] {};

// --- game state ------------------------------------------------------------------------
inline int step = 0;
inline bool isHomeInit = true;

// --- helpers ---------------------------------------------------------------------------
// Preloads pictures, effects and music synchronously and logs what it loaded.
void loadResources(const std::vector<std::string>* images, const std::vector<std::string>* sounds,
                   const std::vector<std::string>* musics);
// Draws `node` at device resolution into "<writable>/<filename>" as JPEG; the full path, or
// empty when the write failed.
std::string saveImageFile(engine::Node* node, const std::string& filename);
// The content box centred on the position; anchor and scale are not considered.
Rect nodeRect(const engine::Node* node);

// Fixes geometry, flags and the device class from the engine and the platform, and routes
// the engine's escaped errors to TRACKBACK. Runs before any module computes a device value.
void initialize(const PlatformInfo& platform);
// Back to the values of a fresh run (tests start each case from here).
void resetForTests();

}  // namespace G
