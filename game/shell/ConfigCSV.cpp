/*
 * Turns CSV text into rows indexed by their first field and answers typed lookups on them. Both
 * factories pass the whole text to parse, which splits it into lines, splits each line into
 * trimmed fields and fills csvkeys_ and csvtable_ in step, so one index serves both. Each lookup
 * finds its row or rows by key, lets pick choose one of three neighbouring fields, and converts
 * that text when asked. Malformed quoting in the file throws while loading; a cell that can't be
 * converted later yields no value.
 */
#include "game/shell/ConfigCSV.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "engine/core/Error.h"
#include "game/base/Globals.h"
#include "host/Utils.h"

namespace game {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Returns a view into the caller's characters, so the result must not outlive them. Text made up
// of blanks gives an empty view.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A plain decimal number: optional sign, digits with an optional fraction, optional
// exponent; blanks around it allowed. No hexadecimal, no infinity or NaN.
std::optional<double> decimal(std::string_view text) {
    std::string_view s = trimmed(text);
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." and a lone sign
    // fail.
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // The exponent is scanned with its own index, and i moves past it once a digit has been
        // seen: "2e3" is 2000, "2e" is refused.
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, ++expDigits;
        if (expDigits == 0) return std::nullopt;
        i = j;
    }
    // The whole text has to be a number: "12px" stops at the 'p' and gives no value.
    if (i != s.size()) return std::nullopt;
    // from_chars takes no leading '+'.
    std::string_view body = s.substr(s[0] == '+' ? 1 : 0);
    double value = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // A well-formed number can still be out of range for a double, such as "1e999"; from_chars
    // reports that through ec.
    if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Lets line return a reference when no key matches. Being static, the row outlives every caller,
// and having no fields it makes pick return nothing.
const ConfigCSV::Row& emptyRow() {
    static const ConfigCSV::Row row;
    return row;
}

}  // namespace

