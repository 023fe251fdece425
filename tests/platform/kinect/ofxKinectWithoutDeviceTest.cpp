// The real driver on a machine without a Kinect (the stand-in library always reports one,
// so this runs against the real library).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ofLog.h"
#include "ofxKinect.h"

TEST(KinectWithoutDevice, CountsNoDeviceBeforeAnyDriverContextExists) {
    EXPECT_EQ(ofxKinect::numTotalDevices(), 0);
    ofxKinect kinect;
    EXPECT_EQ(ofxKinect::numTotalDevices(), 0);
    EXPECT_FALSE(kinect.isConnected());
}

TEST(KinectWithoutDevice, OpenFailsWithAClearLine) {
    ofSetLogLevel(OF_LOG_ERROR);
    {
        ofxKinect kinect;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(kinect.open(0));
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("init"), std::string::npos) << log;
    }
    ofxKinect kinect;
    if (!kinect.init(true, false, false)) GTEST_SKIP() << "no USB access here: the driver context cannot be made";
    if (ofxKinect::numTotalDevices() > 0) GTEST_SKIP() << "a Kinect is attached to this machine";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(kinect.open(0));
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("no Kinect found"), std::string::npos) << log;
    EXPECT_FALSE(kinect.isConnected());

    // Nothing comes, and asking does not block or crash.
    kinect.update();
    EXPECT_FALSE(kinect.isFrameNew());
    ASSERT_NE(kinect.getDepthPixels(), nullptr);
    EXPECT_EQ(kinect.getDepthPixels()[0], 0);
    EXPECT_EQ(kinect.getWidth(), 640);
    EXPECT_EQ(kinect.getHeight(), 480);
}

// Tilt requests are remembered (clamped) once the object is initialised, even before a
// device is open; an object never initialised, like the one a movie input carries,
// ignores them.
TEST(KinectWithoutDevice, TiltTargetIsClampedAndIgnoredWhenNeverInitialised) {
    ofxKinect never;
    EXPECT_EQ(never.getTargetCameraTiltAngle(), 0);
    never.setCameraTiltAngle(12);
    EXPECT_EQ(never.getTargetCameraTiltAngle(), 0);

    ofxKinect kinect;
    if (!kinect.init(true, false, false)) GTEST_SKIP() << "no USB access here: the driver context cannot be made";
    EXPECT_EQ(kinect.getTargetCameraTiltAngle(), 0);
    const struct {
        float requested;
        float target;
    } cases[] = {{12, 12}, {45, 30}, {30, 30}, {-30.5f, -30}, {-90, -30}, {-6, -6}};
    for (const auto& c : cases) {
        kinect.setCameraTiltAngle(c.requested);
        EXPECT_EQ(kinect.getTargetCameraTiltAngle(), c.target) << c.requested;
    }
    kinect.setCameraTiltAngle(NAN);
    EXPECT_EQ(kinect.getTargetCameraTiltAngle(), -6);
}
