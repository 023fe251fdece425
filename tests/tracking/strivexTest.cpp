#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "ofUtils.h"
#include "sceneFrame.h"
#include "sceneRenderer.h"
#include "strivex.h"
#include "trackingPanel.h"

ofControlPanel* guiPtr = nullptr;

namespace {

// Hand-made silhouettes on a black 640 by 480 frame (brighter is nearer).
cv::Mat blackFrame() { return cv::Mat::zeros(480, 640, CV_8UC1); }

// Torso, head and legs of a person facing the camera, without the reaching arm.
cv::Mat armlessBody() {
    cv::Mat m = blackFrame();
    cv::rectangle(m, cv::Rect(370, 160, 140, 220), 150, cv::FILLED);
    cv::circle(m, {440, 120}, 35, 140, cv::FILLED);
    cv::rectangle(m, cv::Rect(380, 380, 50, 100), 145, cv::FILLED);
    cv::rectangle(m, cv::Rect(450, 380, 50, 100), 145, cv::FILLED);
    return m;
}

cv::Mat withArm(cv::Mat m, std::initializer_list<cv::Point> path) {
    const cv::Point* prev = nullptr;
    for (const cv::Point& p : path) {
        if (prev != nullptr) cv::line(m, *prev, p, 140, 30);
        prev = &p;
    }
    return m;
}

cv::Mat disc() {
    cv::Mat m = blackFrame();
    cv::circle(m, {450, 240}, 90, 150, cv::FILLED);
    return m;
}

cv::Mat defaultScene() { return scenes::sceneRenderer::renderDepth(scenes::depthScene()); }

cv::Mat nobodyInRange() {
    scenes::depthScene nobody;
    nobody.person = false;
    return scenes::sceneRenderer::renderDepth(nobody);
}

// Arms for the rules of the arm line, joints and wrist. The ridge of a 30 px thick stroke
// runs along its middle; the arm outline goes out along one side of that ridge and back
// along the other, 2 to 4 px apart, with a point every 2 px.

// Straight out to the left at shoulder height: its tip, at x 146, is the outline's only
// peak besides the cut end at the shoulder.
cv::Mat straightArm() { return withArm(armlessBody(), {{375, 175}, {150, 175}}); }

// The straight arm with a short stub standing up from it.
cv::Mat armWithStub(int stubX, int stubTopY) {
    return withArm(straightArm(), {{stubX, 175}, {stubX, stubTopY}});
}

// An arm ending in a cross bar, like a hammer's head: the bar's two ends are peaks.
cv::Mat hammerArm() { return withArm(withArm(armlessBody(), {{375, 175}, {200, 175}}), {{200, 120}, {200, 230}}); }

// Out to the left and straight down beside the body, to the bottom of the frame.
cv::Mat hangingArm() { return withArm(armlessBody(), {{375, 175}, {300, 175}, {300, 440}}); }

// Down into a dip, up again, and down to a hand that hangs lower than the dip.
cv::Mat dippingArm() { return withArm(armlessBody(), {{375, 175}, {270, 215}, {220, 190}, {160, 240}}); }

// An 8-bit image of the given size, 0 but for a 255 box.
cv::Mat boundsWithBox(int width, int height, cv::Rect box) {
    cv::Mat m = cv::Mat::zeros(height, width, CV_8UC1);
    if (box.area() > 0) m(box).setTo(255);
    return m;
}

// The share of the outline's points strictly inside the rectangle.
float shareStrictlyInside(const ofPolyline& line, float x, float y, float w, float h) {
    int inside = 0;
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i].x > x && line[i].x < x + w && line[i].y > y && line[i].y < y + h) inside++;
    }
    return line.size() == 0 ? 0 : float(inside) / float(line.size());
}

// The peak of this frame's outline nearest a point.
const indexPoint* peakNear(const std::vector<indexPoint>& peaks, const ofVec3f& p) {
    const indexPoint* best = nullptr;
    for (const indexPoint& peak : peaks) {
        if (best == nullptr || peak.point.distance(p) < best->point.distance(p)) best = &peak;
    }
    return best;
}

class strivexTest : public testing::Test {
protected:
    void SetUp() override {
        trackingPanel::addDefaults(panel);
        guiPtr = &panel;
    }
    void TearDown() override {
        guiPtr = nullptr;
        ofClearElapsedTimeOverride();
    }

    // One new frame at the given time, as the frame loop hands it over.
    void trackAt(float seconds, const cv::Mat& depth) {
        ofSetElapsedTimeOverride(seconds);
        frame.load(depth);
        testing::internal::CaptureStdout();
        frame.track(tracker, panel);
        output = testing::internal::GetCapturedStdout();
    }

    // One frame at 10 s through a tracker of the case's own (the first frame prints the
    // model's set-up lines, which are not looked at here).
    void trackWith(strivex& own, const cv::Mat& depth) {
        ofSetElapsedTimeOverride(10);
        frame.load(depth);
        testing::internal::CaptureStdout();
        frame.track(own, panel);
        testing::internal::GetCapturedStdout();
    }

    // As trackWith, with a bounds image of the case's own in place of the one made from
    // the depth frame, and the panel's defaults for the other arguments.
    void trackWithBounds(strivex& own, const cv::Mat& depth, const cv::Mat& bounds8, float maxPercentInPoly) {
        ofSetElapsedTimeOverride(10);
        frame.load(depth);
        ofxCvGrayscaleImage bounds;
        bounds.setFromPixels(bounds8.data, bounds8.cols, bounds8.rows);
        testing::internal::CaptureStdout();
        own.update(frame.depth, bounds, 5, 11, 70, 100, maxPercentInPoly);
        testing::internal::GetCapturedStdout();
    }