engine::Ptr<ConfigCSV> ConfigCSV::create(const std::string& file) {
    // std::clock counts processor time, so time spent waiting for the file may not show in the
    // logged figure.
    const std::clock_t start = std::clock();
    std::string text;
    {
        // Read whole and let go of the data at once.
        host::FileData data = host::Utils::getFileData(file, kMaxFileBytes);
        text = data.getData();
    }
    engine::Ptr<ConfigCSV> csv(new ConfigCSV());
    csv->parse(text, file);
    applog("ConfigCSV: CSV parsed in %.2f seconds", static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    return csv;
}

engine::Ptr<ConfigCSV> ConfigCSV::createFromText(std::string_view text, const std::string& name) {
    const std::clock_t start = std::clock();
    engine::Ptr<ConfigCSV> csv(new ConfigCSV());
    csv->parse(text, name);
    applog("ConfigCSV: CSV parsed in %.2f seconds", static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    return csv;
}

// Appends to the keys and the table, so it expects a newly made object, as both factories give it.
// A bad line ends the load with an exception that names the line and the source.
void ConfigCSV::parse(std::string_view text, const std::string& name) {
    csvlines_ = splitLines(text);
    applog("total %d CSV lines in file %s", static_cast<int>(csvlines_.size()), name.c_str());
    for (std::size_t n = 0; n < csvlines_.size(); ++n) {
        Row fields;
        try {
            fields = parseCSVLine(csvlines_[n]);
        } catch (const engine::ScriptError& e) {
            // Still the stack of the line reader, where the fault was found.
            throw engine::ScriptError(std::string(e.what()) + " in line " + std::to_string(n + 1) + " of " + name,
                                      e.stackTrace());
        }
        if (fields.empty()) continue;  // keeps rows and keys paired one to one
        // Trimming comes after the quotes are gone, so blanks at the edges of a quoted field are
        // lost too.
        for (auto& f : fields) f = std::string(trimmed(f));
        // The key is copied before the row is moved into the table; the other way round it would
        // be read from an emptied row.
        csvkeys_.push_back(fields.front());
        csvtable_.push_back(std::move(fields));
    }
}

// Lines are cut without regard to quotes, so a quoted field can't span a line break.
std::vector<std::string> ConfigCSV::splitLines(std::string_view text) {
    std::string lf(text);
    for (auto& c : lf)
        if (c == '\r') c = '\n';
    std::string joined;
    joined.reserve(lf.size());
    // Folds each pair of breaks into one, which makes "\r\n" a single break: "a\r\nb" becomes
    // "a\n\nb", then "a\nb". Four breaks in a row leave two, hence one empty line between the
    // texts.
    for (std::size_t i = 0; i < lf.size(); ++i) {
        joined += lf[i];
        if (lf[i] == '\n' && i + 1 < lf.size() && lf[i + 1] == '\n') ++i;
    }
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        if (joined[i] != '\n') continue;
        lines.emplace_back(joined, from, i - from);
        from = i + 1;
    }
    // The rest after the last break is added even when empty. Such a line yields no fields, and
    // parse skips it.
    lines.emplace_back(joined, from);
    return lines;
}

// Quoting counts when the quote is the very first character of a field; after a leading blank, the
// quotes are ordinary text. An empty line gives no fields, and "a,,b" gives three, the middle one
// empty.
std::vector<std::string> ConfigCSV::parseCSVLine(std::string_view line, char separator,
                                                 const std::function<void(std::vector<std::string>&)>& callback) {
    std::vector<std::string> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        if (line[pos] == '"') {
            std::string field;
            std::size_t from = pos + 1;
            for (;;) {
                const std::size_t close = line.find('"', from);
                if (close == line.npos) throw engine::ScriptError("ConfigCSV: unmatched \" in a quoted field");
                field.append(line.substr(from, close - from));
                // A doubled quote stands for one quote inside the field: "x""y" in quotes reads as
                // x"y, and the search goes on behind the pair.
                if (close + 1 < line.size() && line[close + 1] == '"') {
                    field += '"';
                    from = close + 2;
                    continue;
                }
                pos = close + 1;
                break;
            }
            fields.push_back(std::move(field));
            if (pos == line.size()) break;
            if (line[pos] != separator)
                throw engine::ScriptError("ConfigCSV: unexpected character after a quoted field");
            ++pos;  // a separator at the very end adds no empty field
        } else {
            const std::size_t sep = line.find(separator, pos);
            if (sep == line.npos) {
                fields.emplace_back(line.substr(pos));
                break;
            }
            fields.emplace_back(line.substr(pos, sep - pos));
            pos = sep + 1;
        }
    }
    // The callback gets the fields by reference before they are returned, so it can change the
    // result.
    if (callback) callback(fields);
    return fields;
}

// --- lookups -----------------------------------------------------------------------------

const ConfigCSV::Row& ConfigCSV::line(std::string_view key) const {
    // With duplicate keys the first row from firstRow() on wins. The reference points into the
    // table or to the shared empty row.
    for (std::size_t i = firstRow(); i < csvkeys_.size(); ++i)
        if (csvkeys_[i] == key) return csvtable_[i];
    return emptyRow();
}

std::vector<ConfigCSV::Row> ConfigCSV::linesKeyContains(std::string_view text) const {
    std::vector<Row> out;
    // A case-sensitive substring match in file order; an empty text matches every row. The rows
    // are copies.
    for (std::size_t i = firstRow(); i < csvkeys_.size(); ++i)
        if (csvkeys_[i].find(text) != std::string::npos) out.push_back(csvtable_[i]);
    return out;
}

// Fields first to first + 2 are alternatives for one value, and G::iOSValue chooses among them. A
// missing or empty choice falls back to the first: with "10", "", "30" and the second chosen, the
// result is "10". Nothing is returned when the row ends before `first`; an empty first field comes
// back as an empty string.
std::optional<std::string> ConfigCSV::pick(const Row& row, std::size_t first) {
    auto field = [&](std::size_t i) -> std::optional<std::string> {
        if (i < row.size()) return row[i];
        return std::nullopt;
    };
    std::optional<std::string> a = field(first), b = field(first + 1), c = field(first + 2);
    std::optional<std::string> chosen = G::iOSValue(a, b, c);
    if (!chosen || chosen->empty()) return a;
    return chosen;
}

