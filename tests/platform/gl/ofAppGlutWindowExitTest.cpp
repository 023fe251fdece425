// The end of a windowed program, seen from outside: a tiny window opened, drawn into and
// ended, in a process of its own, with the status the process exits with.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Result {
    int status = -1;
    std::string output;
};

Result runProbe(const std::string& mode) {
    Result result;
    std::string command = std::string("timeout 60 ") + GL_EXIT_PROBE + " " + mode + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    int raw = pclose(pipe);
    if (WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    return result;
}

TEST(ProgramEnd, EscAndOfExitEndTheProcessAfterExitAndDeletion) {
    struct Case {
        const char* mode;
        int status;
    };
    for (Case c : {Case{"esc", 0}, Case{"exit5", 5}}) {
        Result r = runProbe(c.mode);
        EXPECT_EQ(r.status, c.status) << c.mode << "\n" << r.output;
        // Drawn (red on the left half, the blue background on the right); then the
        // application's exit, the exit event and the deletion, and nothing after.
        EXPECT_EQ(r.output, "setup\ndrawn 255 0 0 | 0 0 255\nexit\nexit event\ndeleted\n") << c.mode;
    }
}

}  // namespace
