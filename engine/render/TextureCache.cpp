/*
 * Loads pictures by path, shares one texture per path and holds loaded texels to a byte budget. A
 * request looks in the map first; on a miss the candidate files are tried in order, and the first
 * that decodes goes through keep(), which evicts unused textures until it fits. Failures travel
 * back in an image::Decoded, so each entry point can choose a log line, a reason for its caller or
 * a placeholder. Preloading may decode on worker threads, but the maps are touched on the calling
 * thread alone.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/ThreadPool.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

void TextureCache::setResolver(Resolver resolver) {
    // A resolver becomes a candidate list of one; an empty resolver leaves no candidates, and
    // paths are then used as given.
    candidates_ = nullptr;
    if (resolver) candidates_ = [r = std::move(resolver)](const std::string& p) { return std::vector<std::string>{r(p)}; };
}

void TextureCache::setCandidates(Candidates candidates) { candidates_ = std::move(candidates); }

std::vector<std::string> TextureCache::candidatesFor(const std::string& path) const {
    std::vector<std::string> files = candidates_ ? candidates_(path) : std::vector<std::string>{};
    // Empty names mean "no place" and are dropped. The path itself then fills an empty list, so
    // the result always has a first element, which resolve() and preload() rely on.
    std::erase(files, std::string());
    if (files.empty()) files.push_back(path);
    return files;
}

std::string TextureCache::resolve(const std::string& path) const { return candidatesFor(path).front(); }

image::Decoded TextureCache::decodeFirstUsable(const std::string& path, const std::vector<std::string>& files) {
    image::Decoded decoded;
    for (std::size_t i = 0; i < files.size(); ++i) {
        decoded = image::readFile(files[i]);
        // The last file's failure is returned unlogged for the caller to report. With two files, a
        // failure of the first is logged here and the second is tried.
        if (decoded.texture || i + 1 == files.size()) break;
        logOnce(files[i], std::string(decoded.tooLarge ? "picture refused: " : "picture unusable: ") + files[i] + " (" +
                              decoded.error + "); " + path + " is taken from the next place that has it");
    }
    return decoded;
}

void TextureCache::logOnce(const std::string& path, const std::string& line) {
    // insert() reports true only for a new key, so a picture asked for every frame logs once. All
    // kinds of report share this set.
    if (reported_.insert(path).second) log::write(line);
}

void TextureCache::reportMissing(const std::string& path, const std::string& why) {
    logOnce(path, "missing picture: " + path + (why.empty() ? "" : " (" + why + ")"));
}

void TextureCache::reportUnusable(const std::string& path, const image::Decoded& failure) {
    if (failure.tooLarge) logOnce(path, "picture refused: " + path + " (" + failure.error + ")");
    else reportMissing(path, failure.error);
}

namespace {

// The sides are widened before multiplying, so a large picture cannot overflow int.
std::size_t texelBytes(const Texture& t) { return std::size_t(t.width()) * std::size_t(t.height()) * 4; }

}  // namespace

std::size_t TextureCache::residentBytes() const {
    std::size_t total = 0;
    for (const auto& entry : textures_) total += texelBytes(*entry.second);
    return total;
}

bool TextureCache::makeRoom(std::size_t bytes) {
    std::size_t held = residentBytes();
    for (auto it = textures_.begin(); held + bytes > budget_ && it != textures_.end();) {
        // A count of 1 means only this map holds the texture. Dropping one in use would free no
        // memory and cause a second copy at the next request. Eviction follows the map's order,
        // not age, and may happen even when the result is false.
        if (it->second->referenceCount() == 1) {
            held -= texelBytes(*it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    return held + bytes <= budget_;
}

std::string TextureCache::overBudget(std::size_t bytes) const {
    return std::to_string(bytes) + " bytes of texels would take the pictures held past their budget of " +
           std::to_string(budget_) + " bytes (" + std::to_string(residentBytes()) + " held)";
}

// Without room the texture is let go and `decoded` becomes a "too large" failure, which the caller
// reports as refused. On success its texture has been moved into the map.
Ptr<Texture> TextureCache::keep(const std::string& path, image::Decoded& decoded) {
    const std::size_t bytes = texelBytes(*decoded.texture);
    if (!makeRoom(bytes)) {
        decoded.texture = nullptr;
        decoded.tooLarge = true;
        decoded.error = overBudget(bytes);
        return nullptr;
    }
    if (!decoded.damage.empty())
        logOnce(path, "picture damaged: " + path + " (" + decoded.damage + "); shown as far as it could be read");
    decoded.texture->setPath(path);
    Ptr<Texture>& kept = textures_[path] = std::move(decoded.texture);
    peak_ = std::max(peak_, residentBytes());
    return kept;
}

// `failure` is filled only when null is returned. A held picture is returned before the candidates
// are asked, so changing them affects only paths not held yet.
Ptr<Texture> TextureCache::load(const std::string& path, image::Decoded& failure) {
    if (path.empty()) {
        failure.error = "empty path";
        return nullptr;
    }
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    image::Decoded decoded = decodeFirstUsable(path, candidatesFor(path));
    Ptr<Texture> kept = decoded.texture ? keep(path, decoded) : nullptr;
    if (!kept) failure = std::move(decoded);
    return kept;
}

Ptr<Texture> TextureCache::addImage(const std::string& path) {
    image::Decoded failure;
    Ptr<Texture> t = load(path, failure);
    if (!t) reportUnusable(path, failure);
    return t;
}

// The final failure goes to `why` instead of the log, though files passed over on the way are
// still logged.
Ptr<Texture> TextureCache::tryAddImage(const std::string& path, std::string* why) {
    image::Decoded failure;
    Ptr<Texture> t = load(path, failure);
    if (!t && why) *why = failure.error;
    return t;
}

Ptr<Texture> TextureCache::addImageOrPlaceholder(const std::string& path) {
    if (Ptr<Texture> t = addImage(path)) return t;
    return placeholder(path);
}

// Placeholders live in their own map, so the real file is looked for again at the next request and
// their texels do not count against the budget.
Ptr<Texture> TextureCache::placeholder(const std::string& path) {
    if (auto it = placeholders_.find(path); it != placeholders_.end()) return it->second;
    if (!canvasSet_) rules_.setCanvasSize(Director::instance().getWinSize());
    Ptr<Texture> t = makePlaceholder(path, rules_.sizeFor(path));
    placeholders_[path] = t;
    return t;
}

Ptr<Texture> TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

// Replaces whatever the key held, without making room first; the texels count towards the held
// total from then on.
void TextureCache::addTexture(const std::string& key, const Ptr<Texture>& texture) {
    if (texture) textures_[key] = texture;
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

void TextureCache::removeUnusedTextures() {
    for (auto* map : {&textures_, &placeholders_})
        std::erase_if(*map, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    // Textures still referenced elsewhere live on with their holders, but a later request for the
    // path decodes it afresh.
    textures_.clear();
    placeholders_.clear();
    peak_ = 0;
}

int TextureCache::preload(const std::vector<std::string>& paths, int threads) {
    // Work out what to decode here: the resolver and the maps belong to this thread.
    struct Job {
        std::string key;
        std::vector<std::string> files;
        image::Decoded result;
        bool later = false;
    };
    std::vector<Job> jobs;
    std::set<std::string> queued;
    // Pictures already held are skipped, and `queued` keeps a repeated path from being decoded
    // twice.
    for (const auto& p : paths)
        if (!p.empty() && !textures_.count(p) && queued.insert(p).second) jobs.push_back({p, candidatesFor(p), {}});

    // Each job's texture is made and touched by one worker only until the pool returns; the
    // decode budget bounds how much the workers hold at once, and what they keep is held to
    // the room the cache's budget leaves. A picture that finds no room is let go and tried
    // again afterwards, on this thread, as addImage would.
    const std::size_t room = budget_ - std::min(budget_, residentBytes());
    std::atomic<std::size_t> taken{0};
    auto decodeOne = [&](int i) {
        image::Decoded& d = jobs[i].result = image::readFile(jobs[i].files.front());
        if (!d.texture) {
            // Another place may have a usable one: that is looked for on this thread.
            jobs[i].later = jobs[i].files.size() > 1;
            return;
        }
        const std::size_t bytes = texelBytes(*d.texture);
        // fetch_add() returns the total before the addition, so `bytes` is added again to compare.
        // With room for 100 and 70 taken, a 40-byte picture makes 110, gives its 40 back and waits
        // for the retry.
        if (taken.fetch_add(bytes) + bytes <= room) return;
        taken.fetch_sub(bytes);
        // Releases the texels at once, so that waiting jobs hold no memory while others decode.
        d = {};
        jobs[i].later = true;
    };
    // Only the value 1 matters here: it decodes on this thread, as does the lack of a shared pool.
    // Other values do not set the number of workers.
    ThreadPool* pool = threads == 1 ? nullptr : ThreadPool::shared();
    if (pool) pool->run(int(jobs.size()), decodeOne);
    else for (int i = 0; i < int(jobs.size()); ++i) decodeOne(i);

    // The decoded pictures are kept before any retry, so that addImage() below sees the true held
    // total when it makes room.
    for (auto& job : jobs)
        if (!job.later && (!job.result.texture || !keep(job.key, job.result))) reportUnusable(job.key, job.result);
    for (auto& job : jobs)
        if (job.later) addImage(job.key);
    int accepted = 0;
    // Counts what the map holds now instead of successes, since a retry may have evicted a picture
    // kept a moment earlier. Pictures held before the call count too, and a repeated path counts
    // once.
    for (const auto& p : std::set<std::string>(paths.begin(), paths.end())) accepted += textures_.count(p) ? 1 : 0;
    return accepted;
}

}  // namespace engine
