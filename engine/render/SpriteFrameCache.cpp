/*
 * Turns a property-list frame sheet into named regions of one texture and answers lookups by name.
 * A load reads and parses the sheet, picks its texture, checks each frame against that texture's
 * size and gathers the results in a local map. The shared tables change only after every frame has
 * passed, so a failed sheet leaves the names as they were. Three tables work together: frames by
 * name, the sheets already loaded, and the names each sheet brought. Names share one space across
 * sheets, so a later sheet replaces an earlier frame of the same name.
 */
#include "engine/render/SpriteFrameCache.h"

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

using nlohmann::json;

// The numbers of "{{x,y},{w,h}}" or "{x,y}", in order; nullopt unless exactly `count`.
std::optional<std::vector<float>> numbers(const json& v, std::size_t count) {
    // Braces, commas and spaces only separate the numbers; the final count decides whether the
    // shape is right. "{{2,4},{30,16}}" gives 2, 4, 30, 16 and passes for a count of 4.
    if (!v.is_string()) return std::nullopt;
    const std::string& s = v.get_ref<const std::string&>();
    std::vector<float> out;
    const char* p = s.c_str();
    while (*p) {
        if (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9')) {
            char* end = nullptr;
            float f = std::strtof(p, &end);
            // A lone sign or dot, as in "{-,3}", converts nothing and leaves `end` at `p`; without
            // this return the loop would never move on.
            if (end == p) return std::nullopt;
            out.push_back(f);
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
        } else {
            return std::nullopt;
        }
    }
    if (out.size() != count) return std::nullopt;
    return out;
}

std::optional<float> number(const json& d, const char* key) {
    // A missing key and a value of another type both count as absent; the type is tested first
    // because get() throws on a mismatch.
    if (!d.contains(key) || !d.at(key).is_number()) return std::nullopt;
    return d.at(key).get<float>();
}

bool flag(const json& d, const char* key) { return d.contains(key) && d.at(key).is_boolean() && d.at(key).get<bool>(); }

// The first key present wins, so callers list spellings in order of preference. The pointer leads
// into `d` and is valid only while `d` lives.
const json* field(const json& d, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (d.contains(k)) return &d.at(k);
    return nullptr;
}

struct FrameData {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
    std::vector<std::string> aliases;
};

std::optional<FrameData> parseFrame(const json& d, int format) {
    if (!d.is_object()) return std::nullopt;
    FrameData f;
    // Format 0 spreads the frame over plain numeric keys. Only the rectangle is required: a
    // missing offset is 0 and a missing original size is the rectangle's own.
    if (format == 0) {
        auto x = number(d, "x"), y = number(d, "y"), w = number(d, "width"), h = number(d, "height");
        if (!x || !y || !w || !h) return std::nullopt;
        f.rect = {*x, *y, *w, *h};
        f.offset = {number(d, "offsetX").value_or(0), number(d, "offsetY").value_or(0)};
        f.original = {number(d, "originalWidth").value_or(*w), number(d, "originalHeight").value_or(*h)};
    } else {
        const json* r = field(d, {"frame", "textureRect"});
        auto rect = r ? numbers(*r, 4) : std::nullopt;
        if (!rect) return std::nullopt;
        f.rect = {(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]};
        // An absent offset stays at zero, but one that is present and unreadable fails the frame.
        // The source size below is treated the same way.
        if (const json* o = field(d, {"offset", "spriteOffset"})) {
            auto off = numbers(*o, 2);
            if (!off) return std::nullopt;
            f.offset = {(*off)[0], (*off)[1]};
        }
        f.rotated = flag(d, "rotated") || flag(d, "textureRotated");
        f.original = f.rect.size;
        if (const json* s = field(d, {"sourceSize", "spriteSourceSize"})) {
            auto size = numbers(*s, 2);
            if (!size) return std::nullopt;
            f.original = {(*size)[0], (*size)[1]};
        }
        if (d.contains("aliases") && d.at("aliases").is_array())
            for (const auto& a : d.at("aliases"))
                if (a.is_string()) f.aliases.push_back(a.get<std::string>());
    }
    // Only the lower limits can be checked here; load() checks the far edges, since it knows the
    // texture's size.
    if (f.rect.size.width <= 0 || f.rect.size.height <= 0 || f.rect.origin.x < 0 || f.rect.origin.y < 0)
        return std::nullopt;
    return f;
}

