/*
 * Turns the manifest's JSON text into lists of pictures, sheets, emitters and sounds, and collects
 * what is wrong as readable messages. For each list, expand() turns an entry into finished paths
 * by filling its %d tokens with the combinations of "each", and a reader for that list checks the
 * entry and fills a struct. Paths are claimed only after the entry has been read, in one set for
 * all lists, so a name can be used once. The lookup maps come last, when the lists have stopped
 * growing. An entry with a problem is left out, so errors() has to be checked before the lists are
 * taken as complete.
 */
#include "tools/standins/StandInManifest.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/FileUtils.h"
#include "engine/platform/PathFormat.h"

namespace engine::standin {
namespace {

using nlohmann::json;

// Collects the problems of one manifest, each naming the entry it is about.
struct Problems {
    // A reference to the manifest's own error list, so this must not outlive the manifest being
    // parsed.
    std::vector<std::string>& list;
    void add(const std::string& where, const std::string& what) { list.push_back(where + ": " + what); }
};

// Accepts "#rrggbb" and "#rrggbbaa" in either case of letters; without the last pair alpha stays
// 255. "#7a5230a8" gives 122, 82, 48 and 168.
std::optional<Color4B> hexColour(const std::string& s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        unsigned byte = 0;
        for (char c : {s[i + 1], s[i + 2]}) {
            // The cast matters because a negative char is not a valid argument for the <cctype>
            // functions.
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
            // Reads the digits from left to right: "7a" is 7 * 16 + 10 = 122.
            byte = byte * 16 + unsigned(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
        }
        v[i / 2] = byte;
    }
    return Color4B{uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3])};
}

// A colour that changes along a numbered series, the same for the same number in every
// series, so an item's icon and its picture on the patient match; spread over the hues from
// `from` to `to` degrees (lip colours keep to the reds).
Color4B hueColour(int n, std::uint8_t alpha, float from, float to) {
    // Steps of 47 degrees put neighbouring numbers far apart, and since 47 and 360 share no
    // factor, 360 numbers pass before a hue comes back. Number 1 gives 0, 2 gives 47 and 9 gives
    // 376 - 360 = 16. fmod keeps the sign, so number 0 gives -47 and is lifted to 313.
    float step = std::fmod(float(n - 1) * 47.0f, 360.0f);
    if (step < 0) step += 360.0f;
    // Squeezes the full circle into the asked range, which may run past 360. From 330 to 390,
    // number 2 lands at 330 + 47 / 360 * 60, about 338 degrees.
    float degrees = std::fmod(from + step / 360.0f * (to - from), 360.0f);
    if (degrees < 0) degrees += 360.0f;
    // The usual conversion from hue, saturation and value, where `h` picks one of six sectors. At
    // 0 degrees c is 0.552, x is 0 and m is 0.368, which gives the bytes 235, 94, 94.
    const float h = degrees / 60.0f, s = 0.6f, v = 0.92f;
    const float c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    switch (int(h)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    auto byte = [m](float f) { return uint8_t(std::lround((f + m) * 255)); };
    return {byte(r), byte(g), byte(b), alpha};
}

// Takes exactly two numbers; sizes and hue ranges are read with it as well as points.
std::optional<Vec2> pointOf(const json& v) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
    return Vec2{v[0].get<float>(), v[1].get<float>()};
}

// Names must match exactly, in lower case; any other name gives nothing, and the caller reports
// it.
std::optional<PictureKind> kindOf(const std::string& s) {
    static const std::map<std::string, PictureKind> kinds{
        {"backdrop", PictureKind::Backdrop}, {"figure", PictureKind::Figure}, {"overlay", PictureKind::Overlay},
        {"brush", PictureKind::Brush},       {"tool", PictureKind::Tool},     {"button", PictureKind::Button},
        {"node", PictureKind::Node},         {"swatch", PictureKind::Swatch}, {"card", PictureKind::Card}};
    auto it = kinds.find(s);
    return it == kinds.end() ? std::nullopt : std::optional(it->second);
}

