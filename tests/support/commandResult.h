#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

// What a shell command printed on its standard output and the status it exited with
// (-1 when it did not exit by itself, as when a signal ended it).
struct commandResult {
    int status = -1;
    std::string output;
};

inline commandResult runCommand(const std::string& command) {
    commandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    int raw = pclose(pipe);
    if (WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    return result;
}
