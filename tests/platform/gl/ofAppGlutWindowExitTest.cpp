// The end of a windowed program, seen from outside: a tiny window opened, drawn into and
// ended, in a process of its own, with the status the process exits with.
#include <gtest/gtest.h>

#include <string>

#include "commandResult.h"

namespace {

commandResult runProbe(const std::string& mode) {
    return runCommand(std::string("timeout 60 ") + GL_EXIT_PROBE + " " + mode + " 2>/dev/null");
}

TEST(ProgramEnd, EscAndOfExitEndTheProcessAfterExitAndDeletion) {
    struct Case {
        const char* mode;
        int status;
    };
    for (Case c : {Case{"esc", 0}, Case{"exit5", 5}}) {
        commandResult r = runProbe(c.mode);
        EXPECT_EQ(r.status, c.status) << c.mode << "\n" << r.output;
        // Drawn (red on the left half, the blue background on the right); then the
        // application's exit, the exit event and the deletion, and nothing after.
        EXPECT_EQ(r.output, "setup\ndrawn 255 0 0 | 0 0 255\nexit\nexit event\ndeleted\n") << c.mode;
    }
}

}  // namespace