    // As trackWith, with a smallest arm length of the case's own (the panel's slider would
    // hand it over as a whole number) and the panel's defaults for the other arguments.
    void trackWithMinArmLength(strivex& own, const cv::Mat& depth, float minArmLength) {
        ofSetElapsedTimeOverride(10);
        frame.load(depth);
        testing::internal::CaptureStdout();
        own.update(frame.depth, frame.bounds, 5, 11, 70, minArmLength, 0.6f);
        testing::internal::GetCapturedStdout();
    }

    ofControlPanel panel;
    strivex tracker;
    sceneFrame frame;
    std::string output;
};

}  // namespace

TEST_F(strivexTest, constructedWithoutImages) {
    EXPECT_FALSE(tracker.bFound);
    EXPECT_FLOAT_EQ(tracker.reacquireDelay, 1.5f);
    EXPECT_FLOAT_EQ(tracker.smoothedArmLength, 200);
    EXPECT_EQ(tracker.getWidth(), 0);
    EXPECT_EQ(tracker.getHeight(), 0);
    EXPECT_EQ(tracker.bodyMask.getWidth(), 0);
    EXPECT_TRUE(tracker.reason.empty());
    EXPECT_EQ(tracker.model.joints[0], &tracker.model.shoulder);
    EXPECT_FALSE(tracker.model.kalmanHandX.bReady);
}

TEST_F(strivexTest, emptyDepthImageChangesNothingButThePeakList) {
    tracker.peakPoints.push_back(indexPoint{ofVec3f(1, 2, 0), 3});
    tracker.bFound = true;
    tracker.reason = "kept";
    tracker.reacquireDelay = 0.7f;
    ofxCvGrayscaleImage empty, bounds;
    testing::internal::CaptureStdout();
    tracker.update(empty, bounds, 5, 11, 70, 100, 0.6f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(tracker.peakPoints.empty());
    EXPECT_TRUE(tracker.bFound);
    EXPECT_EQ(tracker.reason, "kept");
    EXPECT_FLOAT_EQ(tracker.reacquireDelay, 0.7f);
    EXPECT_EQ(tracker.getWidth(), 0);
}

TEST_F(strivexTest, firstFrameAllocatesAndSetsTheModelUpOnce) {
    trackAt(10, defaultScene());
    EXPECT_NE(output.find(" armModel SETUP - START \n"), std::string::npos);
    EXPECT_NE(output.find("kalmanTracker SETUP DONE \n"), std::string::npos);
    EXPECT_NE(output.find(" armModel SETUP - DONE \n"), std::string::npos);
    EXPECT_EQ(tracker.getWidth(), 640);
    EXPECT_EQ(tracker.getHeight(), 480);
    EXPECT_EQ(tracker.bodyMask.getWidth(), 640);
    EXPECT_EQ(tracker.bodySmall.getWidth(), 213);
    EXPECT_EQ(tracker.bodySmall.getHeight(), 160);
    EXPECT_EQ(tracker.skeletonImage.getWidth(), 320);
    EXPECT_EQ(tracker.skeletonImage.getHeight(), 240);
    EXPECT_FLOAT_EQ(tracker.model.upperArmLength, 80);

    trackAt(10.1f, defaultScene());
    EXPECT_EQ(output, "");
}

TEST_F(strivexTest, whitePixelFilterBlacksOutOnlyValue255InTheCallersImage) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        trackingPanel::set(panel, "bFilterWhitePixels", on ? 1 : 0);
        cv::Mat depth = defaultScene();
        depth.at<unsigned char>(10, 10) = 255;
        depth.at<unsigned char>(10, 11) = 254;
        trackAt(10, depth);
        EXPECT_EQ(frame.depth.getPixels()[10 * 640 + 10], on ? 0 : 255);
        EXPECT_EQ(frame.depth.getPixels()[10 * 640 + 11], 254);
        EXPECT_EQ(tracker.depthCopy.getPixels()[10 * 640 + 10], on ? 0 : 255);
    }
}

// The full-size mask is the small mask scaled up with linear weights and thresholded, whatever
// part of the frame the person fills: at the top and bottom edges, in between, in pieces, with a
// threshold between the weights of a mask's edge rows, and with a negative threshold.
TEST_F(strivexTest, bodyMaskIsTheSmallMaskScaledUpAndThresholded) {
    auto blocks = [](std::initializer_list<cv::Rect> rects) {
        cv::Mat m = blackFrame();
        for (const cv::Rect& r : rects) m(r).setTo(150);
        return m;
    };
    struct Case {
        const char* name;
        cv::Mat depth;
        int smoothAmnt, smoothThresh;
    } cases[] = {
        {"scene", defaultScene(), 11, 70},
        {"middle, sharp edges", blocks({{200, 100, 150, 200}}), 1, 200},
        {"middle, sharp edges, low threshold", blocks({{200, 101, 150, 200}}), 1, 100},
        {"top edge", blocks({{300, 0, 100, 150}}), 1, 200},
        {"bottom edge", blocks({{300, 350, 100, 130}}), 1, 200},
        {"two pieces", blocks({{100, 20, 50, 50}, {400, 380, 60, 60}}), 3, 120},
        {"negative threshold", blocks({{200, 100, 150, 200}}), 1, -1},
        {"nobody", blackFrame(), 11, 70},
    };
    // One tracker for all: each frame's mask must replace all of the one before.
    strivex own;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ofSetElapsedTimeOverride(10);
        frame.load(c.depth);
        testing::internal::CaptureStdout();
        own.update(frame.depth, frame.bounds, 5, c.smoothAmnt, c.smoothThresh, 100, 0.6f);
        testing::internal::GetCapturedStdout();

        cv::Mat expected;
        cv::resize(own.bodySmall.getCvMat(), expected, cv::Size(640, 480), 0, 0, cv::INTER_LINEAR);
        cv::threshold(expected, expected, c.smoothThresh, 255, cv::THRESH_BINARY);
        EXPECT_EQ(cv::countNonZero(expected != own.bodyMask.getCvMat()), 0);
    }
}

