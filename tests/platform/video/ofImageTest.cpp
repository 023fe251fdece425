/*
 * Checks that ofImage::saveImage writes grey and colour pixel buffers to image files under the
 * data folder, and that failed saves are reported. Each test gets a fresh temporary folder as the
 * data root. Saved files are read back with OpenCV and their type, size and pixel values are
 * compared with the buffer they came from. The failure cases expect a false return, an "[error]"
 * line on stderr, and no new file.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ofImage.h"
#include "ofLog.h"
#include "ofUtils.h"

namespace fs = std::filesystem;

namespace {
class ImageSave : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the trailing XXXXXX in place, so it needs a writable, null-terminated
        // buffer rather than the string's own storage.
        std::string pattern = (fs::temp_directory_path() / "image-save-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        folder = mkdtemp(name.data());
        ofSetDataPathRoot(folder.string());
        // Only error lines are printed from here on, which is what FailedSavesReportFalse captures
        // and searches for.
        ofSetLogLevel(OF_LOG_ERROR);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps teardown from throwing if removal fails.
        fs::remove_all(folder, ec);
    }
    fs::path folder;
};

// Blocks of different grey with sharp edges: lossy compression shows on them first.
std::vector<unsigned char> blockPattern(int w, int h) {
    std::vector<unsigned char> grey(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) grey[size_t(y) * w + x] = static_cast<unsigned char>(((x / 5) * 37 + (y / 7) * 91) % 256);
    return grey;
}

// Returns the largest per-pixel absolute difference. absdiff needs both matrices to have the same
// size and type, so callers check type and size first.
int maxDifference(const cv::Mat& a, const cv::Mat& b) {
    cv::Mat difference;
    cv::absdiff(a, b, difference);
    double largest = 0;
    cv::minMaxLoc(difference, nullptr, &largest);
    return int(largest);
}

bool startsAsJpeg(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char magic[3] = {};
    in.read(reinterpret_cast<char*>(magic), 3);
    // FF D8 FF is the JPEG start-of-image marker. The stream is false if fewer than three bytes
    // could be read, so short or missing files give false.
    return in && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF;
}
}  // namespace

// A recorded depth frame: grey JPEG at the best quality, read back nearly unchanged,
// under the data folder.
TEST_F(ImageSave, GreyJpegRoundTripAtBestQuality) {
    const int w = 83, h = 61;  // odd sizes: no padding between rows
    std::vector<unsigned char> grey = blockPattern(w, h);
    fs::create_directories(folder / "recordings" / "rec-1");
    ofImage image;
    image.allocate(w, h, OF_IMAGE_GRAYSCALE);
    image.setFromPixels(grey.data(), w, h, OF_IMAGE_GRAYSCALE);
    // The name is relative, so it is resolved under the fixture's folder, in the subfolders
    // created above.
    ASSERT_TRUE(image.saveImage("recordings/rec-1/f-1000001.jpg"));

    fs::path file = folder / "recordings" / "rec-1" / "f-1000001.jpg";
    ASSERT_TRUE(startsAsJpeg(file));
    // IMREAD_UNCHANGED keeps the stored channel count, so a grey save reads back as CV_8UC1
    // instead of being converted to three channels.
    cv::Mat back = cv::imread(file.string(), cv::IMREAD_UNCHANGED);
    ASSERT_EQ(back.type(), CV_8UC1) << "saved with colour channels";
    ASSERT_EQ(back.cols, w);
    ASSERT_EQ(back.rows, h);
    cv::Mat original(h, w, CV_8UC1, grey.data());
    int best = maxDifference(original, back);
    EXPECT_LE(best, 6);

    // The best quality is visibly better than a low one on the same pixels.
    ASSERT_TRUE(image.saveImage("low.jpg", OF_IMAGE_QUALITY_LOW));
    cv::Mat low = cv::imread((folder / "low.jpg").string(), cv::IMREAD_UNCHANGED);
    // The low-quality save must lose more than 10 grey levels beyond the best-quality error. This
    // shows the quality argument actually changes the encoding.
    EXPECT_GT(maxDifference(original, low), best + 10);
}

TEST_F(ImageSave, ColourKeepsItsChannelOrder) {
    const int w = 16, h = 8;
    std::vector<unsigned char> rgb;
    // Every pixel is the same colour, stored in R, G, B order.
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {220, 30, 90});
    ofImage image;
    image.setFromPixels(rgb.data(), w, h, OF_IMAGE_COLOR);
    ASSERT_TRUE(image.saveImage("colour.jpg"));
    cv::Mat back = cv::imread((folder / "colour.jpg").string(), cv::IMREAD_COLOR);
    ASSERT_EQ(back.cols, w);
    // OpenCV returns pixels in B, G, R order, so index 2 must hold the red value 220 if the
    // channels were not swapped.
    cv::Vec3b bgr = back.at<cv::Vec3b>(4, 8);
    EXPECT_NEAR(bgr[2], 220, 4);
    EXPECT_NEAR(bgr[1], 30, 4);
    EXPECT_NEAR(bgr[0], 90, 4);
}

// A save that cannot complete says so, with an error line, and leaves no new file.
TEST_F(ImageSave, FailedSavesReportFalse) {
    std::vector<unsigned char> grey = blockPattern(32, 24);
    ofImage image;
    image.setFromPixels(grey.data(), 32, 24, OF_IMAGE_GRAYSCALE);
    // A full disk: the write itself fails.
    fs::create_symlink("/dev/full", folder / "full.jpg");
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"missing-folder/f.jpg", "missing folder"},
        {"full.jpg", "full disk"},
        {"frame.unknownformat", "unknown format"},
        {"no-extension", "no format"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(image.saveImage(c.name)) << c.why;
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("[error]"), std::string::npos) << c.why;
    }
    EXPECT_FALSE(fs::exists(folder / "missing-folder"));
    EXPECT_FALSE(fs::exists(folder / "frame.unknownformat"));
    // The failed write must not replace the link with a regular file.
    EXPECT_TRUE(fs::is_symlink(folder / "full.jpg"));

    ofImage empty;
    EXPECT_EQ(empty.getWidth(), 0);
    // An image with no pixels must refuse to save rather than write an empty file.
    EXPECT_FALSE(empty.saveImage("empty.jpg"));
    EXPECT_FALSE(fs::exists(folder / "empty.jpg"));
}