// The number lists an entry's "each" gives: one list per %d token, every combination in
// order (the first token counting slowest). No "each": one empty list.
std::optional<std::vector<std::vector<int>>> combinations(const json& entry) {
    if (!entry.contains("each")) return std::vector<std::vector<int>>{{}};
    const json& each = entry.at("each");
    std::vector<std::pair<int, int>> ranges;
    auto range = [](const json& r) -> std::optional<std::pair<int, int>> {
        if (!r.is_array() || r.size() != 2 || !r[0].is_number_integer() || !r[1].is_number_integer()) return std::nullopt;
        int a = r[0].get<int>(), b = r[1].get<int>();
        // Both ends belong to the range, so it holds at most 1001 numbers; a range that runs
        // backwards is refused.
        if (a > b || b - a > 1000) return std::nullopt;
        return std::pair{a, b};
    };
    // A plain pair such as [1, 4] is tried first. A list of two pairs does not pass for one,
    // because its members are lists and not whole numbers.
    if (auto one = range(each)) {
        ranges.push_back(*one);
    } else if (each.is_array() && !each.empty()) {
        for (const json& r : each) {
            auto rr = range(r);
            if (!rr) return std::nullopt;
            ranges.push_back(*rr);
        }
    } else {
        return std::nullopt;
    }
    // Starts from one empty prefix, and each range multiplies the list: [1, 2] makes two lists, a
    // following [5, 7] makes six.
    std::vector<std::vector<int>> out{{}};
    for (auto [a, b] : ranges) {
        std::vector<std::vector<int>> next;
        for (const auto& prefix : out)
            for (int n = a; n <= b; ++n) {
                next.push_back(prefix);
                next.back().push_back(n);
            }
        out = std::move(next);
    }
    return out;
}

// An entry may give "path", "paths" or both, and the single one comes first. Members that are not
// strings are passed over; if nothing is left, expand() reports the entry.
std::vector<std::string> pathsOf(const json& entry) {
    std::vector<std::string> out;
    if (entry.contains("path") && entry.at("path").is_string()) out.push_back(entry.at("path").get<std::string>());
    if (entry.contains("paths") && entry.at("paths").is_array())
        for (const json& p : entry.at("paths"))
            if (p.is_string()) out.push_back(p.get<std::string>());
    return out;
}

// Names the entry by its first path as written, with the %d still in it, so the message can be
// found again in the manifest.
std::string nameOf(const json& entry) {
    auto paths = pathsOf(entry);
    return paths.empty() ? std::string("an entry without a path") : "\"" + paths.front() + "\"";
}

// When a shape has several of the keys, the first in the order ellipse, rect, polygon, line
// decides. A malformed shape gives nothing, and lookOf() then refuses the whole picture.
std::optional<Shape> shapeOf(const json& j) {
    if (!j.is_object()) return std::nullopt;
    Shape s;
    auto numbers = [](const json& v, std::size_t n) -> std::optional<std::vector<float>> {
        if (!v.is_array() || v.size() != n) return std::nullopt;
        std::vector<float> out;
        for (const json& x : v) {
            if (!x.is_number()) return std::nullopt;
            out.push_back(x.get<float>());
        }
        return out;
    };
    auto pointList = [](const json& v) -> std::optional<std::vector<Vec2>> {
        // Two points are enough for a line; the polygon branch asks for three itself.
        if (!v.is_array() || v.size() < 2) return std::nullopt;
        std::vector<Vec2> out;
        for (const json& p : v) {
            auto q = pointOf(p);
            if (!q) return std::nullopt;
            out.push_back(*q);
        }
        return out;
    };
    if (j.contains("ellipse")) {
        auto v = numbers(j.at("ellipse"), 4);
        if (!v) return std::nullopt;
        s.type = Shape::Type::Ellipse;
        // Two points carry four numbers: the centre, then the two radii. A rect is packed the same
        // way, as its corner and then its width and height.
        s.points = {{(*v)[0], (*v)[1]}, {(*v)[2], (*v)[3]}};
    } else if (j.contains("rect")) {
        auto v = numbers(j.at("rect"), 4);
        if (!v) return std::nullopt;
        s.type = Shape::Type::Rect;
        s.points = {{(*v)[0], (*v)[1]}, {(*v)[2], (*v)[3]}};
        // A radius that is not a number is passed over and the default stays. "width" and "cut"
        // are treated alike, whereas a wrong colour refuses the shape.
        if (j.contains("radius") && j.at("radius").is_number()) s.radius = j.at("radius").get<float>();
    } else if (j.contains("polygon")) {
        auto v = pointList(j.at("polygon"));
        if (!v || v->size() < 3) return std::nullopt;
        s.type = Shape::Type::Polygon;
        s.points = *v;
    } else if (j.contains("line")) {
        auto v = pointList(j.at("line"));
        if (!v) return std::nullopt;
        s.type = Shape::Type::Line;
        s.points = *v;
        if (j.contains("width") && j.at("width").is_number()) s.width = j.at("width").get<float>();
    } else {
        return std::nullopt;
    }
    if (j.contains("colour")) {
        auto c = j.at("colour").is_string() ? hexColour(j.at("colour").get<std::string>()) : std::nullopt;
        if (!c) return std::nullopt;
        s.colour = *c;
    }
    if (j.contains("cut") && j.at("cut").is_boolean()) s.cut = j.at("cut").get<bool>();
    return s;
}

