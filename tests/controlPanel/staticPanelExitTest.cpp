// The end of a program whose control panel has static storage, seen from outside.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

TEST(StaticPanel, ProgramEndsCleanlyWhateverTheOrderOfStaticDestruction) {
    std::string command = std::string("timeout 60 ") + STATIC_PANEL_PROBE + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    int raw = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(raw)) << output;
    EXPECT_EQ(WEXITSTATUS(raw), 0) << output;
    // The panel listed itself although it was made before main; nothing after the probe's own
    // line: no sanitizer report from the panel's destructor or about the list.
    EXPECT_EQ(output, "set up, 1 panel(s) listed\n");
}
