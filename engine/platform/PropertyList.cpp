/*
 * Turns a property list, XML or binary, into a JSON value, or logs one line and returns nothing.
 * Binary input is first rewritten as XML, so both forms pass through parseXml and meet the same
 * checks. There pugixml builds the tree, the optional <plist> wrapper is taken off, and a
 * Converter walks the rest recursively. The Converter carries the value count and the first error
 * across the whole walk, so one instance serves one document.
 */
#include "engine/platform/PropertyList.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "engine/platform/BinaryPropertyList.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

using nlohmann::json;

// The result points into the input, which must outlive it.
std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n";
    auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

bool isBlank(const char* s) { return trim(s).empty(); }

// Strict UTF-8 (no overlong forms, surrogates or code points past U+10FFFF): JSON text must be
// valid, and a value that cannot be written out later is refused here, where the fault is.
bool isValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        // The narrowed ranges below shut out what the lead byte alone would let through: E0 80 80
        // is overlong, ED A0 80 is the surrogate U+D800, F0 80 80 80 is overlong and F4 90 80 80
        // is past U+10FFFF. C0, C1 and F5 to FF are never valid lead bytes.
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) len = 2;
        else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else return false;
        // Checked before the continuation bytes are read, so a sequence cut off at the end of the
        // text is refused without reading past it.
        if (i + len > s.size()) return false;
        auto b1 = static_cast<unsigned char>(s[i + 1]);
        if (b1 < lo || b1 > hi) return false;
        for (size_t k = 2; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if (c < 0x80 || c > 0xBF) return false;
        }
        i += len;
    }
    return true;
}

// from_chars takes no leading '+'; "+-1" stays malformed.
void dropPlus(std::string_view& s) {
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
}

// Input text quoted in a log line: printable ASCII only, and short.
std::string shown(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 40)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (s.size() > 40) out += "...";
    return out;
}

// Walks a parsed document; on the first fault it records why and every caller unwinds.
class Converter {
public:
    std::string error;

    // Converts one element into `out` and calls itself through dict() and array(). The depth limit
    // bounds that recursion, and so the stack used. On false, `error` is set and `out` may be half
    // filled, so callers must drop it.
    bool value(const pugi::xml_node& n, int depth, json& out) {
        if (depth > PropertyList::kMaxDepth) return fail("nesting deeper than " + std::to_string(PropertyList::kMaxDepth));
        if (!count()) return false;
        std::string_view name = n.name();
        if (name == "dict") return dict(n, depth, out);
        if (name == "array") return array(n, depth, out);
        if (name == "true" || name == "false") {
            if (!leaf(n)) return false;
            out = (name == "true");
            return true;
        }
        std::string text;
        // Data and dates stay as their text: base64 is not decoded and a date is not checked.
        if (name == "string" || name == "data" || name == "date") {
            if (!textOf(n, text)) return false;
            out = std::move(text);
            return true;
        }
        if (name == "integer") return textOf(n, text) && integer(text, out);
        if (name == "real") return textOf(n, text) && real(text, out);
        if (name == "key") return fail("<key> outside a <dict>");
        return fail("unknown element <" + shown(name) + ">");
    }

private:
    bool fail(std::string why) {
        // Returns false so that a caller can report and unwind in one statement; the first reason
        // is kept.
        if (error.empty()) error = std::move(why);
        return false;
    }

    // One more value (or key) made.
    bool count() {
        // Keys count as well as values: a dict of two integers comes to 5, one for the dict, two
        // for its keys and two for the integers.
        if (++values_ <= PropertyList::kMaxValues) return true;
        return fail("more than " + std::to_string(PropertyList::kMaxValues) + " values");
    }
    std::uint64_t values_ = 0;

    // Concatenated character data of a leaf element; elements inside it are a fault.
    bool textOf(const pugi::xml_node& n, std::string& out) {
        // Text may come in several nodes, so the pieces are joined: a<![CDATA[b]]>c gives "abc".
        // They are appended to `out`, which callers pass in empty.
        for (auto c : n.children()) {
            switch (c.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata: out += c.value(); break;
            case pugi::node_element: return fail("element <" + shown(c.name()) + "> inside <" + n.name() + ">");
            default: break;  // comments, processing instructions
            }
        }
        if (!isValidUtf8(out)) return fail("invalid UTF-8 inside <" + std::string(n.name()) + ">");
        return true;
    }

    // For elements whose name is their whole value: <true/> and <true> </true> pass,
    // <true>1</true> is a fault.
    bool leaf(const pugi::xml_node& n) {
        std::string text;
        if (!textOf(n, text)) return false;
        if (!trim(text).empty()) return fail("text inside <" + std::string(n.name()) + ">");
        return true;
    }

