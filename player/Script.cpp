/*
 * Turns script text into a list of commands and stops with an exception at the first bad line.
 * Loading a file reads it whole and hands the text to the parser, which cuts it into lines, drops
 * comments, splits the rest into words and gives those to a parser object made for that one line.
 * A table of names and argument patterns drives the lookup, the error messages and the way back
 * from kind to name.
 */
#include "player/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace player {
namespace {

// The casts are needed because std::isspace is undefined for negative values, which bytes above
// 127 have where char is signed. A carriage return counts as space, so a CRLF line gives the same
// words as an LF one.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

struct Syntax {
    CommandKind kind;
    std::string_view name;
    std::string_view usage;  // the arguments, for messages
};

// A command needs a row here: without one its name is rejected as unknown, and commandName() gives
// "?" for its kind.
constexpr Syntax kSyntax[] = {
    {CommandKind::Wait, "wait", "S"},
    {CommandKind::Down, "down", "X Y"},
    {CommandKind::Move, "move", "X Y"},
    {CommandKind::Up, "up", "X Y"},
    {CommandKind::Cancel, "cancel", "X Y"},
    {CommandKind::Tap, "tap", "X Y"},
    {CommandKind::Drag, "drag", "X1 Y1 X2 Y2 S"},
    {CommandKind::Shake, "shake", ""},
    {CommandKind::Ad, "ad", "NAME"},
    {CommandKind::Background, "background", ""},
    {CommandKind::Foreground, "foreground", ""},
    {CommandKind::Answer, "answer", ""},
    {CommandKind::Screenshot, "screenshot", "FILE"},
};

class LineParser {
public:
    // `words` must hold at least the command name: parse() reads words_[0] unchecked, and
    // expectArgs() subtracts one from the unsigned size.
    LineParser(int line, std::vector<std::string> words) : line_(line), words_(std::move(words)) {}

    Command parse() {
        const Syntax* syntax = nullptr;
        for (auto& s : kSyntax)
            if (s.name == words_[0]) syntax = &s;
        if (!syntax) fail("unknown command '" + words_[0] + "'");
        // Set before the argument checks, since their messages read the name and usage through it.
        syntax_ = syntax;

        Command c;
        c.kind = syntax->kind;
        c.line = line_;
        switch (c.kind) {
            case CommandKind::Wait:
                // The count is checked before words_[1] is read, as in the cases below.
                expectArgs(1);
                c.seconds = duration(1);
                break;
            case CommandKind::Down:
            case CommandKind::Move:
            case CommandKind::Up:
            case CommandKind::Cancel:
            case CommandKind::Tap:
                expectArgs(2);
                c.from = {coordinate(1), coordinate(2)};
                break;
            case CommandKind::Drag:
                expectArgs(5);
                c.from = {coordinate(1), coordinate(2)};
                c.to = {coordinate(3), coordinate(4)};
                c.seconds = duration(5);
                break;
            case CommandKind::Ad:
            case CommandKind::Screenshot:
                expectArgs(1);
                c.text = words_[1];
                break;
            case CommandKind::Shake:
            case CommandKind::Background:
            case CommandKind::Foreground:
            case CommandKind::Answer:
                expectArgs(0);
                break;
        }
        return c;
    }

private:
    [[noreturn]] void fail(const std::string& message) const {
        throw ScriptParseError("script line " + std::to_string(line_) + ": " + message);
    }

    // The command's name in quotes, as the messages show it.
    std::string quotedName() const { return std::string("'").append(syntax_->name).append("'"); }

    void expectArgs(std::size_t n) const {
        if (words_.size() - 1 == n) return;
        if (n == 0) fail(quotedName() + " takes no arguments");
        fail(quotedName() + " needs " + std::string(syntax_->usage) + ", got " + std::to_string(words_.size() - 1) +
             (words_.size() == 2 ? " argument" : " arguments"));
    }

    // The whole word must be a finite number: "5s" stops from_chars short of the end, "1e99" is
    // out of range for a float, and "inf" parses but fails isfinite.
    float number(std::size_t i, std::string_view what) const {
        const std::string& w = words_[i];
        float v = 0;
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v))
            fail(quotedName() + " expects " + std::string(what) + ", got '" + w + "'");
        return v;
    }
    float coordinate(std::size_t i) const { return number(i, "a number for a coordinate"); }
    float duration(std::size_t i) const {
        float v = number(i, "a number of seconds");
        if (v < 0) fail(quotedName() + " needs a duration of 0 or more, got '" + words_[i] + "'");
        return v;
    }

    int line_;
    std::vector<std::string> words_;
    const Syntax* syntax_ = nullptr;
};

}  // namespace

std::string_view commandName(CommandKind kind) {
    for (auto& s : kSyntax)
        if (s.kind == kind) return s.name;
    return "?";
}

Script parseScript(std::string_view text) {
    Script script;
    int lineNo = 0;
    std::size_t pos = 0;
    // Text that ends in a newline gives one last empty line, which is skipped; pos then passes
    // size() and the loop ends.
    while (pos <= text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        // Counted before the skip below, so blank and comment lines keep the numbers in messages
        // equal to the file's.
        ++lineNo;
        // Cuts even inside a word, so no argument can contain '#'.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto words = splitWords(line);
        if (words.empty()) continue;
        script.push_back(LineParser(lineNo, std::move(words)).parse());
    }
    return script;
}

// An empty file gives an empty script, not an error.
Script loadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptParseError("cannot read script '" + path + "'");
    std::ostringstream text;
    text << in.rdbuf();
    return parseScript(text.str());
}

}  // namespace player
