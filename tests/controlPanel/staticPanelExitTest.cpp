// The end of a program whose control panel has static storage, seen from outside.
#include <gtest/gtest.h>

#include <string>

#include "commandResult.h"

TEST(StaticPanel, ProgramEndsCleanlyWhateverTheOrderOfStaticDestruction) {
    commandResult r = runCommand(std::string("timeout 60 ") + STATIC_PANEL_PROBE + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    // The panel listed itself although it was made before main; nothing after the probe's own
    // line: no sanitizer report from the panel's destructor or about the list.
    EXPECT_EQ(r.output, "set up, 1 panel(s) listed\n");
}