// One item gives a single number, otherwise a list: "5" is 5 and "3,4" is {3, 4}. In the file such
// a list must be quoted to stay one field.
std::optional<ConfigCSV::Number> ConfigCSV::readNumber(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::vector<std::string> items;
    try {
        items = parseCSVLine(*text);
    } catch (const std::runtime_error& e) {
        // A value is read long after the file: a bad one is no value, never an error.
        applog("ConfigCSV: cannot read numbers from \"%s\": %s", text->c_str(), e.what());
        return std::nullopt;
    }
    if (items.size() == 1) {
        auto v = decimal(items.front());
        if (!v) return std::nullopt;
        // Made in place: a Number moved into the optional draws a false -Wmaybe-uninitialized
        // from GCC 12.
        return std::optional<Number>(std::in_place, *v);
    }
    // Unreadable items are dropped, so "1,x,3" gives {1, 3}. Empty text has no items and gives an
    // empty list, which differs from no value.
    std::vector<double> list;
    for (const auto& item : items)
        if (auto v = decimal(item)) list.push_back(*v);
    return Number{std::move(list)};
}

std::optional<engine::Vec2> ConfigCSV::readPair(const std::optional<std::string>& text) {
    auto n = readNumber(text);
    if (!n) return std::nullopt;
    // A single number is not a pair; the list must hold exactly two readable numbers, which are
    // narrowed to float.
    const auto* list = std::get_if<std::vector<double>>(&*n);
    if (!list || list->size() != 2) return std::nullopt;
    return engine::Vec2{static_cast<float>((*list)[0]), static_cast<float>((*list)[1])};
}

// Field 0 is the key, so values start at 1. An unknown key gives no value, and number, point and
// size pass that on.
std::optional<std::string> ConfigCSV::string(std::string_view key) const { return pick(line(key), 1); }

std::optional<ConfigCSV::Number> ConfigCSV::number(std::string_view key) const { return readNumber(string(key)); }

std::optional<engine::Vec2> ConfigCSV::point(std::string_view key) const { return readPair(string(key)); }

std::optional<engine::Size> ConfigCSV::size(std::string_view key) const {
    auto p = point(key);
    if (!p) return std::nullopt;
    return engine::Size{p->x, p->y};
}

ConfigCSV::Coord ConfigCSV::stringCoord(std::string_view key) const {
    const Row& row = line(key);
    // The row holds the text alternatives in fields 1 to 3 and the coordinate alternatives in 4 to
    // 6. Either part may be missing without affecting the other.
    return {pick(row, 1), readPair(pick(row, 4))};
}

// Rows without a value are left out here and in the number, point and size variants, so positions
// in the result need not match those of linesKeyContains.
std::vector<std::string> ConfigCSV::stringKeyContains(std::string_view text) const {
    std::vector<std::string> out;
    for (const auto& row : linesKeyContains(text))
        if (auto v = pick(row, 1)) out.push_back(std::move(*v));
    return out;
}

std::vector<ConfigCSV::Number> ConfigCSV::numberKeyContains(std::string_view text) const {
    std::vector<Number> out;
    for (const auto& row : linesKeyContains(text))
        if (auto v = readNumber(pick(row, 1))) out.push_back(std::move(*v));
    return out;
}

std::vector<engine::Vec2> ConfigCSV::pointKeyContains(std::string_view text) const {
    std::vector<engine::Vec2> out;
    for (const auto& row : linesKeyContains(text))
        if (auto v = readPair(pick(row, 1))) out.push_back(*v);
    return out;
}

std::vector<engine::Size> ConfigCSV::sizeKeyContains(std::string_view text) const {
    std::vector<engine::Size> out;
    for (const auto& row : linesKeyContains(text))
        if (auto v = readPair(pick(row, 1))) out.push_back({v->x, v->y});
    return out;
}

std::vector<ConfigCSV::Coord> ConfigCSV::stringCoordKeyContains(std::string_view text) const {
    std::vector<Coord> out;
    // Keeps one entry per matching row, even when both parts are missing.
    for (const auto& row : linesKeyContains(text)) out.push_back({pick(row, 1), readPair(pick(row, 4))});
    return out;
}

}  // namespace game
