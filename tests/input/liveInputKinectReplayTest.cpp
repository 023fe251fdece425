// The capture input on a Kinect, replaying recorded depth through the stand-in driver
// library in place of a device. The stand-in plays one recording per process, so ctest
// runs each case in a process of its own.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "boundsMaskMaker.h"
#include "inputTestSupport.h"
#include "kinectRecordingWriter.h"
#include "liveInput.h"
#include "ofLog.h"
#include "ofxKinectCalibration.h"
#include "sceneRenderer.h"
#include "sceneSequence.h"

using namespace inputTest;

namespace {

const unsigned short noReading = 2047;

unsigned short rawForCentimetres(double cm) {
    return static_cast<unsigned short>(std::lround((100.0 / cm - 3.3309495161) / -0.0030711016));
}

cv::Mat uniformRaw(unsigned short raw) { return cv::Mat(480, 640, CV_16UC1, cv::Scalar(raw)); }

// The grey the program sees of a raw frame at the current clipping.
cv::Mat greyOf(const cv::Mat& raw) {
    cv::Mat grey(raw.size(), CV_8UC1);
    for (int y = 0; y < raw.rows; y++)
        for (int x = 0; x < raw.cols; x++)
            grey.at<unsigned char>(y, x) = ofxKinectCalibration::rawDepthToGrey(raw.at<unsigned short>(y, x));
    return grey;
}

class LiveInputKinectReplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(dlsym(RTLD_DEFAULT, "sleep_highres"), nullptr)
            << "the stand-in driver is not loaded: run with LD_LIBRARY_PATH naming its folder (ctest does)";
        static bool replayed = false;
        if (replayed) GTEST_SKIP() << "the stand-in replays one recording per process: run this case on its own";
        replayed = true;
        ofSetLogLevel(OF_LOG_ERROR);
        ofxKinectCalibration::setClippingInCentimeters(80, 180);
    }

    // Frames as the program should see them once mirrored back (the recording holds
    // them mirrored, as a single Kinect delivers them), `framesApart` frames of 1/30 s apart.
    // The driver keeps only the newest frame, so a main thread held up for longer than the
    // gap (a loaded machine) would miss one: half a second leaves room for that.
    void record(std::vector<cv::Mat> raws, int framesApart = 15) {
        scenes::kinectRecordingWriter writer;
        ASSERT_TRUE(writer.open(folder.path.string())) << writer.error;
        for (size_t i = 0; i < raws.size(); i++) {
            // The stand-in scans each file for a zero byte; the file's last value is this pixel.
            raws[i].at<unsigned short>(479, 0) = 0;
            ASSERT_TRUE(writer.add(raws[i], int(i) * framesApart)) << writer.error;
        }
        ASSERT_TRUE(writer.close()) << writer.error;
        setenv("FAKENECT_PATH", folder.path.c_str(), 1);
    }

    // Updates until a frame is taken, as the application's frame loop would.
    bool nextFrame(bool flipHorizontal = true, bool flipVertical = false, double seconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (input.update(flipHorizontal, flipVertical, false)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    TempFolder folder{"replay"};
    liveInput input;
};

}  // namespace

TEST_F(LiveInputKinectReplay, DepthAndMaskOfAReplayedPerson) {
    scenes::sceneSequence sequence;
    const cv::Mat first = scenes::sceneRenderer::render(sequence.scene(0)).raw.clone();
    const cv::Mat second = scenes::sceneRenderer::render(sequence.scene(180)).raw.clone();
    record({first, second});

    input.setupKinect(0, LIVE_INPUT_BOUNDS);
    EXPECT_EQ(input.width, 640);
    EXPECT_EQ(input.height, 480);
    EXPECT_EQ(input.boundsImage.getWidth(), 80);
    EXPECT_EQ(input.boundsImage.getHeight(), 60);
    EXPECT_EQ(input.nextTiltTime, 0);

    cv::Mat expected = greyOf(first);
    expected.at<unsigned char>(479, 0) = ofxKinectCalibration::rawDepthToGrey(0);
    ASSERT_TRUE(nextFrame(true));
    EXPECT_EQ(cv::norm(view(input.depthImage), expected, cv::NORM_INF), 0);

    // The mask is the shared one made from the delivered depth, and it holds the person.
    ofxCvGrayscaleImage copy, mask;
    copy.allocate(640, 480);
    copy.setFromPixels(expected.data, 640, 480);
    boundsMaskMaker::make(copy, mask);
    EXPECT_EQ(cv::norm(view(input.boundsImage), view(mask), cv::NORM_INF), 0);
    EXPECT_GT(cv::countNonZero(view(input.boundsImage) > 128), 100);
    EXPECT_EQ(at(input.boundsImage, 0, 0), 0);

    // Without the flip the frame stays as the device sends it: mirrored.
    cv::Mat expectedSecond = greyOf(second);
    expectedSecond.at<unsigned char>(479, 0) = ofxKinectCalibration::rawDepthToGrey(0);
    cv::flip(expectedSecond, expectedSecond, 1);
    ASSERT_TRUE(nextFrame(false));
    EXPECT_EQ(cv::norm(view(input.depthImage), expectedSecond, cv::NORM_INF), 0);

    // The recording is over: no more frames, the last one stays.
    EXPECT_FALSE(nextFrame(false, false, 0.7));
    EXPECT_EQ(cv::norm(view(input.depthImage), expectedSecond, cv::NORM_INF), 0);
}

