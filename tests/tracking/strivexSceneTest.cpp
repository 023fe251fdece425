// The arm tracker on the synthetic scene sequence, with the panel's defaults and a test
// clock: which frames it accepts, and how close its points come to the ground truth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ofUtils.h"
#include "sceneFrame.h"
#include "sceneRenderer.h"
#include "sceneSequence.h"
#include "strivex.h"
#include "trackingPanel.h"

ofControlPanel* guiPtr = nullptr;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct frameResult {
    scenes::groundTruthRow truth;
    float time = 0;
    bool found = false;
    bool settled = false;  // accepted, and so were the ten frames before
    bool fed = false;      // the arm model was fed in this frame
    std::string reason;
    ofVec3f tip, wrist, elbow;
    float armAngle = 0;
    float reacquireDelay = 0, foundSinceTime = 0;
    ofRectangle handRect;
};

double distance(const ofVec3f& p, cv::Point2f q) { return std::hypot(p.x - q.x, p.y - q.y); }

double distanceToSegment(const ofVec3f& p, cv::Point2f a, cv::Point2f b) {
    double vx = b.x - a.x, vy = b.y - a.y;
    double t = std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
}

double angleBetween(double a, double b) {
    double d = std::fmod(a - b + 540.0, 360.0) - 180.0;
    return std::fabs(d);
}

class strivexSceneTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ofControlPanel panel;
        trackingPanel::addDefaults(panel);
        guiPtr = &panel;
        strivex tracker;
        sceneFrame frame;
        scenes::sceneSequence sequence;
        results.clear();
        int acceptedRun = 0;
        testing::internal::CaptureStdout();
        for (int i = 0; i < sequence.frameCount(); i++) {
            frameResult r;
            r.truth = sequence.truth(i);
            // The clock starts at 10 s, as in a program that has been running a while.
            r.time = float(10 + scenes::sceneSequence::timeOf(i));
            ofSetElapsedTimeOverride(r.time);
            frame.load(scenes::sceneRenderer::renderDepth(sequence.scene(i)));
            tracker.depthShoulder = -1;  // only the model's feed sets it
            frame.track(tracker, panel);
            r.found = tracker.bFound;
            acceptedRun = r.found ? acceptedRun + 1 : 0;
            r.settled = acceptedRun > 10;
            r.fed = tracker.depthShoulder != -1;
            r.reason = tracker.reason;
            r.tip = tracker.tip;
            r.wrist = tracker.wrist;
            r.elbow = tracker.elbow;
            r.armAngle = tracker.armAngle;
            r.reacquireDelay = tracker.reacquireDelay;
            r.foundSinceTime = tracker.foundSinceTime;
            r.handRect = tracker.handRect;
            results.push_back(r);
        }
        testing::internal::GetCapturedStdout();
        ofClearElapsedTimeOverride();
        guiPtr = nullptr;
    }

    // Frames in which the whole person is in view and the arm has been held a while.
    static std::vector<const frameResult*> settledFrames() {
        std::vector<const frameResult*> frames;
        for (const frameResult& r : results) {
            if (r.truth.whole && r.settled) frames.push_back(&r);
        }
        return frames;
    }

    static std::vector<frameResult> results;

    // The checks, each on the same run of the whole sequence (rendering it is the slow part).
    static void acceptsEveryFrameShowingTheWholePersonAndNoEmptyOne();
    static void modelIsFedOnceTheDelayHasPassed();
    static void tipLiesWithinAHandWidthOfTheFingerTip();
    static void wristLiesOnTheHand();
    static void elbowOfARaisedForearmLiesNearTheTrueElbow();
    static void armDirectionFollowsTheShoulderToHandChord();
    static void handRegionHoldsTheFingerTip();
};

std::vector<frameResult> strivexSceneTest::results;

}  // namespace

void strivexSceneTest::acceptsEveryFrameShowingTheWholePersonAndNoEmptyOne() {
    ASSERT_GT(results.size(), 500u);
    int whole = 0, empty = 0;
    for (const frameResult& r : results) {
        SCOPED_TRACE(r.truth.frame);
        if (r.truth.whole) {
            whole++;
            EXPECT_TRUE(r.found) << r.reason;
        }
        if (!r.truth.present) {
            empty++;
            EXPECT_FALSE(r.found);
            EXPECT_EQ(r.reason, " REASON: No person in range ");
        }
    }
    EXPECT_GT(whole, 400);
    EXPECT_GT(empty, 30);
}