// The look of one picture of an entry, `numbers` being what its %d tokens were filled with.
std::optional<PictureLook> lookOf(const json& e, const std::vector<int>& numbers, Problems& problems) {
    const std::string where = nameOf(e);
    PictureLook look;
    auto kind = e.contains("kind") && e.at("kind").is_string() ? kindOf(e.at("kind").get<std::string>()) : std::nullopt;
    if (!kind) {
        problems.add(where, "\"kind\" must be one of backdrop, figure, overlay, brush, tool, button, node, swatch, card");
        return std::nullopt;
    }
    look.kind = *kind;
    auto size = e.contains("size") ? pointOf(e.at("size")) : std::nullopt;
    if (!size || size->x < 1 || size->y < 1 || size->x > 4096 || size->y > 4096) {
        problems.add(where, "\"size\" must be [width, height], each 1 to 4096");
        return std::nullopt;
    }
    // Rounded to whole pixels only after the range check, so 0.6 is refused rather than rounded up
    // to 1.
    look.size = {std::round(size->x), std::round(size->y)};
    if (e.contains("colour")) {
        const json& c = e.at("colour");
        const std::string text = c.is_string() ? c.get<std::string>() : "";
        if (text.rfind("hues", 0) == 0) {
            // "hues" or "hues#aa": the series colour of the last number, with that alpha.
            auto alpha = text.size() == 7 ? hexColour("#000000" + text.substr(5)) : hexColour("#000000ff");
            // The length is checked as well, because a longer word that begins with "hues" would
            // otherwise pass with full alpha.
            if (!alpha || (text.size() != 4 && text.size() != 7)) {
                problems.add(where, "\"hues\" takes an alpha as \"hues#aa\"");
                return std::nullopt;
            }
            float from = 0, to = 360;
            if (e.contains("hueRange")) {
                auto range = pointOf(e.at("hueRange"));
                if (!range) {
                    problems.add(where, "\"hueRange\" must be [from, to] in degrees");
                    return std::nullopt;
                }
                from = range->x, to = range->y;
            }
            // The last number belongs to the token that counts fastest, so with {2, 5} the colour
            // follows 5. An entry without numbers is coloured as number 1, the start of the range.
            look.colour = hueColour(numbers.empty() ? 1 : numbers.back(), alpha->a, from, to);
        } else if (auto hex = hexColour(text)) {
            look.colour = *hex;
        } else {
            problems.add(where, "\"colour\" must be \"#rrggbb\", \"#rrggbbaa\" or \"hues\"");
            return std::nullopt;
        }
    }
    // The role may hold %d tokens too, filled with the numbers of the path, so the pictures of a
    // series can carry different words.
    if (e.contains("role") && e.at("role").is_string()) look.role = fillNumbers(e.at("role").get<std::string>(), numbers);
    if (e.contains("point")) {
        // Its position is not compared with the size: a point outside the picture is allowed.
        look.point = pointOf(e.at("point"));
        if (!look.point) {
            problems.add(where, "\"point\" must be [x, y]");
            return std::nullopt;
        }
    }
    if (e.contains("glyph") && e.at("glyph").is_string()) look.glyph = e.at("glyph").get<std::string>();
    if (e.contains("locked") && e.at("locked").is_boolean()) look.locked = e.at("locked").get<bool>();
    if (e.contains("shapes")) {
        if (!e.at("shapes").is_array()) {
            problems.add(where, "\"shapes\" must be a list");
            return std::nullopt;
        }
        for (const json& s : e.at("shapes")) {
            auto shape = shapeOf(s);
            if (!shape) {
                problems.add(where, "a shape must be one of {ellipse: [cx, cy, rx, ry]}, {rect: [x, y, w, h]}, "
                                    "{polygon: [[x, y], ...]} or {line: [[x, y], ...]}, with an optional colour");
                return std::nullopt;
            }
            look.shapes.push_back(*shape);
        }
    }
    return look;
}

