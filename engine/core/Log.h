#pragma once
// The engine's one log: every line goes to the console and to each registered sink
// (the player's trace, a test's capture).
#include <cstdint>
#include <functional>
#include <string>

namespace engine::log {

using Sink = std::function<void(const std::string& line)>;

void write(const std::string& line);
// Returns an id for removeSink.
int addSink(Sink sink);
void removeSink(int id);
// Console output can be silenced (tests keep their output short).
void setConsoleEnabled(bool on);

}  // namespace engine::log
