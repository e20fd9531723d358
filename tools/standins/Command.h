#pragma once
// Runs a program with its arguments (no shell, so no quoting), waiting for it to end.
#include <string>
#include <vector>

namespace engine::standin {

struct CommandResult {
    int exitCode = -1;   // 127: the program is not installed
    std::string output;  // what it wrote to its error stream, cut to a few lines
    bool ok() const { return exitCode == 0; }
};

// `argv[0]` is looked up on PATH; `scratchFile` receives the program's error stream.
CommandResult runCommand(const std::vector<std::string>& argv, const std::string& scratchFile);

}  // namespace engine::standin
