#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "ofLog.h"
#include "ofUtils.h"
#include "ofVideoPlayer.h"

namespace fs = std::filesystem;

namespace {
const int W = 66;
const int H = 50;
const int FRAMES = 10;
const double FPS = 10.0;

// Frame i is recognisable by its red channel; green and blue vary across the image so
// that the channel order and the row packing show.
cv::Vec3b rgbAt(int frame, int x, int y) {
    return cv::Vec3b(static_cast<unsigned char>(20 * frame + 10), static_cast<unsigned char>(x * 3),
                     static_cast<unsigned char>(y * 5));
}

int frameShown(ofVideoPlayer& player) {
    const unsigned char* p = player.getPixels();
    return p ? (p[0] - 10) / 20 : -1;
}

class MoviePlayer : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "movie-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        folder = mkdtemp(name.data());
        ofSetDataPathRoot(folder.string());
        ofSetLogLevel(OF_LOG_ERROR);
        ofSetElapsedTimeOverride(10.0f);
        writeMovie("test.mov");
    }
    void TearDown() override {
        ofClearElapsedTimeOverride();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Lossless, so the pixels read back exactly.
    void writeMovie(const std::string& name, int frames = FRAMES) {
        cv::VideoWriter writer((folder / name).string(), cv::CAP_FFMPEG, cv::VideoWriter::fourcc('p', 'n', 'g', ' '),
                               FPS, cv::Size(W, H), true);
        ASSERT_TRUE(writer.isOpened());
        for (int i = 0; i < frames; ++i) {
            cv::Mat bgr(H, W, CV_8UC3);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    cv::Vec3b rgb = rgbAt(i, x, y);
                    bgr.at<cv::Vec3b>(y, x) = cv::Vec3b(rgb[2], rgb[1], rgb[0]);
                }
            writer.write(bgr);
        }
    }
    void loadAndPlay(ofVideoPlayer& player) {
        ASSERT_TRUE(player.loadMovie("test.mov"));
        player.play();
    }
    fs::path folder;
};

struct Step {
    float time;       // the program's clock at this update
    bool isNew;       // a frame not handed out before
    int frame;        // the frame shown after it
};

void runSteps(ofVideoPlayer& player, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        ofSetElapsedTimeOverride(s.time);
        player.update();
        SCOPED_TRACE(::testing::Message() << "at " << s.time << " s");
        EXPECT_EQ(player.isFrameNew(), s.isNew);
        EXPECT_FALSE(player.isFrameNew()) << "reported new twice";
        EXPECT_EQ(player.getCurrentFrame(), s.frame);
        EXPECT_EQ(frameShown(player), s.frame);
    }
}
}  // namespace

TEST_F(MoviePlayer, ReadsBackSizeFrameCountAndRgbPixels) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie("test.mov"));
    EXPECT_TRUE(player.isLoaded());
    EXPECT_EQ(player.getWidth(), W);
    EXPECT_EQ(player.getHeight(), H);
    EXPECT_EQ(player.getTotalNumFrames(), FRAMES);
    EXPECT_EQ(player.getSpeed(), 1.0f);

    player.setFrame(3);
    player.update();
    EXPECT_TRUE(player.isFrameNew());
    const unsigned char* pixels = player.getPixels();
    ASSERT_NE(pixels, nullptr);
    const int points[][2] = {{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}, {33, 17}, {65, 1}};
    for (const auto& p : points) {
        const unsigned char* px = pixels + (size_t(p[1]) * W + p[0]) * 3;
        cv::Vec3b expected = rgbAt(3, p[0], p[1]);
        SCOPED_TRACE(::testing::Message() << "pixel " << p[0] << "," << p[1]);
        EXPECT_EQ(px[0], expected[0]);
        EXPECT_EQ(px[1], expected[1]);
        EXPECT_EQ(px[2], expected[2]);
    }

    player.close();
    EXPECT_FALSE(player.isLoaded());
    EXPECT_EQ(player.getPixels(), nullptr);
    EXPECT_EQ(player.getSpeed(), 0.0f);
}