TEST_F(LiveInputKinectReplay, SmoothingBlendsEachFrameIntoTheLast) {
    std::vector<cv::Mat> raws = {uniformRaw(noReading)};
    for (int i = 0; i < 4; i++) {
        cv::Mat near = uniformRaw(noReading);
        near(cv::Rect(200, 100, 100, 100)).setTo(rawForCentimetres(60));  // nearer than the near clip
        raws.push_back(near);
    }
    record(raws);
    input.bSmoothDepth = true;
    input.setupKinect(0, LIVE_INPUT_BOUNDS);

    const int expected[] = {0, 178, 231, 247, 252};
    for (int value : expected) {
        ASSERT_TRUE(nextFrame());
        EXPECT_EQ(at(input.depthImage, 250, 150), value);
        EXPECT_EQ(at(input.newDepthImage, 250, 150), value == 0 ? 0 : 255);
        EXPECT_EQ(at(input.depthImage, 100, 150), 0);
    }
}

TEST_F(LiveInputKinectReplay, BandMaskAndItsChange) {
    cv::Mat frame = uniformRaw(rawForCentimetres(130));          // grey 128: inside the band
    frame(cv::Rect(0, 300, 100, 100)).setTo(rawForCentimetres(60));  // grey 255: above it
    record({frame.clone(), frame.clone()});
    input.rowMax = 400;
    input.setupKinect(0, LIVE_INPUT_BAND_CHANGE);
    ASSERT_TRUE(nextFrame());
    ASSERT_NEAR(at(input.depthImage, 320, 200), 128, 1);

    struct Pixel {
        int x, y, mask;
    } pixels[] = {{320, 0, 0}, {320, 1, 255}, {320, 399, 255}, {320, 400, 0}, {50, 350, 0}, {150, 350, 255}};
    for (const Pixel& p : pixels) {
        EXPECT_EQ(at(input.currentImage, p.x, p.y), p.mask) << p.x << ", " << p.y;
        EXPECT_EQ(at(input.diffImage, p.x, p.y), p.mask) << "against the empty first background";
        EXPECT_EQ(at(input.backgroundImage, p.x, p.y), p.mask);
    }
    ASSERT_TRUE(nextFrame());
    EXPECT_EQ(cv::countNonZero(view(input.diffImage)), 0) << "the same frame again changes nothing";
}

TEST_F(LiveInputKinectReplay, RunningBackgroundDifference) {
    record({uniformRaw(rawForCentimetres(130)), uniformRaw(rawForCentimetres(130))});
    input.setupKinect(0, LIVE_INPUT_BACKGROUND_DIFF);
    ASSERT_TRUE(input.depthAverageImage.isAllocated());
    EXPECT_EQ(input.depthAverageImage.getNativeScaleMax(), 255);

    ASSERT_TRUE(nextFrame());
    const int v = at(input.depthImage, 320, 240);
    ASSERT_NEAR(v, 128, 1);
    const float* average = input.depthAverageImage.getPixelsAsFloats();
    EXPECT_NEAR(average[240 * 640 + 320], 0.0004 * v, 1e-5);
    // Everything differs from the empty background but the top row; the 7-box blur
    // softens the edge and the two erosions of the thresholded copy eat into it.
    const int blurred[] = {109, 146, 182, 219, 255};
    for (int row = 0; row < 5; row++) {
        EXPECT_NEAR(at(input.currentImage, 320, row), blurred[row], 1) << "row " << row;
        EXPECT_EQ(at(input.diffImage, 320, row), row < 3 ? 0 : 255) << "row " << row;
    }
    EXPECT_EQ(at(input.diffImage, 0, 240), 255);

    ASSERT_TRUE(nextFrame());
    EXPECT_NEAR(average[240 * 640 + 320], 0.0004 * v * 0.9996 + 0.0004 * v, 1e-5);
}
