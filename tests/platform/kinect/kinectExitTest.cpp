// A replay that the stand-in driver library cannot read: the library prints its message and
// calls exit from the capture thread. Seen from outside, on a probe program whose main thread
// keeps working meanwhile: the process ends with the library's message and status 1, and
// nothing else (no sanitizer report of state destroyed under the main thread).
#include <gtest/gtest.h>

#include <string>

#include "commandResult.h"
#include "temporaryFolder.h"

TEST(KinectReplayExit, UnreadableRecordingEndsTheProcessWithTheLibrarysMessage) {
    const std::string frame = "P5 640 480 65535\n" + std::string(640 * 480 * 2 - 1, '\x02') + '\0';
    struct Case {
        const char* what;
        std::string index;
        std::string depthFile;  // d-1.000000-1.pgm, when not empty
        const char* message;
    };
    const Case cases[] = {
        {"garbage index", "\x01\xfe garbage \x7f\n\x03", "", "Cannot open file"},
        {"depth file whose header line the library cannot read", "d-1.000000-1.pgm\n",
         std::string("P5\0 640 480 65535\n", 19) + std::string(640 * 480 * 2, '\x05'), "incorrect formatting"},
        {"a good frame, then a listed file missing", "d-1.000000-1.pgm\nd-1.100000-2.pgm\n", frame,
         "Cannot open file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        temporaryFolder folder("kinectExit");
        folder.write("INDEX.txt", c.index);
        if (!c.depthFile.empty()) folder.write("d-1.000000-1.pgm", c.depthFile);
        commandResult r = runCommand("FAKENECT_PATH='" + folder.path.string() + "' timeout 30 " + KINECT_EXIT_PROBE + " 2>&1");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
    }
}
