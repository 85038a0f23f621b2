#pragma once
// Runs a shell command for the tests of the repository's scripts and tools: its exit code and
// everything it printed (stdout and stderr together when the command ends in 2>&1).

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace kestrel {

struct CommandResult {
    int exitCode = -1;  // -1 when the command could not start or did not exit normally
    std::string output;
};

inline CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        result.output += buffer;
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace kestrel
