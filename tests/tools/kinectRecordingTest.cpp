/*
 * Checks the writer that turns rendered depth frames into a recording folder, and checks that such
 * a folder replays through the Kinect layer as the frames it was made from. Each test renders
 * scenes with sceneRenderer and hands their raw 16-bit disparity to kinectRecordingWriter. The
 * folder is then read back, either byte by byte through INDEX.txt or live through ofxKinect with
 * FAKENECT_PATH naming it. Folders live in the system temporary directory and are removed at the
 * end of each test.
 */
#include "kinectRecordingWriter.h"
#include "ofLog.h"
#include "ofxKinect.h"
#include "ofxKinectCalibration.h"
#include "sceneRenderer.h"
#include "sceneSequence.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <opencv2/core.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using namespace scenes;
namespace fs = std::filesystem;

namespace {

// The process id in the name keeps concurrent test programs apart. A folder left by an earlier run
// is removed but none is created, so the writer has to make it.
fs::path freshFolder(const std::string& name) {
    fs::path folder = fs::temp_directory_path() / ("scenes-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    return folder;
}

std::vector<std::string> indexLines(const fs::path& folder) {
    std::ifstream index(folder / "INDEX.txt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(index, line);) lines.push_back(line);
    return lines;
}

// The scenes a replay carries: standing still, an arm swept up with the thumb wide open,
// and the same with sensor faults.
std::vector<std::pair<int, depthScene>> replayScenes() {
    sceneSequence sequence;
    depthScene faulty = sequence.scene(180);
    faulty.faults.noiseRaw = 2;
    faulty.faults.edgeDropout = 0.4f;
    // Frame numbers 0, 30 and 60 become the index entries. The last two scenes differ only in
    // their faults, so the replay has to keep a faulty frame apart from its clean twin.
    return {{0, sequence.scene(0)}, {30, sequence.scene(180)}, {60, faulty}};
}

}  // namespace

TEST(kinectRecordingWriter, writesTheReplayFormatMirrored) {
    fs::path folder = freshFolder("format") / "nested";
    kinectRecordingWriter writer;
    ASSERT_TRUE(writer.open(folder.string())) << writer.error;
    renderedFrame f = sceneRenderer::render(sceneSequence().scene(90));
    ASSERT_TRUE(writer.add(f.raw, 3)) << writer.error;
    ASSERT_TRUE(writer.add(f.raw, 4)) << writer.error;
    // An 8-bit matrix is refused, and the refusal leaves the two frames already added in place, as
    // the index shows below.
    EXPECT_FALSE(writer.add(cv::Mat::zeros(480, 640, CV_8UC1), 5));  // not raw disparity
    ASSERT_TRUE(writer.close()) << writer.error;

    std::vector<std::string> lines = indexLines(folder);
    ASSERT_EQ(lines.size(), 2u);
    // Fixed names for frames 3 and 4. The check after them ties depthFileName to what the index
    // holds.
    EXPECT_EQ(lines[0], "d-1.100000-6000000.pgm");
    EXPECT_EQ(lines[1], "d-1.133333-8000000.pgm");
    EXPECT_EQ(lines[0], kinectRecordingWriter::depthFileName(3));

    std::ifstream file(folder / lines[0], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string header = "P5 640 480 65535\n";
    ASSERT_EQ(bytes.size(), header.size() + 640u * 480u * 2u);
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(bytes.data()) + header.size();
    int substituted = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            size_t i = (static_cast<size_t>(y) * 640 + x) * 2;
            // The file stores the low byte first. Column x of the file holds column 639 - x of the
            // rendered frame, so the recording is mirrored left to right.
            unsigned short value = static_cast<unsigned short>(raw[i] | (raw[i + 1] << 8));
            unsigned short stated = f.raw.at<unsigned short>(y, 639 - x);
            if (value != stated) {
                // Only the one empty pixel that gives the file a zero byte may differ.
                ASSERT_EQ(stated, 2047) << x << "," << y;
                // 1024 is 0x0400, whose low byte is zero. Putting it in place of one 2047 pixel
                // gives the file its zero byte.
                ASSERT_EQ(value, 1024) << x << "," << y;
                ++substituted;
            }
        }
    }
    EXPECT_LE(substituted, 1);
    EXPECT_NE(bytes.find('\0', header.size()), std::string::npos) << "the replay library needs a zero byte";
    fs::remove_all(folder.parent_path());
}

TEST(kinectRecordingWriter, reportsAFolderItCannotMake) {
    fs::path blocker = freshFolder("blocked");
    // A plain file sits where the folder's parent should be, so the writer cannot create the
    // folder.
    std::ofstream(blocker.string()) << "a file, not a folder";
    kinectRecordingWriter writer;
    EXPECT_FALSE(writer.open((blocker / "inside").string()));
    EXPECT_FALSE(writer.error.empty());
    EXPECT_FALSE(writer.add(cv::Mat::zeros(480, 640, CV_16UC1), 0));
    fs::remove(blocker);
}

// A recording replayed by the stand-in driver through the program's Kinect layer, and
// mirrored once more as the program does with one Kinect, gives the rendered 8-bit frame.
TEST(kinectRecordingReplay, givesTheRenderedFramesBackThroughTheKinectLayer) {
    ASSERT_NE(dlsym(RTLD_DEFAULT, "sleep_highres"), nullptr)
        << "the stand-in driver is not loaded: run with LD_LIBRARY_PATH naming its folder (ctest does)";
    ofSetLogLevel(OF_LOG_ERROR);
    fs::path folder = freshFolder("replay");
    std::vector<cv::Mat> expected;
    kinectRecordingWriter writer;
    ASSERT_TRUE(writer.open(folder.string())) << writer.error;
    for (const auto& [frame, scene] : replayScenes()) {
        renderedFrame f = sceneRenderer::render(scene);
        expected.push_back(f.depth);
        ASSERT_TRUE(writer.add(f.raw, frame)) << writer.error;
    }
    ASSERT_TRUE(writer.close());
    setenv("FAKENECT_PATH", folder.c_str(), 1);

    float savedNear = ofxKinectCalibration::getNearClipping(), savedFar = ofxKinectCalibration::getFarClipping();
    // The Kinect layer's 8-bit frames are compared with the rendered ones, so its clip range is
    // set to 80 to 180 cm for the test. The previous range is saved so it can be put back
    // afterwards.
    ofxKinectCalibration::setClippingInCentimeters(80, 180);
    std::vector<int> matched;
    {
        ofxKinect kinect;
        ASSERT_TRUE(kinect.init(true, false, false));
        ASSERT_TRUE(kinect.open(0));
        // Frames arrive on the driver's own schedule. The loop polls with 1 ms sleeps until it has
        // seen one frame per recorded frame, or until ten seconds pass.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (matched.size() < expected.size() && std::chrono::steady_clock::now() < end) {
            kinect.update();
            if (!kinect.isFrameNew()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            cv::Mat seen(480, 640, CV_8UC1, kinect.getDepthPixels()), unmirrored, difference;
            // Flip code 1 mirrors about the vertical axis, undoing the mirroring the program
            // applies with one Kinect.
            cv::flip(seen, unmirrored, 1);
            int best = -1;
            double bestLargest = 1e9;
            // Each frame is matched to the expected frame whose largest per-pixel difference is
            // smallest. A match within one grey level passes.
            for (size_t i = 0; i < expected.size(); ++i) {
                cv::absdiff(unmirrored, expected[i], difference);
                double largest = 0;
                cv::minMaxLoc(difference, nullptr, &largest);
                if (largest < bestLargest) {
                    bestLargest = largest;
                    best = static_cast<int>(i);
                }
            }
            EXPECT_LE(bestLargest, 1.0) << "replayed frame " << matched.size();
            matched.push_back(best);
        }
        kinect.close();
    }
    ofxKinectCalibration::setClippingInCentimeters(savedNear, savedFar);
    // The replay must give the three frames once each, in the order they were written.
    EXPECT_EQ(matched, (std::vector<int>{0, 1, 2}));
    fs::remove_all(folder);
}