// The model is fed only once the arm has been held longer than the delay, which the
// time the arm was lost sets: 1.1 s right after start, less after a short absence.
void strivexSceneTest::modelIsFedOnceTheDelayHasPassed() {
    std::vector<int> heldBack;  // frames accepted but not fed, per run of accepted frames
    for (size_t i = 0; i < results.size(); i++) {
        const frameResult& r = results[i];
        SCOPED_TRACE(r.truth.frame);
        if (!r.found) {
            EXPECT_FALSE(r.fed);
            continue;
        }
        EXPECT_EQ(r.fed, r.time - r.foundSinceTime > r.reacquireDelay);
        if (i == 0 || !results[i - 1].found) heldBack.push_back(0);
        if (!r.fed) heldBack.back()++;
    }
    ASSERT_EQ(heldBack.size(), 2u);
    // 1.1 s at 30 frames per second: frame 33 lands on the delay itself, where the
    // single-precision clock may tip either way.
    EXPECT_GE(heldBack[0], 33);
    EXPECT_LE(heldBack[0], 34);
    // The person was out of range for a little over 3 s, which gives a delay of about 0.68 s.
    EXPECT_NEAR(results[0].reacquireDelay, 1.1, 1e-6);
    EXPECT_GE(heldBack[1], 19);
    EXPECT_LE(heldBack[1], 22);
}

// The tip is the end of the ridge line's outline, not of the silhouette: the body mask is
// blurred and eroded at a third of the size and the ridge stops about half the hand's
// width (28 px) before the pointed finger tip. Within one hand width, then.
void strivexSceneTest::tipLiesWithinAHandWidthOfTheFingerTip() {
    const double tolerance = 28;
    for (const frameResult* r : settledFrames()) {
        EXPECT_LE(distance(r->tip, r->truth.hand), tolerance) << "frame " << r->truth.frame;
    }
}

// The wrist is placed an eighth of the arm's outline length back from the tip, toward an
// outline point on the hand's edge: it lies on the hand, at most half the hand's width
// (14 px) off its axis. (With this scene's long hand it stays short of the true wrist.)
void strivexSceneTest::wristLiesOnTheHand() {
    const double tolerance = 14;
    for (const frameResult* r : settledFrames()) {
        EXPECT_LE(distanceToSegment(r->wrist, r->truth.wrist, r->truth.hand), tolerance) << "frame " << r->truth.frame;
    }
}

// A raised forearm bends the outline at the elbow, where the path's lowest point lies. The
// elbow is 0.3 of the sharpest bend of the last path resampled to 10 points (about 20 px
// apart) and 0.7 of that lowest point, which sits on the arm's lower edge, half the
// forearm's thickness (12.5 px) below its axis: within 25 px.
void strivexSceneTest::elbowOfARaisedForearmLiesNearTheTrueElbow() {
    const double tolerance = 25;
    int bent = 0;
    for (const frameResult* r : settledFrames()) {
        const double bend = r->truth.upperArmDirection - r->truth.forearmDirection;
        if (bend > -20) continue;
        bent++;
        EXPECT_LE(distance(r->elbow, r->truth.elbow), tolerance) << "frame " << r->truth.frame << " bend " << bend;
    }
    EXPECT_GT(bent, 50);
}

// The arm's direction is the mean of the outline's steps from the shoulder half-way round,
// which follows the chord from shoulder to finger tip; with the elbow bent by up to about
// 35 degrees it strays from that chord by a few degrees: within 8.
void strivexSceneTest::armDirectionFollowsTheShoulderToHandChord() {
    const double tolerance = 8;
    for (const frameResult* r : settledFrames()) {
        const cv::Point2f chord = r->truth.hand - r->truth.shoulder;
        const double expected = std::atan2(chord.y, chord.x) * 180 / kPi;
        EXPECT_LE(angleBetween(r->armAngle, expected), tolerance) << "frame " << r->truth.frame;
    }
}

void strivexSceneTest::handRegionHoldsTheFingerTip() {
    for (const frameResult* r : settledFrames()) {
        EXPECT_TRUE(r->handRect.inside(r->truth.hand.x, r->truth.hand.y)) << "frame " << r->truth.frame;
        // Half the smoothed arm length, about 100 px, and never more than a quarter of the width.
        EXPECT_EQ(r->handRect.width, r->handRect.height);
        EXPECT_GT(r->handRect.width, 80);
        EXPECT_LE(r->handRect.width, 160);
    }
}

TEST_F(strivexSceneTest, wholeSequence) {
    {
        SCOPED_TRACE("acceptsEveryFrameShowingTheWholePersonAndNoEmptyOne");
        acceptsEveryFrameShowingTheWholePersonAndNoEmptyOne();
    }
    {
        SCOPED_TRACE("modelIsFedOnceTheDelayHasPassed");
        modelIsFedOnceTheDelayHasPassed();
    }
    {
        SCOPED_TRACE("tipLiesWithinAHandWidthOfTheFingerTip");
        tipLiesWithinAHandWidthOfTheFingerTip();
    }
    {
        SCOPED_TRACE("wristLiesOnTheHand");
        wristLiesOnTheHand();
    }
    {
        SCOPED_TRACE("elbowOfARaisedForearmLiesNearTheTrueElbow");
        elbowOfARaisedForearmLiesNearTheTrueElbow();
    }
    {
        SCOPED_TRACE("armDirectionFollowsTheShoulderToHandChord");
        armDirectionFollowsTheShoulderToHandChord();
    }
    {
        SCOPED_TRACE("handRegionHoldsTheFingerTip");
        handRegionHoldsTheFingerTip();
    }
}