// Keeps the trailing slash so that a file name can be appended directly: "ui/icons.plist" gives
// "ui/", and a bare name gives "".
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) { return load(plistPath, nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePath) {
    return load(plistPath, &texturePath);
}

// A null `texturePath` leaves the choice of texture to the sheet. Sheets are remembered by
// `plistPath` alone, so a second call with a different texture returns true and changes nothing.
bool SpriteFrameCache::load(const std::string& plistPath, const std::string* texturePath) {
    if (loaded_.count(plistPath)) return true;
    auto fail = [&](const std::string& why) {
        log::write("frame sheet " + plistPath + ": " + why + "; no frames added");
        return false;
    };
    FileUtils::ReadFailure failure;
    auto text = FileUtils::readFile(TextureCache::instance().resolve(plistPath), PropertyList::kMaxFileBytes, &failure);
    if (!text) return fail(failure.why);
    auto doc = PropertyList::parseString(*text, plistPath);
    if (!doc || !doc->is_object()) return fail("not a property list");
    if (!doc->contains("frames") || !doc->at("frames").is_object()) return fail("no \"frames\" dictionary");

    // A sheet without metadata, or without a numeric format in it, is read as format 0.
    int format = 0;
    std::string textureName;
    if (doc->contains("metadata") && doc->at("metadata").is_object()) {
        const json& meta = doc->at("metadata");
        if (auto f = number(meta, "format")) format = int(*f);
        for (const char* key : {"realTextureFileName", "textureFileName"})
            if (meta.contains(key) && meta.at(key).is_string() && !meta.at(key).get<std::string>().empty()) {
                textureName = meta.at(key).get<std::string>();
                break;
            }
    }
    if (format < 0 || format > 3) return fail("unknown format " + std::to_string(format));

    // A path from the caller is used as it stands, while a name from the metadata is taken
    // relative to the sheet. With neither, "ui/icons.plist" leads to "ui/icons.png".
    std::string texPath;
    if (texturePath) texPath = *texturePath;
    else if (!textureName.empty()) texPath = directoryOf(plistPath) + textureName;
    else texPath = plistPath.substr(0, plistPath.rfind('.')) + ".png";
    // addImage() gives null for a missing picture, not a placeholder, so the sheet fails here
    // before any frame is built on it.
    Ptr<Texture> texture = TextureCache::instance().addImage(texPath);
    if (!texture) return fail("texture " + texPath + " is missing");

    std::map<std::string, Ptr<SpriteFrame>> parsed;
    for (const auto& [name, entry] : doc->at("frames").items()) {
        auto f = parseFrame(entry, format);
        if (!f) return fail("frame \"" + name + "\" is malformed");
        // The rectangle holds the upright size, so a turned frame covers its height across and its
        // width down. A 30x16 frame turned at (100, 0) covers 16x30 texels and needs a texture at
        // least 116 wide and 30 high.
        float storedW = f->rotated ? f->rect.size.height : f->rect.size.width;
        float storedH = f->rotated ? f->rect.size.width : f->rect.size.height;
        if (f->rect.origin.x + storedW > texture->width() || f->rect.origin.y + storedH > texture->height())
            return fail("frame \"" + name + "\" lies outside its texture");
        Ptr<SpriteFrame> frame = SpriteFrame::create(texture, f->rect, f->rotated, f->offset, f->original);
        parsed[name] = frame;
        // Aliases share the one frame object, so each extra name costs a map entry and no second
        // frame.
        for (const auto& alias : f->aliases) parsed[alias] = frame;
    }
    // From here on nothing returns false. The names are listed per sheet, aliases included, so
    // that removal can find them all.
    auto& names = namesBySheet_[plistPath];
    for (auto& [name, frame] : parsed) {
        frames_[name] = frame;
        names.push_back(name);
    }
    loaded_.insert(plistPath);
    return true;
}

void SpriteFrameCache::addSpriteFrame(const Ptr<SpriteFrame>& frame, const std::string& name) {
    // A null frame leaves the present entry alone. The name is listed under no sheet, so it is not
    // tied to one being removed.
    if (frame) frames_[name] = frame;
}

Ptr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    auto it = namesBySheet_.find(plistPath);
    if (it != namesBySheet_.end()) {
        for (const auto& n : it->second) frames_.erase(n);
        namesBySheet_.erase(it);
    }
    // Forgetting the path lets the next load read the sheet again. Code still holding one of the
    // frames keeps it alive through its own reference.
    loaded_.erase(plistPath);
}

void SpriteFrameCache::removeSpriteFrames() {
    // All three go together: a path left in loaded_ would make the next load report success with
    // no frames behind it.
    frames_.clear();
    loaded_.clear();
    namesBySheet_.clear();
}

}  // namespace engine
