/*
 * Checks the math helpers against hand-worked cases: ofMap with and without clamping and with
 * empty ranges, clamping and linear interpolation, signed angle differences, short-way angle
 * interpolation, wrapping into a half-open range, seeded random numbers, and the angle constants
 * and conversions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

#include "ofMath.h"

TEST(ofMathMap, LinearClampedAndEmptyRanges) {
    struct Case {
        const char* name;
        float value, inMin, inMax, outMin, outMax;
        bool clamp;
        float expected;
    };
    // Worked example for "inside": 14 lies halfway through 8..20, so the result is 0.78 + 0.5 *
    // (0.1 - 0.78) = 0.44. For the reversed range, (2.75 - 5) / (0.5 - 5) = 0.5, giving 0.55. An
    // empty input range yields outMin whether or not the result is clamped.
    const Case cases[] = {
        {"inside", 14, 8, 20, 0.78f, 0.1f, true, 0.44f},
        {"above, clamped to a falling output", 25, 8, 20, 0.78f, 0.1f, true, 0.1f},
        {"below, clamped to a falling output", 5, 8, 20, 0.78f, 0.1f, true, 0.78f},
        {"above, not clamped", 30, 0, 10, 0, 1, false, 3},
        {"below, not clamped", -10, 0, 10, 0, 1, false, -1},
        {"reversed input range", 2.75f, 5, 0.5f, 1.1f, 0, true, 0.55f},
        {"time since loss into a delay", 2.75f, 0.5f, 5, 0, 1.1f, true, 0.55f},
        {"leg removal factor", 360, 288, 432, 1, 0.5f, true, 0.75f},
        {"empty input range", 7, 3, 3, 1, 0.5f, true, 1},
        {"empty input range, unclamped", -100, 3, 3, 2, 9, false, 2},
        {"empty output range", 5, 0, 10, 4, 4, true, 4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ofMap(c.value, c.inMin, c.inMax, c.outMin, c.outMax, c.clamp), c.expected, 1e-5) << c.name;
}

TEST(ofMathClampAndLerp, Values) {
    EXPECT_EQ(ofClamp(-1, 0, 4), 0);
    EXPECT_EQ(ofClamp(5, 0, 4), 4);
    EXPECT_EQ(ofClamp(2.5f, 0, 4), 2.5f);
    EXPECT_EQ(ofClamp(4, 0, 4), 4);
    // ofLerp(3, 9, 1.5) = 3 + 1.5 * 6 = 12: an amount outside 0..1 extrapolates and is not
    // clamped.
    EXPECT_FLOAT_EQ(ofLerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(ofLerp(0.3f, 1, 0.1f), 0.37f);
    EXPECT_FLOAT_EQ(ofLerp(50, 0, 0.2f), 40);
    EXPECT_FLOAT_EQ(ofLerp(3, 9, 1.5f), 12);
}

TEST(ofMathAngles, DifferenceIsTargetMinusCurrentBroughtIntoRange) {
    struct Case { float current, target, expected; };
    // The difference is target minus current in -180..180, and both ends occur: 0 to 180 gives
    // 180, while 180 to 0 gives -180. 0 to 3630 gives 3630 - 10 * 360 = 30.
    const Case cases[] = {
        {100, 180, 80},    {180, 180, 0},     {-170, 180, -10}, {0, 180, 180},   {180, 0, -180},
        {170, 0, -170},    {10, 350, -20},    {350, 10, 20},    {-90, 90, 180},  {0, 3630, 30},
        {0, -3630, -30},   {-179, 179, -2},   {45, 45, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ofAngleDifferenceDegrees(c.current, c.target), c.expected, 1e-3)
            << c.current << " -> " << c.target;
    // A difference too large to step through finishes and stays in range.
    float huge = ofAngleDifferenceDegrees(0, 3.0e38f);
    EXPECT_GE(huge, -180);
    EXPECT_LE(huge, 180);
}

TEST(ofMathAngles, LerpDegreesTakesTheShortWayAndIsNotWrappedAfter) {
    struct Case { float current, target, amount, expected; };
    // Worked example for the first case: the difference from 170 to 0 is -170, and 170 + 0.6 *
    // -170 = 68. For 170 to -170 the difference wraps to 20, giving 170 + 10 = 180.
    const Case cases[] = {
        {170, 0, 0.6f, 68},       // forearm smoothing: the short way round through 90
        {-170, -190, 0.6f, -182}, // the result leaves -180..180; the caller wraps it
        {170, -170, 0.5f, 180},   // across the join
        {0, 90, 0.5f, 45},
        {20, 70, 0.24f, 32},
        {10, 10, 0.7f, 10},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ofLerpDegrees(c.current, c.target, c.amount), c.expected, 1e-3)
            << c.current << " -> " << c.target;
}

TEST(ofMathAngles, WrapDegreesIntoHalfOpenRange) {
    struct Case { float angle, from, to, expected; };
    // The range is half-open, so to itself maps to from: 180 gives -180, and 540 - 720 = -180. 725
    // - 720 = 5. The empty range 5..5 gives 5.
    const Case cases[] = {
        {190, -180, 180, -170}, {-190, -180, 180, 170}, {180, -180, 180, -180}, {-180, -180, 180, -180},
        {540, -180, 180, -180}, {725, -180, 180, 5},    {-10, 0, 360, 350},     {360, 0, 360, 0},
        {7, 5, 5, 5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ofWrapDegrees(c.angle, c.from, c.to), c.expected, 1e-3) << c.angle;
    // Without bounds, the range is -180..180.
    EXPECT_NEAR(ofWrapDegrees(190), -170, 1e-3);
    // A tiny negative angle must not round up to the excluded end.
    float nearZero = ofWrapDegrees(-1e-7f, 0, 360);
    EXPECT_GE(nearZero, 0);
    EXPECT_LT(nearZero, 360);
}

TEST(ofMathRandom, RangesAndSeeds) {
    // Seeding with 42 a second time must reproduce the same sequence, drawn in the same order.
    ofSeedRandom(42);
    std::vector<float> first;
    for (int i = 0; i < 1000; ++i) {
        float v = ofRandom(-3, 5);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 5);
        first.push_back(v);
        float w = ofRandom(1);
        EXPECT_GE(w, 0);
        EXPECT_LT(w, 1);
    }
    // Spread over the range, not stuck.
    EXPECT_GT(std::set<float>(first.begin(), first.end()).size(), 990u);

    ofSeedRandom(42);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(ofRandom(-3, 5), first[i]) << i;
        // The interleaved ofRandom(1) is repeated so that each ofRandom(-3, 5) takes the same
        // place in the sequence.
        ofRandom(1);
    }
    ofSeedRandom(43);
    EXPECT_NE(ofRandom(-3, 5), first[0]);

    // Equal bounds return that bound. Reversed bounds give a value in (-3, 5], half-open at the
    // other end.
    EXPECT_EQ(ofRandom(2, 2), 2);
    float reversed = ofRandom(5, -3);
    EXPECT_LE(reversed, 5);
    EXPECT_GT(reversed, -3);

    // The system seed also seeds rand(): two system seeds give different sequences.
    ofSeedRandom();
    int a = std::rand();
    float x = ofRandom(1);
    ofSeedRandom();
    // Both draws matching would mean the two system seeds were the same.
    EXPECT_FALSE(std::rand() == a && ofRandom(1) == x);
}

TEST(ofMathConversions, ConstantsAndHelpers) {
    EXPECT_DOUBLE_EQ(DEG_TO_RAD, 0.017453292519943295);
    EXPECT_DOUBLE_EQ(RAD_TO_DEG, 57.29577951308232);
    EXPECT_DOUBLE_EQ(PI, std::acos(-1.0));
    EXPECT_DOUBLE_EQ(TWO_PI, 2 * std::acos(-1.0));
    EXPECT_DOUBLE_EQ(HALF_PI, std::acos(-1.0) / 2);
    EXPECT_FLOAT_EQ(ofDegToRad(180), float(PI));
    EXPECT_FLOAT_EQ(ofRadToDeg(float(HALF_PI)), 90);
    // A 3-4-5 triangle: (1,2) to (4,6).
    EXPECT_FLOAT_EQ(ofDist(1, 2, 4, 6), 5);
    EXPECT_FLOAT_EQ(ofDist(3, 3, 3, 3), 0);
}