// A string is split at white space, so "synth 0.1 sine 880" gives four words. A word that contains
// a space needs the list form, where a string is kept whole.
std::vector<std::string> wordsOf(const json& v) {
    std::vector<std::string> out;
    if (v.is_string()) {
        std::istringstream in(v.get<std::string>());
        for (std::string w; in >> w;) out.push_back(w);
    } else if (v.is_array()) {
        for (const json& w : v)
            if (w.is_string()) out.push_back(w.get<std::string>());
    }
    return out;
}

// Calls `each(path, numbers)` for every path an entry stands for.
template <class F>
bool expand(const json& e, Problems& problems, F each) {
    // Calls run path by path, and inside a path through all combinations: two paths with "each"
    // [1, 4] make eight calls.
    auto paths = pathsOf(e);
    if (paths.empty()) {
        problems.add(nameOf(e), "needs \"path\" or \"paths\"");
        return false;
    }
    auto combos = combinations(e);
    if (!combos) {
        problems.add(nameOf(e), "\"each\" must be [from, to] or a list of them, one for each %d");
        return false;
    }
    for (const auto& pattern : paths)
        for (const auto& numbers : *combos) each(fillNumbers(pattern, numbers), numbers);
    return true;
}

}  // namespace

// With {3}, "8-%d.png" becomes "8-3.png".
std::string fillNumbers(const std::string& pattern, const std::vector<int>& numbers) {
    return fillPath(pattern, std::vector<PathArg>(numbers.begin(), numbers.end()));
}

