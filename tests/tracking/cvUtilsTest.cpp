#include <gtest/gtest.h>

#include <string>

#include <opencv2/imgproc.hpp>

#include "cvUtils.h"

namespace {

constexpr int kW = 40;
constexpr int kH = 30;

// Each pixel holds 1 + its column (or 1 + its row), so a window's mean tells its columns (rows).
ofxCvGrayscaleImage coded(bool byColumn) {
    ofxCvGrayscaleImage image;
    image.allocate(kW, kH);
    unsigned char* p = image.getPixels();
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++) p[y * kW + x] = static_cast<unsigned char>(1 + (byColumn ? x : y));
    return image;
}

// Mean of 1 + i over first <= i <= last.
float meanOf(int first, int last) { return 1 + (first + last) / 2.0f; }

}  // namespace

TEST(cvUtilsGetAveragePixelColor, windowPlacementAtTheEdges) {
    struct Case {
        const char* name;
        float cx, cy, radius;
        float byColumn, byRow;  // expected means on the column- and row-coded images
    } cases[] = {
        {"inside", 20, 15, 5, meanOf(15, 24), meanOf(10, 19)},
        {"fractions truncate", 20.7f, 15.9f, 2.5f, meanOf(18, 22), meanOf(13, 17)},
        {"low edges move the window inward", 2, 3, 5, meanOf(0, 9), meanOf(0, 9)},
        {"left of and above the image", -10, -20, 5, meanOf(0, 9), meanOf(0, 9)},
        // The last column (39) and last row (29) never count.
        {"high edges cut the window short", 38, 27, 5, meanOf(33, 38), meanOf(22, 28)},
        {"centre beyond the high edge", 45, 15, 5, 0, 0},
        {"centre below the image", 20, 40, 5, 0, 0},
        {"start exactly on the last column", 44, 15, 5, 0, 0},
        {"zero radius", 20, 15, 0, 0, 0},
        {"negative radius", 20, 15, -3, 0, 0},
    };
    ofxCvGrayscaleImage columns = coded(true);
    ofxCvGrayscaleImage rows = coded(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(cvUtils::getAveragePixelColor(columns, ofVec3f(c.cx, c.cy, 0), c.radius), c.byColumn);
        EXPECT_FLOAT_EQ(cvUtils::getAveragePixelColor(rows, ofVec3f(c.cx, c.cy, 0), c.radius), c.byRow);
    }
}

TEST(cvUtilsGetAveragePixelColor, pixelsWithoutReadingAreLeftOut) {
    ofxCvGrayscaleImage image;
    image.allocate(kW, kH);
    EXPECT_FLOAT_EQ(cvUtils::getAveragePixelColor(image, ofVec3f(20, 15, 0), 5), 0);

    // Half the window at 100, half at 0: the mean is 100, not 50.
    unsigned char* p = image.getPixels();
    for (int y = 10; y < 20; y++)
        for (int x = 15; x < 20; x++) p[y * kW + x] = 100;
    p[12 * kW + 16] = 160;
    EXPECT_FLOAT_EQ(cvUtils::getAveragePixelColor(image, ofVec3f(20, 15, 0), 5), (49 * 100 + 160) / 50.0f);
}

TEST(cvUtilsGetAveragePixelColor, unallocatedImageGivesZero) {
    ofxCvGrayscaleImage image;
    EXPECT_FLOAT_EQ(cvUtils::getAveragePixelColor(image, ofVec3f(0, 0, 0), 20), 0);
}

TEST(cvUtilsGetMaxPixelColor, largestGreyOfTheSameWindow) {
    struct Case {
        const char* name;
        float cx, cy, radius;
        float byColumn, byRow;  // 1 + the window's last column (row) on the coded images
    } cases[] = {
        {"inside", 20, 15, 5, 25, 20},
        {"low edges move the window inward", 2, 3, 5, 10, 10},
        {"high edges cut the window short", 38, 27, 5, 39, 29},
        {"centre beyond the high edge", 45, 15, 5, 0, 0},
        {"zero radius", 20, 15, 0, 0, 0},
    };
    ofxCvGrayscaleImage columns = coded(true);
    ofxCvGrayscaleImage rows = coded(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(cvUtils::getMaxPixelColor(columns, ofVec3f(c.cx, c.cy, 0), c.radius), c.byColumn);
        EXPECT_FLOAT_EQ(cvUtils::getMaxPixelColor(rows, ofVec3f(c.cx, c.cy, 0), c.radius), c.byRow);
    }

    // A bright pixel on the window's end column lies outside it.
    ofxCvGrayscaleImage image;
    image.allocate(kW, kH);
    image.getPixels()[15 * kW + 25] = 250;
    image.getPixels()[15 * kW + 24] = 90;
    EXPECT_FLOAT_EQ(cvUtils::getMaxPixelColor(image, ofVec3f(20, 15, 0), 5), 90);
    ofxCvGrayscaleImage unallocated;
    EXPECT_FLOAT_EQ(cvUtils::getMaxPixelColor(unallocated, ofVec3f(20, 15, 0), 5), 0);
}

// The reach holds every non-zero pixel of the scaled image, and the pixels on its edge that lie
// inside the image are zero: for the scalings the trackers make (a third to full size, full to
// half size, a hand region to half the frame) and others, on blobs anywhere, the edges included.
TEST(cvUtilsReachOfScaling, holdsTheScaledNonZeroPixelsInsideARingOfZeros) {
    struct Case {
        cv::Size from, to;
    } cases[] = {{{213, 160}, {640, 480}}, {{640, 480}, {320, 240}}, {{97, 97}, {320, 240}}, {{160, 160}, {320, 240}},
                 {{80, 60}, {640, 480}},   {{33, 21}, {47, 90}},     {{9, 9}, {320, 240}}};
    cv::RNG rng{3};
    for (const Case& c : cases) {
        for (int k = 0; k < 40; k++) {
            SCOPED_TRACE(std::to_string(c.from.width) + " to " + std::to_string(c.to.width) + ", blob " + std::to_string(k));
            cv::Mat small = cv::Mat::zeros(c.from, CV_8UC1);
            const cv::Point centre(rng.uniform(-3, c.from.width + 3), rng.uniform(-3, c.from.height + 3));
            cv::circle(small, centre, rng.uniform(0, c.from.width / 3 + 1), rng.uniform(1, 256), cv::FILLED);
            cv::Mat scaled;
            cv::resize(small, scaled, c.to, 0, 0, cv::INTER_LINEAR);
            const cv::Rect box = cv::boundingRect(small);
            const cv::Rect reach = cvUtils::reachOfScaling(box, c.from, c.to);
            if (box.empty()) {
                EXPECT_TRUE(reach.empty());
                continue;
            }
            cv::Mat outside = scaled.clone();
            outside(reach).setTo(0);
            EXPECT_EQ(cv::countNonZero(outside), 0);
            const cv::Mat inside = scaled(reach);
            EXPECT_TRUE(reach.x == 0 || cv::countNonZero(inside.col(0)) == 0);
            EXPECT_TRUE(reach.y == 0 || cv::countNonZero(inside.row(0)) == 0);
            EXPECT_TRUE(reach.x + reach.width == c.to.width || cv::countNonZero(inside.col(reach.width - 1)) == 0);
            EXPECT_TRUE(reach.y + reach.height == c.to.height || cv::countNonZero(inside.row(reach.height - 1)) == 0);
        }
    }
    EXPECT_TRUE(cvUtils::reachOfScaling(cv::Rect(), {10, 10}, {20, 20}).empty());
}
