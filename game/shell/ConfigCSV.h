#pragma once
// The small comma-separated configuration file ("app.csv"): rows keyed by their first field,
// with typed lookups whose value depends on the device class. Row 1 is the header; field 2
// holds the small-phone value (and the fallback), 3 the tall phone's, 4 the tablet's; fields 5
// to 7 the same for the coordinate lookups.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace game {

class ConfigCSV : public engine::Ref {
public:
    using Row = std::vector<std::string>;
    // One item reads as a number; zero or several as the list of those that are numbers.
    using Number = std::variant<double, std::vector<double>>;
    using Coord = std::pair<std::optional<std::string>, std::optional<engine::Vec2>>;

    // The largest file read: the game's table is a few kilobytes.
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;

    // Reads `file` (relative to the asset root) through the host's whole-file read; one over
    // kMaxFileBytes is refused from its size and reads as an empty table. A malformed
    // quoted field throws engine::ScriptError naming the file and line, with the stack of the
    // place that found it: no object is made.
    static engine::Ptr<ConfigCSV> create(const std::string& file);
    // The same from text already in hand; `name` is only for the log and errors.
    static engine::Ptr<ConfigCSV> createFromText(std::string_view text, const std::string& name);

    // Header rule: the first row is the header and no lookup matches it.
    bool ignoreHeader = true;

    // The first row after the header whose key is `key`; the empty row when there is none.
    const Row& line(std::string_view key) const;
    // Every row after the header whose key contains `text` (plain substring), in file order.
    std::vector<Row> linesKeyContains(std::string_view text) const;

    std::optional<std::string> string(std::string_view key) const;
    std::optional<Number> number(std::string_view key) const;
    // Exactly two numbers, or no value.
    std::optional<engine::Vec2> point(std::string_view key) const;
    std::optional<engine::Size> size(std::string_view key) const;
    // The text picked from fields 2 to 4 and the point picked from fields 5 to 7.
    Coord stringCoord(std::string_view key) const;

    // For every row of linesKeyContains(text), what the single-row form gives; rows giving no
    // value are left out (the coordinate form gives a pair for every row).
    std::vector<std::string> stringKeyContains(std::string_view text) const;
    std::vector<Number> numberKeyContains(std::string_view text) const;
    std::vector<engine::Vec2> pointKeyContains(std::string_view text) const;
    std::vector<engine::Size> sizeKeyContains(std::string_view text) const;
    std::vector<Coord> stringCoordKeyContains(std::string_view text) const;

    // Carriage returns become line feeds, then each pair of line feeds one (left to right,
    // no overlap); the pieces between line feeds, plus the piece after the last one.
    static std::vector<std::string> splitLines(std::string_view text);
    // The fields of one line (untrimmed). A quoted field without its closing quote, or a
    // closing quote followed by anything but the separator or the end, throws engine::ScriptError.
    static std::vector<std::string> parseCSVLine(std::string_view line, char separator = ',',
                                                 const std::function<void(std::vector<std::string>&)>& callback = {});

    // The rows and their keys, in file order (header included).
    const std::vector<Row>& rows() const { return csvtable_; }
    const std::vector<std::string>& keys() const { return csvkeys_; }
    const std::vector<std::string>& lines() const { return csvlines_; }

private:
    ConfigCSV() = default;
    void parse(std::string_view text, const std::string& name);
    std::size_t firstRow() const { return ignoreHeader ? 1 : 0; }

    static std::optional<std::string> pick(const Row& row, std::size_t first);
    static std::optional<Number> readNumber(const std::optional<std::string>& text);
    static std::optional<engine::Vec2> readPair(const std::optional<std::string>& text);

    std::vector<std::string> csvlines_;
    std::vector<Row> csvtable_;
    std::vector<std::string> csvkeys_;
};

}  // namespace game
