// The thumb rules: how each hand-tracking result moves the model's thumb angle and hand.
#include <gtest/gtest.h>

#include <cmath>

#include "armModel.h"
#include "handTracker.h"
#include "thumbRules.h"

namespace {

// Tests for thumbRules::apply, which reads a handTracker's result and moves an armModel's thumb
// angle and, in front mode, its hand. Each row of the table sets the starting thumb angle, the
// tracker's confidence and smoothed thumb angle, and gives the angle expected after one call.
struct thumbCase {
    const char* what;
    float start, confidence, smoothed;
    float expected;
};

// Confidence must be above 0.4 to follow the tracker. Then 0..140 maps onto 0..90, clamped, and
// the angle moves 0.85 of the way there. Otherwise it keeps 0.35 of itself: 90 becomes 31.5.
TEST(ThumbRules, ThumbFollowsTheTrackerWhileConfidentAndClosesOtherwise) {
    const thumbCase cases[] = {
        {"confidence exactly 0.4 is not above it: closing", 90, 0.4f, 140, 31.5f},
        {"no confidence: closing toward 0", 40, 0, 70, 14},
        {"confident: 70 of 0..140 is 45 of 0..90", 10, 0.41f, 70, 10 + 0.85f * (45 - 10)},
        {"the target is clamped to 90", 0, 0.9f, 200, 76.5f},
        {"and to 0", 30, 0.9f, -20, 4.5f},
        {"already there", 90, 1, 140, 90},
    };
    for (const thumbCase& c : cases) {
        armModel model;
        handTracker hand;
        model.thumbAngle = c.start;
        hand.thumbConfidence = c.confidence;
        hand.thumbAngleSmoothed = c.smoothed;
        thumbRules::apply(model, hand);
        EXPECT_NEAR(model.thumbAngle, c.expected, 1e-4) << c.what;
    }
}

TEST(ThumbRules, FrontModeTurnsTheHandTowardTheCameraAtItsLength) {
    for (bool frontThumb : {false, true}) {
        SCOPED_TRACE(frontThumb ? "front thumb" : "no front thumb");
        armModel model;
        handTracker hand;
        model.wrist.set(100, 100, 3);
        model.hand.set(60, 100, 33);  // 50 from the wrist over all three coordinates
        model.handAngle = 90;
        model.depthPitch = 0;
        model.thumbAngle = 0;
        hand.bFrontMode = true;
        hand.bFrontThumb = frontThumb;
        hand.thumbConfidence = 1;
        hand.thumbAngleSmoothed = 140;
        thumbRules::apply(model, hand);

        // The pitch moves 0.16 of the way toward 90 (0 + 0.16 * 90). The hand angle moves 0.2 of
        // the way toward 180 (90 + 0.2 * 90).
        EXPECT_NEAR(model.depthPitch, 14.4f, 1e-4);
        EXPECT_NEAR(model.handAngle, 108, 1e-4);
        const double a = 108 * M_PI / 180;
        // The hand is placed at the wrist plus the 3D wrist-hand length (50) along the new angle
        // in x and y.
        EXPECT_NEAR(model.hand.x, 100 + 50 * std::cos(a), 1e-3);
        EXPECT_NEAR(model.hand.y, 100 + 50 * std::sin(a), 1e-3);
        EXPECT_EQ(model.hand.z, 3);
        // A front thumb sets the angle to its front value and skips the ordinary rule.
        EXPECT_NEAR(model.thumbAngle, frontThumb ? 0.85f * 270 / 7 : 0.85f * 90, 1e-3);
    }
}

TEST(ThumbRules, FrontAnglesTakeTheShortWayRound) {
    armModel model;
    handTracker hand;
    model.wrist.set(0, 0, 0);
    model.hand.set(10, 0, 0);
    model.handAngle = -170;  // 10 degrees from 180 the short way
    model.depthPitch = -80;
    hand.bFrontMode = true;
    thumbRules::apply(model, hand);
    // From -170, 180 is 10 degrees away going negative, so 0.2 of it gives -172 rather than
    // turning up through 0.
    EXPECT_NEAR(model.handAngle, -172, 1e-4);
    EXPECT_NEAR(model.depthPitch, -80 + 0.16f * 170, 1e-4);
}

// With the tracker's defaults, front mode is off, so only the thumb rule may run.
TEST(ThumbRules, OutsideFrontModeTheHandStaysWhereTheModelPutIt) {
    armModel model;
    handTracker hand;
    model.wrist.set(100, 100, 0);
    model.hand.set(60, 90, 0);
    model.handAngle = 12;
    model.depthPitch = 5;
    thumbRules::apply(model, hand);
    EXPECT_EQ(model.hand, ofVec3f(60, 90, 0));
    EXPECT_EQ(model.handAngle, 12);
    EXPECT_EQ(model.depthPitch, 5);
}

}  // namespace