// personTopY = 0.96 × personTopY + 0.04 × (0.85 × box top + 0.15 × centroid y) / height:
// the straight arm's person box starts at y 83 and its centroid lies at y 277.8, so from 0.5
// it becomes 0.48 + 0.04 × (70.55 + 41.67) / 480 = 0.48935. A frame that ends later (no
// ridge line in the disc, whose box starts at y 146 and whose centroid lies at y 240) has
// moved it too; a frame without a person keeps it.
TEST_F(strivexTest, personTopFollowsTheBoxTopAndTheCentroidSlowly) {
    struct Case {
        const char* name;
        cv::Mat depth;
        float personTopY;
    } cases[] = {
        {"accepted arm", straightArm(), 0.48935f},
        {"no ridge line", disc(), 0.96f * 0.5f + 0.04f * (0.85f * 146 + 0.15f * 240) / 480},
        {"nobody in range", nobodyInRange(), 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strivex own;
        own.personTopY = 0.5f;
        trackWith(own, c.depth);
        EXPECT_NEAR(own.personTopY, c.personTopY, 2e-5f);
    }
}

// Frames built to fail one test each: the frame is rejected with that test's text.
TEST_F(strivexTest, rejectedFramesNameTheirReason) {
    struct Case {
        const char* name;
        cv::Mat depth;
        float minArmLength;
        std::string reason;
    } cases[] = {
        {"nobody in range", nobodyInRange(), 100, " REASON: No person in range "},
        // A disc's ridge shrinks to a speck, below the ridge lines' smallest area.
        {"no ridge line", disc(), 100, " REASON: no skeleton found "},
        // A stub of arm: its ridge line has 70 outline points, and 81 are needed at width 640.
        {"ridge line too short", [] {
             cv::Mat m = disc();
             cv::rectangle(m, cv::Rect(330, 224, 70, 32), 150, cv::FILLED);
             return m;
         }(), 100, "REASON: all lines were too short"},
        // The only long ridge line lies in a bar too small to be a person blob of its own.
        {"ridge line outside the person", [] {
             cv::Mat m = disc();
             cv::rectangle(m, cv::Rect(40, 200, 200, 32), 150, cv::FILLED);
             return m;
         }(), 100, "REASON: all lines were too short"},
        {"arm inside the body's box", armlessBody(), 100, " REASON: not in poly "},
        {"arm shorter than the smallest length", defaultScene(), 400, " REASON: arm length changed too quickly "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strivex fresh;
        trackingPanel::set(panel, "minArmLength", c.minArmLength);
        ofSetElapsedTimeOverride(10);
        frame.load(c.depth);
        testing::internal::CaptureStdout();
        frame.track(fresh, panel);
        // Nothing is logged for a rejected frame.
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed.find("REASON"), std::string::npos);
        EXPECT_FALSE(fresh.bFound);
        EXPECT_EQ(fresh.reason, c.reason);
    }
}

// The angle text ends in the signed difference from straight left, with two decimals.
TEST_F(strivexTest, armNotPointingLeftIsRejectedWithItsAngle) {
    struct Case {
        const char* name;
        cv::Mat depth;
        const char* value;
    } cases[] = {
        // Out to the left and then straight down beside the body.
        {"arm down the side", withArm(armlessBody(), {{375, 175}, {330, 175}, {320, 440}}), "-91.50"},
        // Hanging down close to the body: the leg removal cuts every outline point.
        {"every outline point cut", withArm(armlessBody(), {{380, 180}, {340, 400}}), "180.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strivex fresh;
        ofSetElapsedTimeOverride(10);
        frame.load(c.depth);
        testing::internal::CaptureStdout();
        frame.track(fresh, panel);
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(fresh.bFound);
        EXPECT_EQ(fresh.reason, std::string(" REASON: doesn't match angle - angleDiff1 is ") + c.value);
    }
}

TEST_F(strivexTest, boundsImageIsThresholdedInPlaceOnceALineIsChosen) {
    auto isTwoLevel = [](ofxCvGrayscaleImage& image) {
        const int n = int(image.getWidth() * image.getHeight());
        for (int i = 0; i < n; i++) {
            if (image.getPixels()[i] != 0 && image.getPixels()[i] != 255) return false;
        }
        return true;
    };
    trackAt(10, disc());
    ASSERT_EQ(tracker.reason, " REASON: no skeleton found ");
    EXPECT_FALSE(isTwoLevel(frame.bounds));

    trackAt(10.1f, defaultScene());
    ASSERT_TRUE(tracker.bFound);
    EXPECT_TRUE(isTwoLevel(frame.bounds));
}

TEST_F(strivexTest, acceptedArmFeedsTheModelOnlyAfterTheDelay) {
    // Right after start the delay follows the run time: 1.1 s once it has run 5 s.
    trackAt(10, defaultScene());
    ASSERT_TRUE(tracker.bFound);
    EXPECT_FLOAT_EQ(tracker.reacquireDelay, 1.1f);
    EXPECT_FLOAT_EQ(tracker.foundSinceTime, 10);
    EXPECT_FLOAT_EQ(tracker.lastFoundTime, 10);

    const cv::Mat empty = nobodyInRange();
    for (float t = 10.5f; t < 12.7f; t += 0.5f) trackAt(t, empty);
    EXPECT_FALSE(tracker.bFound);

    // Lost for 2.75 s: the delay is 0.55 s, and stays so while the arm is held.
    struct Step {
        float time;
        bool fed;
    } steps[] = {{12.75f, false}, {13.0f, false}, {13.2f, false}, {13.4f, true}, {13.5f, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.time);
        tracker.depthShoulder = -1;
        trackAt(s.time, defaultScene());
        ASSERT_TRUE(tracker.bFound);
        EXPECT_NEAR(tracker.reacquireDelay, 0.55f, 1e-5);
        EXPECT_FLOAT_EQ(tracker.foundSinceTime, 12.75f);
        EXPECT_FLOAT_EQ(tracker.lastFoundTime, s.time);
        EXPECT_EQ(tracker.depthShoulder != -1, s.fed);
    }
}

// The model is fed only when the arm has been held strictly longer than reacquireDelay: held
// exactly as long (10 − 9.5 = 0.5 s, exact in floats) feeds nothing. A tracker that accepted
// the frame before keeps its delay.
TEST_F(strivexTest, armHeldExactlyTheDelayDoesNotFeedTheModel) {
    struct Case {
        const char* name;
        float foundSinceTime;
        bool fed;
    } cases[] = {{"held exactly the delay", 9.5f, false}, {"held a moment longer", std::nextafter(9.5f, 0.0f), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strivex own;
        own.bFound = true;
        own.foundSinceTime = c.foundSinceTime;
        own.reacquireDelay = 0.5f;
        own.depthShoulder = -1;
        trackWith(own, straightArm());
        ASSERT_TRUE(own.bFound) << own.reason;
        ASSERT_EQ(own.reacquireDelay, 0.5f);
        EXPECT_EQ(own.depthShoulder != -1, c.fed);
    }
}

// depthPitch = 0.9 × depthPitch + 0.1 × (depthHand − depthShoulder clamped to −20 … 40). The
// straight arm's shoulder sees only the arm's grey 140; the hand is painted a grey of its own.
TEST_F(strivexTest, depthPitchFollowsTheClampedHandToShoulderDepth) {
    struct Case {
        int handGrey;
        float pitch;
    } cases[] = {
        {200, 0.9f * 5 + 0.1f * 40},   // 60 counts as 40
        {110, 0.9f * 5 - 0.1f * 20},   // -30 counts as -20
        {150, 0.9f * 5 + 0.1f * 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handGrey);
        cv::Mat depth = straightArm();
        cv::Mat hand = depth(cv::Rect(0, 0, 190, 480));
        hand.setTo(c.handGrey, hand > 0);
        strivex own;
        own.bFound = true;  // held since 0 s: the model is fed at once
        own.model.depthPitch = 5;
        trackWith(own, depth);
        ASSERT_TRUE(own.bFound) << own.reason;
        ASSERT_FLOAT_EQ(own.depthShoulder, 140);
        ASSERT_FLOAT_EQ(own.depthHand, float(c.handGrey));
        EXPECT_NEAR(own.model.depthPitch, c.pitch, 1e-5f);
    }
}

TEST_F(strivexTest, reacquisitionDelayGrowsWithTheTimeLost) {
    struct Case {
        float lostFor;
        float delay;
    } cases[] = {{0.4f, 0}, {0.5f, 0}, {2.75f, 0.55f}, {5, 1.1f}, {8, 1.1f}};
    const cv::Mat empty = nobodyInRange();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lostFor);
        trackAt(20, defaultScene());
        trackAt(20.1f, defaultScene());
        ASSERT_TRUE(tracker.bFound);
        trackAt(20.1f + c.lostFor / 2, empty);
        trackAt(20.1f + c.lostFor, defaultScene());
        ASSERT_TRUE(tracker.bFound);
        EXPECT_NEAR(tracker.reacquireDelay, c.delay, 1e-4);
    }
}

TEST_F(strivexTest, unallocatedBoundsImageSkipsTheBoundsTest) {
    trackAt(10, defaultScene());
    ASSERT_TRUE(tracker.bFound);
    tracker.percentInPoly = 0.123f;
    ofxCvGrayscaleImage noBounds;
    tracker.update(frame.depth, noBounds, 5, 11, 70, 100, 0.6f);
    EXPECT_TRUE(tracker.bFound);
    EXPECT_FLOAT_EQ(tracker.percentInPoly, 0.123f);
}

TEST_F(strivexTest, numSegmentsOfZeroOrLessLeavesThePathUnsimplified) {
    trackAt(10, defaultScene());
    ASSERT_TRUE(tracker.bFound);
    // The panel's slider stops at 2, so these reach the tracker only from other callers.
    for (int segments : {0, -3}) {
        SCOPED_TRACE(segments);
        frame.load(defaultScene());
        tracker.update(frame.depth, frame.bounds, segments, 11, 70, 100, 0.6f);
        ASSERT_TRUE(tracker.bFound);
        EXPECT_EQ(tracker.simplifiedPath.size(), tracker.armPath.size());
        EXPECT_EQ(tracker.resampledPath.size(), 10u);
    }
    // A positive value simplifies the path.
    frame.load(defaultScene());
    tracker.update(frame.depth, frame.bounds, 12, 11, 70, 100, 0.6f);
    EXPECT_GT(tracker.simplifiedPath.size(), 1u);
    EXPECT_LT(tracker.simplifiedPath.size(), tracker.armPath.size());
}

TEST(sortContoursLeft, ordersByTheSmallestX) {
    auto blob = [](std::initializer_list<ofPoint> pts) {
        ofxCvBlob b;
        b.pts = pts;
        b.nPts = int(b.pts.size());
        return b;
    };
    ofxCvBlob left = blob({{50, 10, 0}, {12, 40, 0}, {70, 90, 0}});
    ofxCvBlob right = blob({{30, 5, 0}, {90, 8, 0}});
    ofxCvBlob none = blob({});
    ofxCvBlob farRight = blob({{150000, 0, 0}});
    EXPECT_TRUE(sortContoursLeft(left, right));
    EXPECT_FALSE(sortContoursLeft(right, left));
    EXPECT_FALSE(sortContoursLeft(left, left));
    // A blob without points counts as reaching x = 100000.
    EXPECT_TRUE(sortContoursLeft(right, none));
    EXPECT_TRUE(sortContoursLeft(none, farRight));
}

// The straight arm's person has two ridge lines: the arm's (contour area 226) and the
// torso's (176). Bars of 100 by 20 px above the head add one line each (area 41), rings of
// radius 40 one each (area about 1190); none lies inside the person. With seven lines or
// more the largest third go before the leftmost line inside the person is chosen: seven lose
// two.
TEST_F(strivexTest, manyRidgeLinesLoseTheirLargestThirdBeforeTheArmIsChosen) {
    auto withBars = [](cv::Mat m, int count) {
        for (int i = 0; i < count; i++) cv::rectangle(m, cv::Rect(10 + 120 * i, 20, 100, 20), 150, cv::FILLED);
        return m;
    };
    auto withRings = [](cv::Mat m) {
        cv::circle(m, {65, 300}, 40, 150, 30);
        cv::circle(m, {220, 390}, 40, 150, 30);
        return m;
    };
    struct Case {
        const char* name;
        cv::Mat depth;
        int lines;
        bool armChosen;
    } cases[] = {
        {"six lines: none goes", withBars(straightArm(), 4), 6, true},
        {"seven lines: the arm's and the torso's go", withBars(straightArm(), 5), 7, false},
        {"seven lines: the two rings go, the arm stays", withBars(withRings(straightArm()), 3), 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strivex own;
        trackWith(own, c.depth);
        ASSERT_EQ(own.lineFinder.nBlobs, c.lines);
        if (c.armChosen) {
            EXPECT_TRUE(own.bFound) << own.reason;
            // The arm's line, which alone reaches out to the hand.
            ASSERT_GT(own.chosenLine.size(), 0u);
            float leftmost = own.chosenLine[0].x;
            for (size_t i = 0; i < own.chosenLine.size(); i++) leftmost = std::min(leftmost, own.chosenLine[i].x);
            EXPECT_LT(leftmost, 150);
        } else {
            EXPECT_FALSE(own.bFound);
            EXPECT_EQ(own.reason, "REASON: all lines were too short");
        }
    }
}

// The hanging part of the arm (x 298 to 300, down to y 446) against the leg removal. The
// person's box (281, 83, 234, 396) and centroid x 412.5 give bodyXLimit
// 0.75 × (281 + 0.47 × 234) + 0.25 × 412.5 = 396.4, and H = 480. A point at x 300 stays
// where the factor is at least 300 / 396.4 = 0.757:
// - start 0.5, end 0.9, reduce 0.5: 1 − 0.5 × (y − 240) / 192 ≥ 0.757 up to y 333.4;
// - start 0.6, end 0.9, reduce 0.5: 1 − 0.5 × (y − 288) / 144 ≥ 0.757 up to y 358.0;
// - start 0.6, end 0.7, reduce 0.8: below y 336 the limit is 0.8 × 396.4 = 317, so the whole
//   part stays (it would not if the factor went on falling below the end row);
// - start and end equal: the factor is 1 at every height, and the whole part stays.
// Above the start row the limit is bodyXLimit itself: the outline reaches from the hand to
// just short of it (the smoothing of the closed outline rounds a cut end off by about 7 px).
TEST_F(strivexTest, legRemovalCutsCloserToTheLeftFurtherDown) {
    struct Case {
        const char* name;
        float start, end, reduce;
        float lowestKept;  // y where the hanging part is cut; 446 when it stays whole
    } cases[] = {
        {"cut between the start and end rows", 0.5f, 0.9f, 0.5f, 333.4f},
        {"a lower start row", 0.6f, 0.9f, 0.5f, 358.0f},
        {"below the end row", 0.6f, 0.7f, 0.8f, 446},
        {"start and end rows equal", 0.5f, 0.5f, 0.5f, 446},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trackingPanel::set(panel, "LegRemoveYStartPct", c.start);
        trackingPanel::set(panel, "LegRemoveYEndPct", c.end);
        trackingPanel::set(panel, "LegRemoveYReducePct", c.reduce);
        strivex own;
        trackWith(own, hangingArm());
        ASSERT_NEAR(own.bodyXLimit, 396.4f, 0.1f);
        ASSERT_GT(own.armLine.size(), 100u);

        float lowestHanging = 0, rightmost = 0;
        for (size_t i = 0; i < own.armLine.size(); i++) {
            const ofVec3f& p = own.armLine[i];
            if (std::fabs(p.x - 299) < 8 && p.y > 250) lowestHanging = std::max(lowestHanging, p.y);
            rightmost = std::max(rightmost, p.x);
        }
        EXPECT_LE(lowestHanging, c.lowestKept);
        EXPECT_GT(lowestHanging, c.lowestKept - 12);
        EXPECT_LE(rightmost, own.bodyXLimit);
        EXPECT_GT(rightmost, own.bodyXLimit - 12);
    }
}

// The straight arm's outline lies at y 172 to 176 from x 146 to 331. Bounds images of our
// own, against a 640 by 480 depth image: R = (sx × x, sy × y − sy × h / 3, sx × w,
// sy × h + sy × h / 3) from the blob's box, sx = 640 / bounds width, sy = 480 / bounds height.
// The blob must lie strictly between truncate((0.2 × bounds height)²) and
// truncate(bounds width × height × 0.5) in contour area, which is (w − 1) × (h − 1) for a
// filled box: 144 and 2400 for 80 by 60. Without a blob the test is skipped and
// percentInPoly keeps its value, here a stale 0.9 that would reject the arm.
TEST_F(strivexTest, boundsShareCountsArmPointsStrictlyInsideTheBodysBoxRaisedByAThird) {
    struct Case {
        const char* name;
        int width, height;
        cv::Rect box;
        bool counted;
        float x, y, w, h;  // the rectangle R when counted
    } cases[] = {
        {"the body's box", 80, 60, {30, 20, 10, 30}, true, 240, 80, 80, 320},
        // The box alone starts at y 184, below the arm; the third added on top reaches it.
        {"raised by a third of its height", 80, 60, {30, 23, 10, 30}, true, 240, 104, 80, 320},
        // R runs from y −8 down to the box's bottom edge at 8 × (5 + 18) = 184, just below the arm.
        {"the box's bottom edge", 80, 60, {30, 5, 10, 18}, true, 240, -8, 80, 192},
        // sx 8 and sy 12.
        {"scaled per axis", 80, 40, {30, 12, 10, 20}, true, 240, 64, 80, 320},
        // Contour area 169, above the smallest 144.
        {"a box of 14 by 14", 80, 60, {30, 20, 14, 14}, true, 240, 160 - 112.0f / 3, 112, 112 + 112.0f / 3},
        {"no blob", 80, 60, {0, 0, 0, 0}, false, 0, 0, 0, 0},
        // Contour area 144: not above the smallest area.
        {"a box of 13 by 13", 80, 60, {30, 20, 13, 13}, false, 0, 0, 0, 0},
        // Contour area 2401: above the largest area.
        {"a box of 50 by 50", 80, 60, {15, 5, 50, 50}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strivex own;
        own.percentInPoly = 0.9f;
        trackWithBounds(own, straightArm(), boundsWithBox(c.width, c.height, c.box), 0.6f);
        if (c.counted) {
            const float expected = shareStrictlyInside(own.armLine, c.x, c.y, c.w, c.h);
            ASSERT_GT(expected, 0.3f);
            EXPECT_FLOAT_EQ(own.percentInPoly, expected);
        } else {
            EXPECT_FLOAT_EQ(own.percentInPoly, 0.9f);
        }
        EXPECT_TRUE(own.bFound) << own.reason;
    }
}

// A share equal to maxPercentInPoly rejects the arm; the next float above it passes.
TEST_F(strivexTest, boundsShareAtTheLimitRejectsTheArm) {
    const cv::Mat bounds = boundsWithBox(80, 60, {30, 20, 10, 30});
    strivex probe;
    trackWithBounds(probe, straightArm(), bounds, 1);
    const float share = probe.percentInPoly;
    ASSERT_GT(share, 0.3f);

    strivex atLimit;
    trackWithBounds(atLimit, straightArm(), bounds, share);
    EXPECT_FALSE(atLimit.bFound);
    EXPECT_EQ(atLimit.reason, " REASON: not in poly ");

    strivex aboveLimit;
    trackWithBounds(aboveLimit, straightArm(), bounds, std::nextafter(share, 1.0f));
    EXPECT_TRUE(aboveLimit.bFound) << aboveLimit.reason;
}

// smoothedArmLength = 0.92 × smoothedArmLength + 0.08 × armLength, and a smoothed length
// below minArmLength rejects the arm (200 then 100 would give 192: a minimum of 193 rejects,
// 192 passes). The straight arm is 186.2 long: from 200 it gives 198.9, from 400 382.9. A
// minimum equal to the smoothed length passes; the next float above it rejects, and the
// length is smoothed all the same.
TEST_F(strivexTest, smoothedArmLengthFollowsTheArmAndHoldsTheSmallestLength) {
    strivex probe;
    trackWithMinArmLength(probe, straightArm(), 0);
    const float length = probe.armLength;
    ASSERT_NEAR(length, 186.2f, 0.5f);

    struct Case {
        float before;
        bool limitAbove;  // minArmLength the next float above the smoothed length, not equal to it
    } cases[] = {{200, false}, {200, true}, {400, false}, {400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + (c.limitAbove ? ", limit above" : ", limit equal"));
        const float smoothed = 0.92f * c.before + 0.08f * length;
        strivex measured;
        measured.smoothedArmLength = c.before;
        trackWithMinArmLength(measured, straightArm(), 0);
        ASSERT_NEAR(measured.smoothedArmLength, smoothed, 1e-3f);

        strivex own;
        own.smoothedArmLength = c.before;
        const float limit = measured.smoothedArmLength;
        trackWithMinArmLength(own, straightArm(), c.limitAbove ? std::nextafter(limit, 1000.0f) : limit);
        EXPECT_EQ(own.smoothedArmLength, limit);
        EXPECT_EQ(own.bFound, !c.limitAbove) << own.reason;
        if (c.limitAbove) {
            EXPECT_EQ(own.reason, " REASON: arm length changed too quickly ");
        }
    }
}

// The elbow: the sharpest bend among points 1 to 4 of the last accepted frame's resampled
// path, pulled 0.7 of the way to the lowest point of the middle third of this frame's path.
// The dipping arm's path (96 points from the shoulder) is lowest in points 33 to 63 at the
// bottom of the dip, near (273, 207.4); the hand's end (159, 237) is lower still but lies in
// the last third. The elbow moves before the angle test: the arm down the side, which that
// test rejects, still moves it, toward its path's lowest middle point (397.3, 190.7).
TEST_F(strivexTest, elbowIsPulledTowardTheLowestPointOfThePathsMiddleThird) {
    // Turns of 26.6, 63.4 and 45 degrees at points 1, 2 and 3: point 2 bends most.
    const ofPoint bent[] = {{420, 160, 0}, {400, 160, 0}, {380, 150, 0}, {380, 130, 0}, {360, 110, 0},
                            {340, 90, 0},  {320, 70, 0},  {300, 50, 0},  {280, 30, 0},  {260, 10, 0}};
    ofPolyline bentPath, straightPath;
    for (const ofPoint& p : bent) bentPath.addVertex(p);
    for (int i = 0; i < 10; i++) straightPath.addVertex(ofPoint(float(420 - 20 * i), 160, 0));

    const cv::Mat downTheSide = withArm(armlessBody(), {{375, 175}, {330, 175}, {320, 440}});

    struct Case {
        const char* name;
        cv::Mat depth;
        const ofPolyline& lastPath;
        size_t pathSize;
        bool accepted;
        ofVec3f elbow;
    } cases[] = {
        // 0.3 × (380, 150) + 0.7 × (273, 207.4)
        {"bend at point 2", dippingArm(), bentPath, 96, true, {305.1f, 190.2f, 0}},
        // No bend: point 0. 0.3 × (420, 160) + 0.7 × (273, 207.4)
        {"no bend", dippingArm(), straightPath, 96, true, {317.1f, 193.2f, 0}},
        // 0.3 × (380, 150) + 0.7 × (397.3, 190.7)
        {"rejected by the angle test", downTheSide, bentPath, 166, false, {392.1f, 178.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strivex own;
        own.simplifiedPath = c.lastPath;
        own.resampledPath = c.lastPath;
        trackWith(own, c.depth);
        ASSERT_EQ(own.armPath.size(), c.pathSize);
        ASSERT_EQ(own.bFound, c.accepted) << own.reason;
        EXPECT_NEAR(own.elbow.x, c.elbow.x, 1.5f);
        EXPECT_NEAR(own.elbow.y, c.elbow.y, 1.5f);
    }
}

// Peaks closer than 60 px (in x and y) to the shoulder or the elbow are dropped. The straight
// arm's peaks are its tip P, near (145.6, 174.3), and the cut end at the shoulder, under a
// pixel from it, which always goes. A fresh tracker has no path from an accepted frame to
// find the elbow from, so its update keeps the elbow it is given, as the first accepted
// frame keeps (0, 0, 0).
TEST_F(strivexTest, peaksNearTheShoulderOrElbowAreDropped) {
    strivex probe;
    trackWith(probe, straightArm());
    ASSERT_EQ(probe.peakIndices.size(), 2u);
    const indexPoint* tipPeak = peakNear(probe.peakPoints, ofVec3f(146, 174, 0));
    ASSERT_NE(tipPeak, nullptr);
    const ofVec3f P = tipPeak->point;
    ASSERT_NEAR(P.x, 145.6f, 0.5f);
    // P.x and P.x + 60 share a binade, so the 60 px offset below is exact.
    ASSERT_GE(P.x, 128);

    struct Case {
        const char* name;
        bool nearTip;
        ofVec3f offset;  // elbow − P, when nearTip
        bool tipStays;
    } cases[] = {
        {"elbow at the origin, 227 px away", false, {}, true},
        {"59.9 px", true, {59.9f, 0, 0}, false},
        {"60 px", true, {60, 0, 0}, true},
        {"64 px, 50 of them in x", true, {50, 40, 0}, true},
        {"58.3 px", true, {30, -50, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strivex own;
        own.elbow = c.nearTip ? ofVec3f(P.x + c.offset.x, P.y + c.offset.y, 0) : ofVec3f();
        const ofVec3f elbow = own.elbow;
        trackWith(own, straightArm());
        ASSERT_TRUE(own.bFound) << own.reason;
        ASSERT_EQ(own.elbow, elbow);
        ASSERT_EQ(own.peakIndices.size(), 2u);
        ASSERT_EQ(own.peakPoints.size(), c.tipStays ? 1u : 0u);
        if (c.tipStays) {
            EXPECT_EQ(own.peakPoints[0].point, P);
        }
        EXPECT_EQ(own.tipScores.size(), c.tipStays ? 2u : 0u);
    }
}

// Scores 0.4 × |p − shoulder| + 0.6 × |p − elbow|, worked out per frame.
// Hammer, first accepted frame (elbow at the origin), shoulder (347, 174.4): the outline tip
// (201.5, 166) scores 0.4 × 145.7 + 0.6 × 261.1 = 215.0; the bar's lower end (199.4, 228.4)
// 0.4 × 157.2 + 0.6 × 303.2 = 244.8; its upper end (199.7, 115.6) 0.4 × 158.6 + 0.6 × 230.8
// = 201.9, above 0.7 × 215.0 = 150.5.
// Straight arm with a stub standing up at x 290 and the elbow at (330, 175), shoulder
// (329, 174.4): the outline tip (196, 172) 0.4 × 133.0 + 0.6 × 134.0 = 133.6; the hand's
// tip (145.6, 174.3) 0.4 × 183.4 + 0.6 × 184.4 = 184.0; the stub's top (289.7, 115.6)
// 0.4 × 70.7 + 0.6 × 71.8 = 71.4, not above 0.7 × 133.6 = 93.5.
// Straight arm with a stub next to the shoulder, which gives no peak but lengthens the
// outline, so that the outline tip lies 30 px back from the hand's tip; the elbow at
// (66, 174), shoulder (329.3, 174): the outline tip (176, 172.2) 0.4 × 153.3 + 0.6 × 110.0 =
// 127.3; the hand's tip 0.4 × 183.7 + 0.6 × 79.6 = 121.3.
TEST_F(strivexTest, tipIsTheBestPeakOrARunnerUpNearerTheLastTip) {
    struct Case {
        const char* name;
        cv::Mat depth;
        ofVec3f elbow;
        bool previousAccepted;
        ofVec3f prevTip;
        int tipSource;
        ofVec3f tip;
        std::vector<float> scores;
    } cases[] = {
        {"best peak after a rejected frame", hammerArm(), {}, false, {200, 116, 0}, 1, {199.4f, 228.4f, 0},
         {215.0f, 244.8f, 201.9f}},
        {"runner-up nearer the last tip", hammerArm(), {}, true, {200, 116, 0}, 2, {200, 116, 0},
         {215.0f, 244.8f, 201.9f}},
        {"best peak nearer the last tip", hammerArm(), {}, true, {199, 228, 0}, 1, {199.4f, 228.4f, 0},
         {215.0f, 244.8f, 201.9f}},
        {"runner-up too low", armWithStub(290, 120), {330, 175, 0}, true, {290, 116, 0}, 1, {145.6f, 174.3f, 0},
         {133.6f, 184.0f, 71.4f}},
        {"no peak above the outline tip", armWithStub(300, 135), {66, 174, 0}, true, {146, 174, 0}, 0,
         {176, 172.2f, 0}, {127.3f, 121.3f}},
    };
    const ofVec3f lastWrist(100, 300, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strivex own;
        own.elbow = c.elbow;
        own.bFound = c.previousAccepted;
        own.prevTip = c.prevTip;
        own.wrist = lastWrist;
        trackWith(own, c.depth);
        ASSERT_TRUE(own.bFound) << own.reason;
        ASSERT_EQ(own.elbow, c.elbow);
        ASSERT_EQ(own.tipScores.size(), c.scores.size());
        for (size_t i = 0; i < c.scores.size(); i++) EXPECT_NEAR(own.tipScores[i], c.scores[i], 0.3f) << i;

        EXPECT_EQ(own.tipSource, c.tipSource);
        EXPECT_NEAR(own.tip.x, c.tip.x, 0.5f);
        EXPECT_NEAR(own.tip.y, c.tip.y, 0.5f);
        if (c.tipSource != 0) {
            const indexPoint* chosen = peakNear(own.peakPoints, c.tip);
            ASSERT_NE(chosen, nullptr);
            EXPECT_EQ(own.tip, chosen->point);
        }
        EXPECT_EQ(own.prevTip, own.tip);
        // Centred between the new tip and the wrist the last accepted frame left.
        EXPECT_NEAR(own.handRect.getCenter().x, (own.tip.x + lastWrist.x) / 2, 1e-3f);
        EXPECT_NEAR(own.handRect.getCenter().y, (own.tip.y + lastWrist.y) / 2, 1e-3f);
    }
}

// The wrist candidates lie d = truncate(armLength / 10 × 0.5) outline points either side of
// the tip: A at t + d, B at t − d, wrapping round the outline. The default scene: armLength
// 202.5 gives d 10, and its tip is the peak at index 1 of 217, so A is index 11 and B index
// 1 − 10 + 217 = 208. The straight arm: 186.2 gives d 9, tip index 13 of 201, A 22, B 4.
// In both B lies on the outline's upper side; B is taken when strictly nearer the wrist.
TEST_F(strivexTest, wristCandidatesLieEitherSideOfTheTip) {
    struct Case {
        const char* name;
        cv::Mat depth;
        size_t tipIndex, aIndex, bIndex;
        ofVec3f lastWrist;
        bool takesB;
    } cases[] = {
        {"wrapping, wrist above", defaultScene(), 1, 11, 208, {150, 150, 0}, true},
        {"wrapping, wrist below", defaultScene(), 1, 11, 208, {150, 200, 0}, false},
        {"straight arm, wrist above", straightArm(), 13, 22, 4, {160, 150, 0}, true},
        {"straight arm, wrist below", straightArm(), 13, 22, 4, {160, 200, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strivex own;
        own.wrist = c.lastWrist;
        trackWith(own, c.depth);
        ASSERT_TRUE(own.bFound) << own.reason;
        ASSERT_EQ(own.tipSource, 1);
        ASSERT_EQ(own.tip, own.armLine[c.tipIndex]);
        EXPECT_EQ(own.wristSideA, own.armLine[c.aIndex]);
        EXPECT_EQ(own.wristSideB, own.armLine[c.bIndex]);
        ASSERT_LT(own.wristSideB.y, own.wristSideA.y);
        EXPECT_EQ(own.wristChoice, c.takesB ? own.wristSideB : own.wristSideA);
        EXPECT_EQ(own.wristOnLine, own.wristChoice);
    }
}

// The wrist's target lies armLength / 8 from the tip toward the chosen candidate. The wrist
// moves to k × wrist + (1 − k) × target: k 0.78 up to 8 px from the target, then falling
// linearly to 0.1 at 20 px (14 px gives 0.78 − 0.68 × 6 / 12 = 0.44), 0.1 beyond. So the
// new wrist lies k × the distance from the target. From the first frame's (0, 0, 0), 237 px
// away, the wrist goes 0.9 of the way. Started above the target, the wrist keeps the upper
// candidate B, and with it the target.
TEST_F(strivexTest, wristMovesTowardItsTargetByItsDistance) {
    auto targetOf = [](const strivex& t) {
        return t.tip + (t.wristOnLine - t.tip).getNormalized() * (0.125f * t.armLength);
    };
    strivex first;
    trackWith(first, defaultScene());
    ASSERT_TRUE(first.bFound) << first.reason;
    ASSERT_EQ(first.wristChoice, first.wristSideB);
    const ofVec3f target = targetOf(first);
    ASSERT_GT(target.length(), 20);
    EXPECT_NEAR(first.wrist.x, 0.9f * target.x, 1e-3f);
    EXPECT_NEAR(first.wrist.y, 0.9f * target.y, 1e-3f);

    struct Case {
        float distance, k;
    } cases[] = {{5, 0.78f}, {8, 0.78f}, {14, 0.44f}, {20, 0.1f}, {40, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        strivex own;
        own.wrist = target - ofVec3f(0, c.distance, 0);
        const ofVec3f from = own.wrist;
        trackWith(own, defaultScene());
        ASSERT_TRUE(own.bFound) << own.reason;
        ASSERT_EQ(own.wristChoice, own.wristSideB);
        ASSERT_NEAR(targetOf(own).distance(target), 0, 1e-4f);
        const ofVec3f expected = from * c.k + target * (1 - c.k);
        EXPECT_NEAR(own.wrist.x, expected.x, 1e-3f);
        EXPECT_NEAR(own.wrist.y, expected.y, 1e-3f);
        EXPECT_NEAR(own.wrist.distance(target), c.k * c.distance, 1e-3f);
    }
}
