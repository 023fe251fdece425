#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

// Frames built to fail one test each: the frame is rejected with that test's text.
TEST_F(strivexTest, rejectedFramesNameTheirReason) {
    scenes::depthScene nobody;
    nobody.person = false;
    struct Case {
        const char* name;
        cv::Mat depth;
        float minArmLength;
        std::string reason;
    } cases[] = {
        {"nobody in range", scenes::sceneRenderer::renderDepth(nobody), 100, " REASON: No person in range "},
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

    scenes::depthScene nobody;
    nobody.person = false;
    const cv::Mat empty = scenes::sceneRenderer::renderDepth(nobody);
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

TEST_F(strivexTest, reacquisitionDelayGrowsWithTheTimeLost) {
    struct Case {
        float lostFor;
        float delay;
    } cases[] = {{0.4f, 0}, {0.5f, 0}, {2.75f, 0.55f}, {5, 1.1f}, {8, 1.1f}};
    scenes::depthScene nobody;
    nobody.person = false;
    const cv::Mat empty = scenes::sceneRenderer::renderDepth(nobody);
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
