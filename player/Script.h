#pragma once
// A player script: one command per line, '#' to the end of a line is a comment, blank lines
// are skipped. Points are world points (design points, origin bottom-left).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace player {

enum class CommandKind {
    Wait,        // seconds
    Down,        // from
    Move,        // from
    Up,          // from
    Cancel,      // from
    Tap,         // from
    Drag,        // from, to, seconds
    Shake,
    Ad,          // text: the event name
    Background,
    Foreground,
    Answer,
    Screenshot,  // text: the file
};

struct Command {
    CommandKind kind = CommandKind::Wait;
    int line = 0;  // 1-based, for messages
    engine::Vec2 from, to;
    float seconds = 0;
    std::string text;
};

using Script = std::vector<Command>;

// Malformed script; the message names the line ("script line 7: unknown command 'jump'").
class ScriptParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Script parseScript(std::string_view text);
// Reads and parses a file; a file that cannot be read is a ScriptParseError too.
Script loadScript(const std::string& path);

std::string_view commandName(CommandKind kind);

}  // namespace player
