/*
 * Starts a program directly with posix_spawnp, waits for it and reduces its end to one exit
 * number. The program's error stream goes to the scratch file, whose first three lines become the
 * output text when it fails, so calls that run at the same time need different scratch files.
 */
#include "tools/standins/Command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

extern char** environ;

namespace engine::standin {

CommandResult runCommand(const std::vector<std::string>& argv, const std::string& scratchFile) {
    CommandResult result;
    if (argv.empty()) return result;
    std::vector<char*> args;
    // These pointers borrow argv's strings, and the list must end with a null pointer.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, scratchFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.exitCode = spawned == ENOENT ? 127 : 126;
        result.output = argv[0];
        result.output += spawned == ENOENT ? " is not installed" : ": cannot be started";
        return result;
    }
    int status = 0;
    // A signal can interrupt the wait; without the retry the status would be read before the
    // program has ended.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program killed by a signal gets 128 plus its number, as shells do: signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (!result.ok()) {
        std::ifstream in(scratchFile);
        std::ostringstream text;
        std::string line;
        for (int n = 0; n < 3 && std::getline(in, line); ++n) text << (n ? " / " : "") << line;
        result.output = text.str();
    }
    ::unlink(scratchFile.c_str());
    return result;
}

}  // namespace engine::standin
