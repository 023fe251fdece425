#include <gtest/gtest.h>

#include <string>

#include "kalmanTracker.h"

// A smoother set up as the arm model sets it up and seeded with 40, fed 100 on every call:
// the gain is about 0.991 at the first correction and about 0.5 afterwards, and the state
// decays by 1/30 per prediction, so it settles near 100 / (2 - 1/30).
TEST(kalmanTracker, followsTheScalarFilterSequence) {
    kalmanTracker k;
    testing::internal::CaptureStdout();
    k.setup(0.00001, 0.00001);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "kalmanTracker SETUP DONE \n");
    EXPECT_TRUE(k.bReady);
    EXPECT_DOUBLE_EQ(k.setFirst(40), 40);

    const double expected[] = {99.13, 51.68, 50.87, 50.86, 50.86, 50.86};
    for (double e : expected) EXPECT_NEAR(k.setNext(100), e, 0.01);
}

TEST(kalmanTracker, smoothersAreIndependent) {
    kalmanTracker a, b, alone;
    testing::internal::CaptureStdout();
    a.setup(0.00001, 0.00001);
    b.setup(0.00001, 0.00001);
    alone.setup(0.00001, 0.00001);
    testing::internal::GetCapturedStdout();
    a.setFirst(40);
    b.setFirst(-300);
    alone.setFirst(40);

    // Interleaved calls on b must not change what a returns.
    for (int i = 0; i < 5; i++) {
        double fromA = a.setNext(100 + i);
        b.setNext(-7 * i);
        EXPECT_DOUBLE_EQ(fromA, alone.setNext(100 + i));
    }
}

TEST(kalmanTracker, noiseSettingsShapeTheGain) {
    // A measurement noise far above the process noise makes the filter trust its prediction.
    kalmanTracker k;
    testing::internal::CaptureStdout();
    k.setup(0.00001, 1000);
    testing::internal::GetCapturedStdout();
    k.setFirst(0);
    EXPECT_LT(k.setNext(100), 0.01);
}

TEST(kalmanTracker, withoutSetupMeasurementsPassThrough) {
    kalmanTracker k;
    EXPECT_FALSE(k.bReady);
    EXPECT_DOUBLE_EQ(k.setFirst(3), 3);
    EXPECT_DOUBLE_EQ(k.setNext(42), 42);
}