// On the program's clock at 10 frames a second: the first frame is new at once, each
// later one once when it falls due (late updates skip frames), and the movie loops.
TEST_F(MoviePlayer, AdvancesWithTheClockAndLoops) {
    ofVideoPlayer player;
    loadAndPlay(player);
    runSteps(player, {
                         {10.00f, true, 0},
                         {10.05f, false, 0},
                         {10.15f, true, 1},
                         {10.16f, false, 1},
                         {10.25f, true, 2},
                         {10.55f, true, 5},
                         {10.95f, true, 9},
                         {10.99f, false, 9},
                         {11.05f, true, 0},  // looped
                         {11.25f, true, 2},
                         {13.35f, true, 3},  // two whole loops later
                     });
}

// A still image saved as a movie: its only frame is handed out once, and stays.
TEST_F(MoviePlayer, OneFrameMovieReportsItsFrameOnce) {
    writeMovie("still.mov", 1);
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie("still.mov"));
    player.play();
    runSteps(player, {{10.0f, true, 0}, {10.5f, false, 0}, {12.0f, false, 0}});
}

TEST_F(MoviePlayer, SpeedScalesTheClock) {
    ofVideoPlayer player;
    loadAndPlay(player);
    player.update();
    ASSERT_TRUE(player.isFrameNew());

    player.setSpeed(2.0f);
    EXPECT_EQ(player.getSpeed(), 2.0f);
    runSteps(player, {{10.175f, true, 3}, {10.325f, true, 6}});  // 3.5, 6.5

    // Time played before a change counts at the old speed.
    ofSetElapsedTimeOverride(10.3375f);  // 6.75 at speed 2
    player.setSpeed(0.5f);
    runSteps(player, {{10.3625f, false, 6}, {10.4125f, true, 7}});  // 6.875, then 7.125

    // Nearly frozen: a minute of play moves less than a frame.
    player.setSpeed(0.001f);
    EXPECT_EQ(player.getSpeed(), 0.001f);
    runSteps(player, {{20.0f, false, 7}, {70.0f, false, 7}});
}

TEST_F(MoviePlayer, StopHoldsThePositionAndJumpsAreNew) {
    ofVideoPlayer player;
    loadAndPlay(player);
    runSteps(player, {{10.0f, true, 0}, {10.25f, true, 2}});
    ofSetElapsedTimeOverride(10.27f);
    player.stop();
    runSteps(player, {{15.0f, false, 2}});
    player.play();
    runSteps(player, {{15.05f, true, 3}});  // 2.7 + 0.5

    player.setFrame(8);
    runSteps(player, {{15.05f, true, 8}, {15.10f, false, 8}, {15.18f, true, 9}});
    player.setFrame(FRAMES + 5);  // clamped to the last frame
    EXPECT_EQ(player.getCurrentFrame(), FRAMES - 1);
}

// A missing or unreadable movie: false and one error line; the player stays empty, reads
// speed 0 and never reports a frame.
TEST_F(MoviePlayer, MissingOrUnreadableMovieFailsWithOneErrorLine) {
    {
        std::ofstream junk(folder / "junk.mov", std::ios::binary);
        junk << "this is not a movie, only some text in a file named like one\n";
    }
    fs::create_directory(folder / "folder.mov");
    ASSERT_EQ(mkfifo((folder / "fifo.mov").c_str(), 0600), 0);
    const char* names[] = {"kinectTest.mov", "junk.mov", "folder.mov", "fifo.mov"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ofVideoPlayer player;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(player.loadMovie(name));
        std::string log = ::testing::internal::GetCapturedStderr();
        size_t first = log.find("[error]");
        ASSERT_NE(first, std::string::npos) << log;
        EXPECT_EQ(first, log.rfind("[error]")) << log;
        EXPECT_NE(log.find(name), std::string::npos) << log;

        EXPECT_FALSE(player.isLoaded());
        EXPECT_EQ(player.getSpeed(), 0.0f);
        player.setSpeed(1.0f);
        EXPECT_EQ(player.getSpeed(), 0.0f);
        EXPECT_EQ(player.getWidth(), 0.0f);
        EXPECT_EQ(player.getHeight(), 0.0f);
        player.play();
        player.update();
        EXPECT_FALSE(player.isFrameNew());
        EXPECT_EQ(player.getPixels(), nullptr);
    }

    // A player that had a movie and fails to load another is empty afterwards.
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie("test.mov"));
    EXPECT_FALSE(player.loadMovie("kinectTest.mov"));
    EXPECT_FALSE(player.isLoaded());
    EXPECT_EQ(player.getPixels(), nullptr);
}
