// The shared globals that reach the engine's services: the sound switch, preloading and
// saving a node as a picture.
#include <cmath>
#include <ctime>

#include "engine/audio/Audio.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "game/base/Globals.h"

namespace G {

// Muting sets both volumes to zero and doesn't stop playback. Unmuting returns to the default
// volumes, not to whatever was set before.
void soundMute(bool mute) {
    auto& audio = engine::Audio::instance();
    audio.setBackgroundMusicVolume(mute ? 0.0f : defaultMusicVolume);
    audio.setEffectsVolume(mute ? 0.0f : defaultEffectsVolume);
    isSoundMute = mute;
}

// Each list may be null, which skips that kind and logs it as 0.
void loadResources(const std::vector<std::string>* images, const std::vector<std::string>* sounds,
                   const std::vector<std::string>* musics) {
    const std::clock_t start = std::clock();
    int imageCount = 0;
    if (images) {
        // Decoded on the worker pool; each entry the cache then holds counts.
        auto& cache = engine::TextureCache::instance();
        cache.preload(*images);
        // A path that failed to load has no cache entry: of three images with one missing, 2 are
        // logged. Sounds and musics are logged by list length instead.
        for (const auto& path : *images) imageCount += cache.getTextureForKey(path) ? 1 : 0;
    }
    auto& audio = engine::Audio::instance();
    if (sounds)
        for (const auto& s : *sounds) audio.preloadEffect(s);
    if (musics)
        for (const auto& m : *musics) audio.preloadBackgroundMusic(m);
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    applog("loaded %d images, %d sounds and %d musics in %.2f seconds", imageCount,
           sounds ? static_cast<int>(sounds->size()) : 0, musics ? static_cast<int>(musics->size()) : 0, seconds);
}

// Draws the node at frame resolution and saves it as a JPEG, returning the full path, or an empty
// string if the save fails. setDesignResolutionSize must have run first, as the size and scale
// come from it.
std::string saveImageFile(engine::Node* node, const std::string& filename) {
    if (!node || !canvasSize || !canvasScaleFactor || *canvasScaleFactor <= 0) return "";
    const float f = *canvasScaleFactor;
    // Dividing by the scale turns canvas units into frame pixels: 640 by 960 at 0.5 becomes 1280
    // by 1920.
    auto texture = engine::RenderTexture::create(static_cast<int>(std::lround(canvasSize->width / f)),
                                                 static_cast<int>(std::lround(canvasSize->height / f)));
    // The node itself is altered for the drawing, so its scale and position are kept here and put
    // back before the save, which may return early.
    const float sx = node->getScaleX(), sy = node->getScaleY();
    const engine::Vec2 position = node->getPosition();
    node->setScale(1 / f);
    node->setPosition(static_cast<float>(texture->width()) / 2, static_cast<float>(texture->height()) / 2);
    texture->begin();
    texture->visit(node);
    texture->end();
    node->setScale(sx, sy);
    node->setPosition(position);
    if (!texture->saveToFile(filename, engine::ImageFormat::JPEG)) return "";
    std::string folder = engine::RenderTexture::writableFolder();
    if (folder.back() != '/') folder += '/';
    return folder + filename;
}

}  // namespace G
