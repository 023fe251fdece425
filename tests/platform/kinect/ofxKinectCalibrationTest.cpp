#include <gtest/gtest.h>

#include <cmath>

#include "ofxKinectCalibration.h"

namespace {
// The raw disparity the sensor reports for a distance, from the same fit the driver
// documentation gives (metres = 1 / (raw * -0.0030711016 + 3.3309495161)).
unsigned short rawForCentimeters(double cm) {
    return static_cast<unsigned short>(std::lround((100.0 / cm - 3.3309495161) / -0.0030711016));
}

struct Clip {
    float nearCm;
    float farCm;
};

class ClippingGuard : public ::testing::Test {
protected:
    void SetUp() override {
        savedNear = ofxKinectCalibration::getNearClipping();
        savedFar = ofxKinectCalibration::getFarClipping();
    }
    void TearDown() override { ofxKinectCalibration::setClippingInCentimeters(savedNear, savedFar); }
    float savedNear = 0, savedFar = 0;
};

using RawDepthToGrey = ClippingGuard;
}  // namespace

// Distances in centimetres against the clip range; the grey level is linear in
// centimetres (not in raw disparity), 255 at the near clip and 0 at the far clip.
TEST_F(RawDepthToGrey, FollowsTheClippingLinearlyInCentimetres) {
    struct Case {
        Clip clip;
        double cm;
        int grey;
    };
    const Case cases[] = {
        {{80, 180}, 40, 255},     // nearer than the near clip
        {{80, 180}, 79, 255},
        {{80, 180}, 100, 204},    // 255 * 80 / 100
        {{80, 180}, 130, 128},    // half way (127.5)
        {{80, 180}, 170, 26},     // 255 * 10 / 100
        {{80, 180}, 181.5, 0},    // beyond the far clip
        {{80, 180}, 250, 0},
        {{50, 100}, 75, 128},     // another range, half way
        {{50, 100}, 60, 204},
        {{50, 400}, 225, 128},
    };
    for (const Case& c : cases) {
        ofxKinectCalibration::setClippingInCentimeters(c.clip.nearCm, c.clip.farCm);
        int grey = ofxKinectCalibration::rawDepthToGrey(rawForCentimeters(c.cm));
        // Raw steps are up to about 1 cm apart at these distances.
        EXPECT_NEAR(grey, c.grey, 3) << c.cm << " cm in " << c.clip.nearCm << ".." << c.clip.farCm;
    }
}

TEST_F(RawDepthToGrey, GivesZeroWhereThereIsNoReading) {
    ofxKinectCalibration::setClippingInCentimeters(0, 100000);
    const unsigned short noReadings[] = {2047, 1084, 1085, 1500, 2046, 65535};
    for (unsigned short raw : noReadings) {
        EXPECT_EQ(ofxKinectCalibration::rawDepthToGrey(raw), 0) << "raw " << raw;
    }
    // Just before the pole the fit still gives a (far) distance, so something is seen.
    EXPECT_GT(ofxKinectCalibration::rawDepthToGrey(1000), 0);
    EXPECT_GT(ofxKinectCalibration::rawDepthToGrey(0), 0);
}

// A range whose near clip is not below its far clip has no slope: everything up to the
// near clip is 255 and everything past it 0, without a division by zero.
TEST_F(RawDepthToGrey, EmptyOrInvertedRangeIsAllOrNothing) {
    struct Case {
        Clip clip;
        double cm;
        int grey;
    };
    const Case cases[] = {
        {{100, 100}, 90, 255},
        {{100, 100}, 110, 0},
        {{150, 100}, 120, 255},
        {{150, 100}, 160, 0},
        {{150, 100}, 90, 255},
    };
    for (const Case& c : cases) {
        ofxKinectCalibration::setClippingInCentimeters(c.clip.nearCm, c.clip.farCm);
        EXPECT_EQ(ofxKinectCalibration::rawDepthToGrey(rawForCentimeters(c.cm)), c.grey)
            << c.cm << " cm in " << c.clip.nearCm << ".." << c.clip.farCm;
    }
    ofxKinectCalibration::setClippingInCentimeters(100, 100);
    EXPECT_EQ(ofxKinectCalibration::rawDepthToGrey(2047), 0);
}

// Nearer is brighter over the whole valid range, never brighter again further away.
TEST_F(RawDepthToGrey, NeverBrightensWithDistance) {
    ofxKinectCalibration::setClippingInCentimeters(80, 180);
    int previous = 255;
    for (int raw = 0; raw < 2048; ++raw) {
        int grey = ofxKinectCalibration::rawDepthToGrey(static_cast<unsigned short>(raw));
        ASSERT_LE(grey, previous) << "raw " << raw;
        previous = grey;
    }
}
