// Frame recording: one JPEG per taken frame, named by the frame number, in one
// time-stamped folder per recording run under the data folder.
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "inputTestSupport.h"
#include "liveInput.h"
#include "ofLog.h"

using namespace inputTest;

namespace {

class LiveInputRecording : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetLogLevel(OF_LOG_WARNING);
        ofSetElapsedTimeOverride(now);
        // Markers in the top-left corner, so the file shows whether it was mirrored.
        std::vector<cv::Mat> frames;
        for (int grey : {60, 120, 180})
            frames.push_back(withRect(greyFrame(160, 120, 10), cv::Rect(0, 0, 40, 30), grey));
        writeMovie(data.file("clip.mov"), frames);
        input.setupVideo("clip.mov", LIVE_INPUT_BOUNDS);
    }
    void TearDown() override {
        ofClearElapsedTimeOverride();
        ofSetFrameNum(0);
    }

    // One application frame: the clock moves on a frame, the frame number is set.
    bool frame(int frameNum, bool record, bool flipHorizontal = false) {
        now += 1.0f / 30 + 0.001f;
        ofSetElapsedTimeOverride(now);
        ofSetFrameNum(frameNum);
        return input.update(flipHorizontal, false, record);
    }

    std::vector<fs::path> runFolders() {
        std::vector<fs::path> folders;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(data.path / "recordings", ec)) folders.push_back(entry.path());
        std::sort(folders.begin(), folders.end());
        return folders;
    }

    static std::set<std::string> filesIn(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }

    TempDataFolder data{"record"};
    float now = 10;
    liveInput input;
};

}  // namespace

TEST_F(LiveInputRecording, EachRunGoesIntoItsOwnFolder) {
    ASSERT_TRUE(frame(0, true));
    ASSERT_TRUE(frame(1, true));
    ASSERT_EQ(runFolders().size(), 1u);
    const fs::path first = runFolders()[0];
    EXPECT_EQ(input.recordFolder, "recordings/" + first.filename().string() + "/");
    // "rec-" and the time stamp "YYYY-MM-DD-hh-mm-ss-mmm".
    EXPECT_EQ(first.filename().string().rfind("rec-", 0), 0u);
    EXPECT_EQ(first.filename().string().size(), std::string("rec-2024-01-02-03-04-05-678").size());
    EXPECT_EQ(filesIn(first), (std::set<std::string>{"f-1000000.jpg", "f-1000001.jpg"}));

    ASSERT_TRUE(frame(2, false));
    EXPECT_EQ(input.recordFolder, "");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a later time stamp
    ASSERT_TRUE(frame(3, true));
    ASSERT_EQ(runFolders().size(), 2u);
    EXPECT_EQ(filesIn(runFolders()[1]), (std::set<std::string>{"f-1000003.jpg"}));
    EXPECT_EQ(filesIn(first).size(), 2u) << "a finished run is left as it was";
}

TEST_F(LiveInputRecording, TheFileHoldsTheMirroredDepthImage) {
    ASSERT_TRUE(frame(7, true, true));
    ASSERT_EQ(runFolders().size(), 1u);
    cv::Mat saved = cv::imread((runFolders()[0] / "f-1000007.jpg").string(), cv::IMREAD_UNCHANGED);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.type(), CV_8UC1);
    EXPECT_EQ(saved.cols, 160);
    EXPECT_EQ(saved.rows, 120);
    // Best quality: within a few grey levels of the depth image, marker on the right.
    EXPECT_LE(cv::norm(saved, view(input.depthImage), cv::NORM_INF), 8);
    EXPECT_NEAR(saved.at<unsigned char>(15, 140), 120, 8);
    EXPECT_NEAR(saved.at<unsigned char>(15, 20), 10, 8);
}

TEST_F(LiveInputRecording, AFailedWriteIsReported) {
    // A file where the recordings folder should be: neither the folder nor the frame can be made.
    std::ofstream(data.file("recordings")) << "in the way";
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(frame(12, true)) << "the frame is still handed to the tracking";
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_GE(linesContaining(err, "f-1000012.jpg"), 1) << err;
    EXPECT_EQ(linesContaining(err, "recording folder"), 1) << err;
    EXPECT_EQ(out, "");
    EXPECT_TRUE(fs::is_regular_file(data.path / "recordings"));
}

TEST_F(LiveInputRecording, NothingIsWrittenWithoutTheFlag) {
    ASSERT_TRUE(frame(1, false));
    ASSERT_TRUE(frame(2, false));
    EXPECT_FALSE(fs::exists(data.path / "recordings"));
    EXPECT_FALSE(input.recordImage.isAllocated());
}
