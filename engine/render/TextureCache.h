#pragma once
// Decoded pictures by path, shared by every sprite that shows them. Runs on the engine
// thread; only preload's decoding uses workers.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Placeholder.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& instance();

    // Maps a picture path (relative to the search paths, or full) to the file to open.
    using Resolver = std::function<std::string(const std::string&)>;
    void setResolver(Resolver resolver);
    std::string resolve(const std::string& path) const;

    // The texture for `path`, decoded the first time; null when the file is missing,
    // undecodable or refused for its size (logged once per path). A damaged picture that
    // still decodes in part is kept, and logged once.
    Ptr<Texture> addImage(const std::string& path);
    // As addImage, but a picture that cannot be had is not logged, only said in `why`: for
    // callers with another picture to fall back on.
    Ptr<Texture> tryAddImage(const std::string& path, std::string* why = nullptr);
    // As addImage, but a missing picture gives its placeholder: never null.
    Ptr<Texture> addImageOrPlaceholder(const std::string& path);
    Ptr<Texture> getTextureForKey(const std::string& path) const;
    void addTexture(const std::string& key, const Ptr<Texture>& texture);
    void removeTextureForKey(const std::string& key);
    // Drops textures that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t textureCount() const { return textures_.size(); }

    // Decodes the pictures on the worker pool (threads: 0 = the shared pool, 1 = this
    // thread) and adds them here; answers how many are in the cache afterwards.
    int preload(const std::vector<std::string>& paths, int threads = 0);

    // --- placeholders for missing pictures -----------------------------------------------
    PlaceholderRules& placeholderRules() { return rules_; }
    bool loadPlaceholderRules(const std::string& jsonFile) { return rules_.load(jsonFile); }
    // The size "canvas" rules give; until set, the director's design size.
    void setPlaceholderCanvasSize(Size s) { rules_.setCanvasSize(s); canvasSet_ = true; }
    // The placeholder for `path` (one per path, kept until unused).
    Ptr<Texture> placeholder(const std::string& path);
    // Logs "missing picture: <path>" the first time only.
    void reportMissing(const std::string& path, const std::string& why = "");

private:
    TextureCache() = default;
    // The cached texture, else the decoded file (cached); null with `failure` telling why.
    Ptr<Texture> load(const std::string& path, image::Decoded& failure);
    // Keeps a decoded texture under `path`, logging its damage.
    Ptr<Texture> keep(const std::string& path, image::Decoded& decoded);
    void reportUnusable(const std::string& path, const image::Decoded& failure);
    void logOnce(const std::string& path, const std::string& line);

    Resolver resolver_;
    std::map<std::string, Ptr<Texture>> textures_;
    std::map<std::string, Ptr<Texture>> placeholders_;
    std::set<std::string> reported_;
    PlaceholderRules rules_;
    bool canvasSet_ = false;
};

}  // namespace engine