    // Container children: elements only; stray non-blank text is a fault.
    bool strayText(const pugi::xml_node& c, const char* container) {
        // True means a fault was found and recorded, the reverse of the other methods here, hence
        // the negated fail().
        if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !isBlank(c.value()))
            return !fail(std::string("text inside <") + container + ">");
        return false;
    }

    bool dict(const pugi::xml_node& n, int depth, json& out) {
        out = json::object();
        // Tells which element comes next: empty means a <key>, set means the value for it. Being
        // optional, it keeps an empty key name apart from no key at all.
        std::optional<std::string> key;
        for (auto c : n.children()) {
            if (strayText(c, "dict")) return false;
            if (c.type() != pugi::node_element) continue;
            if (!key) {
                if (std::strcmp(c.name(), "key") != 0)
                    return fail('<' + shown(c.name()) + "> where a <key> was expected in <dict>");
                std::string k;
                if (!count() || !textOf(c, k)) return false;
                key = std::move(k);
                continue;
            }
            if (std::strcmp(c.name(), "key") == 0) return fail("key \"" + shown(*key) + "\" has no value");
            json v;
            if (!value(c, depth + 1, v)) return false;
            out[*key] = std::move(v);  // a repeated key: the later value wins
            key.reset();
        }
        // The children ran out while a key was still waiting for its value.
        if (key) return fail("key \"" + shown(*key) + "\" has no value");
        return true;
    }

    bool array(const pugi::xml_node& n, int depth, json& out) {
        out = json::array();
        for (auto c : n.children()) {
            if (strayText(c, "array")) return false;
            if (c.type() != pugi::node_element) continue;
            json v;
            if (!value(c, depth + 1, v)) return false;
            out.push_back(std::move(v));
        }
        return true;
    }

    bool integer(const std::string& raw, json& out) {
        std::string_view s = trim(raw);
        dropPlus(s);
        if (s.empty()) return fail("empty <integer>");
        const char* end = s.data() + s.size();
        std::int64_t i = 0;
        auto r = std::from_chars(s.data(), end, i);
        // Both tests matter: "12abc" parses without an error but stops at the "a", so it is not
        // taken as 12.
        if (r.ec == std::errc() && r.ptr == end) {
            out = i;
            return true;
        }
        // For example, 9223372036854775808 overflows the signed parse and is stored as unsigned;
        // 18446744073709551616 and -9223372036854775809 fit neither and are refused.
        std::uint64_t u = 0;  // values past the signed range still fit unsigned
        r = std::from_chars(s.data(), end, u);
        if (r.ec == std::errc() && r.ptr == end) {
            out = u;
            return true;
        }
        return fail("bad <integer> \"" + shown(s) + "\"");
    }

    bool real(const std::string& raw, json& out) {
        std::string_view s = trim(raw);
        dropPlus(s);
        if (s.empty()) return fail("empty <real>");
        const char* end = s.data() + s.size();
        double d = 0;
        // from_chars ignores the locale, so the decimal point is a dot everywhere. It accepts
        // "inf" and "nan", which the isfinite test below turns away, and reports 1e999 as out of
        // range.
        auto r = std::from_chars(s.data(), end, d);
        // JSON has no infinity or NaN; such a value in a description file is a fault.
        if (r.ec != std::errc() || r.ptr != end || !std::isfinite(d))
            return fail("bad <real> \"" + shown(s) + "\"");
        out = d;
        return true;
    }
};

std::optional<json> reject(const std::string& source, const std::string& why) {
    log::write("PropertyList: " + source + ": " + why);
    return std::nullopt;
}

std::optional<json> parseXml(std::string_view text, const std::string& sourceName) {
    pugi::xml_document doc;
    // Whitespace-only text is kept when it is an element's only content, so "<string> </string>"
    // keeps its space; between elements it is dropped.
    auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result)
        return reject(sourceName, std::string("bad XML at offset ") + std::to_string(result.offset) + ": " +
                                      result.description());

    // Nodes are handles into `doc`, so it must stay alive until the conversion is done.
    pugi::xml_node root = doc.document_element();
    if (!root) return reject(sourceName, "no root element");
    // The usual wrapper is <plist> around one value; a bare value is read too.
    if (std::strcmp(root.name(), "plist") == 0) {
        pugi::xml_node inner;
        for (auto c : root.children()) {
            if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !isBlank(c.value()))
                return reject(sourceName, "text inside <plist>");
            if (c.type() != pugi::node_element) continue;
            // A null handle means no value has been seen yet, so a second element is caught here;
            // comments were skipped above.
            if (inner) return reject(sourceName, "more than one value inside <plist>");
            inner = c;
        }
        if (!inner) return reject(sourceName, "empty <plist>");
        root = inner;
    }

    Converter conv;
    json out;
    // The root value is at depth 1, and each dict or array around a value adds one.
    if (!conv.value(root, 1, out)) return reject(sourceName, conv.error);
    return out;
}

}  // namespace

std::optional<json> PropertyList::parseString(std::string_view text, const std::string& sourceName) {
    if (!binary_plist::looksBinary(text)) return parseXml(text, sourceName);
    std::string why;
    // The converter gets the same limits as the XML path, plus a size limit, and the XML it
    // returns is counted and checked again by parseXml.
    std::optional<std::string> xml = binary_plist::toXml(text, {kMaxDepth, kMaxValues, kMaxFileBytes}, &why);
    if (!xml) return reject(sourceName, why);
    return parseXml(*xml, sourceName);
}

std::optional<json> PropertyList::parseFile(const std::string& path) {
    FileUtils::ReadFailure failure;
    // Passing `failure` keeps getFileData from logging, so reject() writes the one line, naming
    // the path as the caller gave it.
    auto data = FileUtils::instance().getFileData(path, kMaxFileBytes, &failure);
    if (!data) return reject(path, failure.why);
    return parseString(*data, path);
}

}  // namespace engine
