#pragma once
// Decoded pictures by path, shared by every sprite that shows them. Runs on the engine
// thread; only preload's decoding uses workers. The texels the cache holds have a budget: a
// picture that would take them past it, once the textures nobody else holds are let go, is
// refused as a picture too large is, and stood in for.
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
    // Maps a picture path to every file that may hold it, in the order to try them: a file
    // that cannot be used (refused, undecodable) is logged and the next one is taken, so a
    // broken file in a real pack falls back to the picture found after it.
    using Candidates = std::function<std::vector<std::string>(const std::string&)>;
    void setCandidates(Candidates candidates);
    std::string resolve(const std::string& path) const;

    // The texture for `path`, decoded the first time; null when the file is missing,
    // undecodable, refused for its size or over the budget (logged once per path). A damaged picture that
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

    // --- the budget for what the cache holds ---------------------------------------------
    // Four times what the game holds at most over whole visits on the stand-ins (39 MiB of
    // texels, folder 111 on the tablet): room for a real art pack, not for three pictures at
    // the size limit.
    static constexpr std::size_t kDefaultBudget = std::size_t(160) << 20;
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t budget() const { return budget_; }
    // The texels of the textures held now, and the most held at once since the cache was
    // last emptied.
    std::size_t residentBytes() const;
    std::size_t peakResidentBytes() const { return peak_; }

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
    // Keeps a decoded texture under `path`, logging its damage; when it does not fit in the
    // budget, it is dropped instead and `decoded` says why.
    Ptr<Texture> keep(const std::string& path, image::Decoded& decoded);
    // Whether `bytes` more fit in the budget, letting go of textures nobody else holds, one by
    // one, until they do.
    bool makeRoom(std::size_t bytes);
    std::string overBudget(std::size_t bytes) const;
    void reportUnusable(const std::string& path, const image::Decoded& failure);
    // The files to try for `path`; the path itself when nothing names one.
    std::vector<std::string> candidatesFor(const std::string& path) const;
    // Decodes the first usable file of `files`, logging each one passed over for `path`.
    image::Decoded decodeFirstUsable(const std::string& path, const std::vector<std::string>& files);
    void logOnce(const std::string& path, const std::string& line);

    Candidates candidates_;
    std::map<std::string, Ptr<Texture>> textures_;
    std::map<std::string, Ptr<Texture>> placeholders_;
    std::set<std::string> reported_;
    PlaceholderRules rules_;
    bool canvasSet_ = false;
    std::size_t budget_ = kDefaultBudget;
    std::size_t peak_ = 0;
};

}  // namespace engine
