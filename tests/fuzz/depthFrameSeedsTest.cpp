// The depth-frame fuzz target's committed seeds: each one decodes into the frames it was
// written for and takes the trackers as deep as it should (an arm accepted, the hand tracked,
// a thumb found, its angle followed), so that fuzzing starts from inputs that reach the whole
// tracking step.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "depthFrameRun.h"
#include "frameScript.h"
#include "ofControlPanel.h"
#include "trackingPanel.h"

ofControlPanel* guiPtr = nullptr;

namespace {

std::vector<std::uint8_t> readSeed(const std::string& name) {
    std::ifstream in(std::string(STRIVEX_FRAME_SEEDS_DIR) + "/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

depthFrameRun runSeed(const std::string& name) {
    std::vector<std::uint8_t> bytes = readSeed(name);
    ofControlPanel panel;
    trackingPanel::addDefaults(panel);
    guiPtr = &panel;
    depthFrameRun run;
    run.run(frameScript::decode(bytes.data(), bytes.size()), panel);
    guiPtr = nullptr;
    return run;
}

}  // namespace

struct seedReach {
    const char* name;
    int framesShown;
    bool armAccepted;
    bool handTracked;
    bool thumbFound;      // required where true; the others may or may not find one
    bool thumbConfident;  // a thumb found often enough that its angle is followed; required where true
};

// The scenes reach the thumb, the resting ones until its angle is followed; a tiny movie, tuned
// limits, a half-size movie and the figure of plain shapes stop earlier; the empty frames find nobody.
const seedReach seedReaches[] = {
    {"rest", 10, true, true, true, true},
    {"whitePixelsFiltered", 10, true, true, true, true},
    {"sweep", 8, true, true, true, false},
    {"walkOutAndBack", 12, true, true, true, false},
    {"fastForearm", 8, true, true, true, false},
    {"noisy", 8, true, true, true, false},
    {"clutter", 8, true, true, true, false},
    {"halfSizeMovie", 8, true, true, false, false},
    {"tunedToTheLimits", 8, true, true, false, false},
    {"stickFigure", 8, true, true, false, false},
    {"smallMovie", 10, false, false, false, false},
    {"empty", 6, false, false, false, false},
};

TEST(depthFrameSeedsTest, EachSeedReachesTheTrackingStagesItWasWrittenFor) {
    for (const seedReach& expected : seedReaches) {
        SCOPED_TRACE(expected.name);
        depthFrameRun run = runSeed(expected.name);
        EXPECT_EQ(run.framesShown, expected.framesShown);
        EXPECT_EQ(run.armsAccepted > 0, expected.armAccepted);
        EXPECT_EQ(run.handsTracked > 0, expected.handTracked);
        if (expected.thumbFound) {
            EXPECT_GT(run.thumbsFound, 0);
        }
        if (expected.thumbConfident) {
            EXPECT_GT(run.confidentThumbs, 0);
        }
    }
}
