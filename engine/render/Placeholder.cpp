/*
 * Chooses a size for a picture from words in its file name, and paints a bordered, labelled card
 * of a given size. An ordered rule table links the two steps: the constructor fills it, load()
 * swaps in another one as a whole, and sizeFor() searches it. Words read from JSON and paths
 * looked up both pass through lowerName(), so they compare in the same form. makePlaceholder()
 * doesn't consult the table; its caller passes the size.
 */
#include "engine/render/Placeholder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>

#include <SDL.h>
#include <SDL_ttf.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Canvas.h"

namespace engine {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Drops everything up to the last slash or backslash, then lowers the case. The lambda takes
// unsigned char because std::tolower is undefined for negative values, which bytes of UTF-8 names
// can be where char is signed.
std::string lowerName(const std::string& path) {
    auto slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

// Accepts only a two-number array with both sides in 1..8192, the same limits makePlaceholder()
// clamps to. The test is negated as a whole so that a NaN would fail it too.
std::optional<Size> readSize(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
    float w = v[0].get<float>(), h = v[1].get<float>();
    if (!(w >= 1 && h >= 1 && w <= 8192 && h <= 8192)) return std::nullopt;
    return Size{w, h};
}

// Overlays the file name in the middle; quietly does nothing without the font.
void label(Texture& tex, const std::string& path) {
    if (!TTF_WasInit() && TTF_Init() != 0) return;
    int w = tex.width(), h = tex.height();
    // A quarter of the card's height, held to 6..16 points: height 40 gives 10, height 20 gives 5
    // and is raised to 6, and 64 or more gives 16.
    int pt = std::clamp(std::min(h / 4, 16), 6, 16);
    TTF_Font* font = TTF_OpenFont(kFontFile, pt);
    if (!font) return;
    auto slash = path.find_last_of("/\\");
    const char* name = slash == std::string::npos ? path.c_str() : path.c_str() + slash + 1;
    // An empty path or one ending in a separator leaves no name to draw.
    if (!*name) name = "?";
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, name, SDL_Color{70, 70, 70, 255});
    TTF_CloseFont(font);
    if (!text) return;
    Ptr<Texture> glyphs = Texture::createFromSurface(text);
    SDL_FreeSurface(text);
    if (!glyphs) return;
    // Centred; a name wider than the card is cut at its sides.
    int x = (w - glyphs->width()) / 2, y = (h - glyphs->height()) / 2;
    pixman_image_composite32(PIXMAN_OP_OVER, glyphs->image(), nullptr, tex.image(), 0, 0, 0, 0, x, y,
                             glyphs->width(), glyphs->height());
}

}  // namespace

// Order matters, since sizeFor() takes the first match: "toolbar.png" holds both "tool" and "bar"
// and gets 140 x 140 because the tool rule stands earlier. Rules flagged true leave their own size
// empty, as the canvas size replaces it.
PlaceholderRules::PlaceholderRules() {
    rules_ = {
        {{"bg", "background"}, true, {}},
        {{"model"}, false, {360, 640}},
        // Screens named after the device: "i4.png", "i5 map.png", "ipad.png".
        {{"i4", "i5", "ipad"}, true, {}},
        {{"dot-large"}, false, {64, 64}},
        {{"dot-medium"}, false, {40, 40}},
        {{"dot-small"}, false, {20, 20}},
        {{"btn", "button"}, false, {160, 80}},
        {{"icon", "logo"}, false, {96, 96}},
        {{"tool"}, false, {140, 140}},
        {{"particle", "star", "spark"}, false, {32, 32}},
        {{"bar", "progress"}, false, {300, 30}},
    };
}

// Works on local copies and assigns the members only at the end, so a fault in a late rule leaves
// the old table and default whole. Without a "default" key the current default stays; without
// "rules" the table becomes empty and each path gets the default.
bool PlaceholderRules::load(const std::string& jsonFile) {
    std::ifstream in(jsonFile);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!in || doc.is_discarded() || !doc.is_object()) {
        log::write("placeholder rules unreadable: " + jsonFile);
        return false;
    }
    std::vector<Rule> rules;
    Size fallback = default_;
    if (doc.contains("default")) {
        auto s = readSize(doc.at("default"));
        if (!s) {
            log::write("placeholder rules: bad default size in " + jsonFile);
            return false;
        }
        fallback = *s;
    }
    if (doc.contains("rules")) {
        const auto& list = doc.at("rules");
        if (!list.is_array()) {
            log::write("placeholder rules: \"rules\" is not a list in " + jsonFile);
            return false;
        }
        for (const auto& r : list) {
            Rule rule;
            if (!r.is_object() || !r.contains("contains") || !r.at("contains").is_array() || !r.contains("size")) {
                log::write("placeholder rules: a rule needs \"contains\" and \"size\" in " + jsonFile);
                return false;
            }
            // Entries that aren't strings are skipped without failing the file; a rule left with
            // no words matches nothing.
            for (const auto& w : r.at("contains"))
                if (w.is_string()) rule.words.push_back(lowerName(w.get<std::string>()));
            const auto& size = r.at("size");
            if (size.is_string() && size.get<std::string>() == "canvas") {
                rule.canvas = true;
            } else if (auto s = readSize(size)) {
                rule.size = *s;
            } else {
                log::write("placeholder rules: bad size in " + jsonFile);
                return false;
            }
            rules.push_back(std::move(rule));
        }
    }
    rules_ = std::move(rules);
    default_ = fallback;
    return true;
}

// Plain substring search, rules in table order. The canvas size is read at lookup, so a later
// setCanvasSize() also affects rules already loaded.
Size PlaceholderRules::sizeFor(const std::string& path) const {
    std::string name = lowerName(path);
    for (const Rule& r : rules_)
        for (const std::string& w : r.words)
            if (!w.empty() && name.find(w) != std::string::npos) return r.canvas ? canvas_ : r.size;
    return default_;
}

Ptr<Texture> makePlaceholder(const std::string& path, Size size) {
    int w = std::clamp(int(std::lround(size.width)), 1, 8192), h = std::clamp(int(std::lround(size.height)), 1, 8192);
    Ptr<Texture> t = Texture::create(w, h);
    Canvas c(t->pixels(), w, h, t->stride());
    c.clear({150, 150, 160, 255});
    // A fiftieth of the shorter side, at least one pixel: 360 x 640 gives 7, 20 x 20 gives 1. The
    // clear colour above stays visible only as this frame, once the inner rectangle is painted
    // over it.
    int border = std::max(1, std::min(w, h) / 50);
    pixman_color_t fill{0xe8e8, 0xe8e8, 0xf0f0, 0xffff};
    // On a card one or two pixels wide the inner width comes to 0 instead of wrapping round in the
    // unsigned field, and the card is all border.
    pixman_rectangle16_t inner{int16_t(std::min(border, w)), int16_t(std::min(border, h)),
                               uint16_t(std::max(0, w - 2 * border)), uint16_t(std::max(0, h - 2 * border))};
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, c.image(), &fill, 1, &inner);
    label(*t, path);
    t->setPath(path);
    t->setPlaceholder(true);
    t->markDirty();
    return t;
}

}  // namespace engine