// Gets the words to speak from a file name: "sfx/108/spa/13-Great!.mp3" loses folder and
// extension, then the leading "13-", and leaves "Great!". Without a slash, npos + 1 wraps to 0 and
// the whole name is used. A name that is only a number keeps it.
std::string sentenceOf(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    std::size_t i = 0;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    // Only a number followed by a separator is a line number ("9-Oh", "2 - Thanks", "11 Where").
    if (i > 0 && i < name.size() && (name[i] == ' ' || name[i] == '-' || name[i] == '_')) {
        while (i < name.size() && (name[i] == ' ' || name[i] == '-' || name[i] == '_')) ++i;
        name.erase(0, i);
    }
    for (char& c : name)
        if (c == '_' || c == '~' || c == '+') c = ' ';
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

namespace {

// A sheet entry's frames and atlas name, or nothing (with a problem) when it lacks them.
std::optional<SheetEntry> sheetOf(const json& e, const std::string& path, const std::vector<int>& numbers,
                                  Problems& problems) {
    // All three keys are checked before use, so the at() calls further down cannot fail on a
    // missing one.
    const bool named = e.contains("texture") && e.at("texture").is_string() && e.contains("frames") &&
                       e.at("frames").is_string() && e.contains("frameEach");
    std::optional<std::vector<std::vector<int>>> frameNumbers;
    // The frame numbers are wrapped as an "each", so they follow the same rules as the entry's
    // own; [1, 4] gives four frames. If a key is missing, frameNumbers stays empty and one message
    // covers both cases.
    if (named) frameNumbers = combinations(json{{"each", e.at("frameEach")}});
    if (!frameNumbers || frameNumbers->size() > 64) {
        problems.add(nameOf(e), "a sheet needs \"texture\", \"frames\" (a name with %d) and \"frameEach\" "
                                "(its numbers, up to 64 frames)");
        return std::nullopt;
    }
    SheetEntry sheet;
    sheet.path = path;
    // The texture takes the entry's numbers, the frame names below take only their own.
    sheet.texture = fillNumbers(e.at("texture").get<std::string>(), numbers);
    for (const auto& n : *frameNumbers) sheet.frames.push_back(fillNumbers(e.at("frames").get<std::string>(), n));
    return sheet;
}

// An emitter entry's description keys, or nothing (with a problem) when it has no numbers.
std::optional<EmitterEntry> emitterOf(const json& e, const std::string& path, Problems& problems) {
    EmitterEntry emitter;
    emitter.path = path;
    if (e.contains("keys") && e.at("keys").is_object()) {
        for (const auto& [key, value] : e.at("keys").items()) {
            if (value.is_number()) emitter.numbers[key] = value.get<double>();
            else if (value.is_string()) emitter.strings[key] = value.get<std::string>();
        }
    }
    if (emitter.numbers.empty()) {
        problems.add(nameOf(e), "an emitter needs \"keys\": the description's numbers");
        return std::nullopt;
    }
    return emitter;
}

// A sound entry as a voice, an effect or music, or nothing (with a problem) when it has
// nothing to play.
std::optional<SoundEntry> soundOf(const json& e, const std::string& path, Problems& problems) {
    const std::string kind = e.contains("kind") && e.at("kind").is_string() ? e.at("kind").get<std::string>() : "";
    SoundEntry sound;
    sound.path = path;
    if (kind == "voice") {
        sound.kind = SoundEntry::Kind::Voice;
        // Without "say" the words come from the file name, so a voice file named after its
        // sentence needs only its path.
        sound.say = e.contains("say") && e.at("say").is_string() ? e.at("say").get<std::string>() : sentenceOf(path);
    } else if (kind == "effect" && e.contains("sox")) {
        sound.kind = SoundEntry::Kind::Effect;
        sound.sox = wordsOf(e.at("sox"));
    } else if (kind == "music" && e.contains("notes")) {
        sound.kind = SoundEntry::Kind::Music;
        sound.notes = wordsOf(e.at("notes"));
        if (e.contains("beat") && e.at("beat").is_number()) sound.beat = e.at("beat").get<double>();
    } else {
        problems.add(nameOf(e), "a sound is a \"voice\", an \"effect\" with \"sox\" or \"music\" with \"notes\"");
        return std::nullopt;
    }
    // The limits of the beat are themselves refused, so 0.02 and 5 do not pass. A voice file
    // called "12-.mp3" is refused too, because nothing is left of its name once the number is
    // taken off.
    if ((sound.kind == SoundEntry::Kind::Effect && sound.sox.empty()) ||
        (sound.kind == SoundEntry::Kind::Music && (sound.notes.empty() || !(sound.beat > 0.02 && sound.beat < 5))) ||
        (sound.kind == SoundEntry::Kind::Voice && sound.say.empty())) {
        problems.add(nameOf(e), "the sound has nothing to play");
        return std::nullopt;
    }
    return sound;
}

}  // namespace

// A file that cannot be read gives an empty manifest with one error, so callers have a single
// place to check for unreadable and for malformed input.
Manifest Manifest::load(const std::string& file) {
    FileUtils::ReadFailure failure;
    const std::optional<std::string> text = FileUtils::readFile(file, FileUtils::kDefaultMaxBytes, &failure);
    if (!text) {
        Manifest m;
        m.errors_.push_back(file + ": cannot be read (" + failure.why + ")");
        return m;
    }
    return parse(*text, file);
}

Manifest Manifest::parse(const std::string& text, const std::string& name) {
    Manifest m;
    Problems problems{m.errors_};
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // line tests.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problems.add(name, "not a JSON object");
        return m;
    }
    // Returns a reference, so the loops below walk the document itself without copying. A missing
    // list is fine and counts as empty; a value that is not a list is reported and then also
    // treated as empty. The empty one is static because it has to outlive the call.
    auto list = [&](const char* key) -> const json& {
        static const json empty = json::array();
        if (!doc.contains(key)) return empty;
        if (!doc.at(key).is_array()) {
            problems.add(name, std::string("\"") + key + "\" must be a list");
            return empty;
        }
        return doc.at(key);
    };
    std::set<std::string> seen;
    // Both a path and a sheet's texture go through here, so a picture and a sheet cannot write to
    // the same name. The second user is reported and dropped, the first stays.
    auto claim = [&](const std::string& path, const json& e) {
        if (seen.insert(path).second) return true;
        problems.add(nameOf(e), "\"" + path + "\" is named twice in the manifest");
        return false;
    };

    if (doc.contains("voice")) m.voice_ = wordsOf(doc.at("voice"));

    for (const json& e : list("pictures")) {
        expand(e, problems, [&](const std::string& path, const std::vector<int>& numbers) {
            auto look = lookOf(e, numbers, problems);
            // The look is tested first, so a picture that could not be read does not use up its
            // path.
            if (look && claim(path, e)) m.pictures_.push_back({path, std::move(*look)});
        });
    }
    for (const json& e : list("sheets")) {
        expand(e, problems, [&](const std::string& path, const std::vector<int>& numbers) {
            std::optional<SheetEntry> sheet = sheetOf(e, path, numbers, problems);
            // Leaves only the lambda; expand() goes on with the entry's next path.
            if (!sheet) return;
            auto look = lookOf(e, numbers, problems);
            // A sheet takes two names. If "path" has a %d and "texture" has none, the second sheet
            // of the series asks for the same texture again and is reported.
            if (!look || !claim(path, e) || !claim(sheet->texture, e)) return;
            sheet->look = std::move(*look);
            m.sheets_.push_back(std::move(*sheet));
        });
    }
    for (const json& e : list("emitters")) {
        expand(e, problems, [&](const std::string& path, const std::vector<int>&) {
            std::optional<EmitterEntry> emitter = emitterOf(e, path, problems);
            if (emitter && claim(path, e)) m.emitters_.push_back(std::move(*emitter));
        });
    }
    for (const json& e : list("sounds")) {
        expand(e, problems, [&](const std::string& path, const std::vector<int>&) {
            std::optional<SoundEntry> sound = soundOf(e, path, problems);
            if (sound && claim(path, e)) m.sounds_.push_back(std::move(*sound));
        });
    }
    // The maps hold positions rather than pointers, so they stay right when the manifest is moved
    // or copied.
    for (std::size_t i = 0; i < m.pictures_.size(); ++i) m.pictureIndex_[m.pictures_[i].path] = i;
    for (std::size_t i = 0; i < m.sounds_.size(); ++i) m.soundIndex_[m.sounds_[i].path] = i;
    return m;
}

// Null when no picture has this path; the files of a sheet are not found here. The pointer leads
// into the manifest's own list and lasts no longer than that.
const PictureEntry* Manifest::picture(const std::string& path) const {
    auto it = pictureIndex_.find(path);
    return it == pictureIndex_.end() ? nullptr : &pictures_[it->second];
}

const SoundEntry* Manifest::sound(const std::string& path) const {
    auto it = soundIndex_.find(path);
    return it == soundIndex_.end() ? nullptr : &sounds_[it->second];
}

// A sheet adds two names, its description and its texture. Within a kind the order is that of the
// manifest.
std::vector<std::string> Manifest::allPaths() const {
    std::vector<std::string> out;
    for (const auto& p : pictures_) out.push_back(p.path);
    for (const auto& s : sheets_) {
        out.push_back(s.path);
        out.push_back(s.texture);
    }
    for (const auto& e : emitters_) out.push_back(e.path);
    for (const auto& s : sounds_) out.push_back(s.path);
    return out;
}

}  // namespace engine::standin
