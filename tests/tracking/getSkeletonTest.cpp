#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "getSkeleton.h"

// The hand-made cases use one 64 by 48 source size; the comparison with the whole-image
// computation takes sources of other sizes too.
namespace {

constexpr int kW = 64;
constexpr int kH = 48;

ofxCvGrayscaleImage blank() {
    ofxCvGrayscaleImage image;
    image.allocate(kW, kH);
    return image;
}

void fillRect(ofxCvGrayscaleImage& image, int x0, int y0, int x1, int y1, unsigned char value = 255) {
    unsigned char* p = image.getPixels();
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) p[y * kW + x] = value;
}

unsigned char at(ofxCvGrayscaleImage& image, int x, int y) { return image.getPixels()[y * kW + x]; }

std::vector<unsigned char> pixelsOf(ofxCvGrayscaleImage& image) {
    return std::vector<unsigned char>(image.getPixels(), image.getPixels() + kW * kH);
}

int countMarked(ofxCvGrayscaleImage& image) {
    int n = 0;
    for (unsigned char v : pixelsOf(image)) n += v == 255;
    return n;
}

}  // namespace

TEST(getSkeleton, emptySilhouetteHasNoRidge) {
    ofxCvGrayscaleImage image = blank();
    getSkeleton::doFromImage(image, image, 8, 1);
    EXPECT_EQ(countMarked(image), 0);
}

// A line one pixel wide has distance 1 along it; the kernel along the line gives 10 at
// pixels with two line pixels on each side, 8 next to an end and 6 at the end.
TEST(getSkeleton, thinLineMarksItsInteriorOnly) {
    struct Case {
        const char* name;
        bool vertical;
    } cases[] = {{"vertical", true}, {"horizontal", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ofxCvGrayscaleImage image = blank();
        // 12 pixels long, from 10 to 21 along the line, at 20 across it.
        if (c.vertical) fillRect(image, 20, 10, 20, 21);
        else fillRect(image, 10, 20, 21, 20);
        getSkeleton::doFromImage(image, image, 8, 1);

        auto pixel = [&](int along, int across) {
            return c.vertical ? at(image, across, along) : at(image, along, across);
        };
        for (int along = 12; along <= 19; along++) EXPECT_EQ(pixel(along, 20), 255) << along;
        for (int along : {10, 11, 20, 21}) EXPECT_EQ(pixel(along, 20), 0) << along;
        EXPECT_EQ(countMarked(image), 8);
    }
}

TEST(getSkeleton, responseMustExceedTheThreshold) {
    // The line's interior responds with exactly 10.
    struct Case {
        int threshold;
        int marked;
    } cases[] = {{9, 8}, {10, 0}, {11, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        ofxCvGrayscaleImage image = blank();
        fillRect(image, 20, 10, 20, 21);
        getSkeleton::doFromImage(image, image, c.threshold, 1);
        EXPECT_EQ(countMarked(image), c.marked);
    }
}

TEST(getSkeleton, markValueBelowOneMarksNothing) {
    struct Case {
        int mark;
        int marked;
    } cases[] = {{1, 8}, {7, 8}, {0, 0}, {-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        ofxCvGrayscaleImage image = blank();
        fillRect(image, 20, 10, 20, 21);
        getSkeleton::doFromImage(image, image, 8, c.mark);
        EXPECT_EQ(countMarked(image), c.marked);
    }
}

// A horizontal band 9 pixels thick: along its length the ridge runs on its middle rows and
// nothing is marked near its long edges (at its ends the ridge forks toward the corners).
TEST(getSkeleton, bandRidgeRunsAlongItsMiddle) {
    ofxCvGrayscaleImage image = blank();
    fillRect(image, 8, 16, 55, 24);
    getSkeleton::doFromImage(image, image, 8, 1);
    for (int x = 14; x <= 49; x++) EXPECT_EQ(at(image, x, 20), 255) << x;
    for (int y = 0; y < kH; y++) {
        for (int x = 0; x < kW; x++) {
            if (at(image, x, y) != 255) continue;
            EXPECT_TRUE(x >= 8 && x <= 55 && y >= 16 && y <= 24) << x << "," << y;
            if (x >= 12 && x <= 51) {
                EXPECT_LE(std::abs(y - 20), 1) << x << "," << y;
            }
        }
    }
}

// The filters replicate the border: a line on the image's left edge sees its own distance
// of 1 two pixels outside, which cuts its response across the line to 5.
TEST(getSkeleton, borderIsReplicated) {
    ofxCvGrayscaleImage image = blank();
    fillRect(image, 0, 10, 0, 30);
    getSkeleton::doFromImage(image, image, 8, 1);
    EXPECT_EQ(countMarked(image), 0);

    // Away from the edge the same line is marked.
    ofxCvGrayscaleImage inner = blank();
    fillRect(inner, 2, 10, 2, 30);
    getSkeleton::doFromImage(inner, inner, 8, 1);
    EXPECT_EQ(at(inner, 2, 20), 255);
}

TEST(getSkeleton, unallocatedDestinationIsAllocatedAndBothHoldTheRidge) {
    ofxCvGrayscaleImage source = blank();
    fillRect(source, 8, 16, 55, 24);
    ofxCvGrayscaleImage destination;
    getSkeleton::doFromImage(source, destination, 8, 1);
    ASSERT_EQ(destination.getWidth(), kW);
    ASSERT_EQ(destination.getHeight(), kH);
    EXPECT_EQ(pixelsOf(destination), pixelsOf(source));
    EXPECT_EQ(at(destination, 30, 20), 255);
    EXPECT_EQ(at(destination, 30, 16), 0);
}

TEST(getSkeleton, repeatedCallsGiveTheSameResult) {
    ofxCvGrayscaleImage first = blank();
    fillRect(first, 10, 5, 30, 40);
    fillRect(first, 30, 20, 60, 26);
    ofxCvGrayscaleImage second;
    second = first;
    getSkeleton::doFromImage(first, first, 8, 1);

    // Something else in between, so the shared work images hold other values.
    ofxCvGrayscaleImage other = blank();
    fillRect(other, 0, 0, kW - 1, kH - 1);
    getSkeleton::doFromImage(other, other, 8, 1);

    getSkeleton::doFromImage(second, second, 8, 1);
    EXPECT_EQ(pixelsOf(first), pixelsOf(second));
    EXPECT_GT(countMarked(first), 0);
}

namespace {

// The ridge image computed over the whole image: OpenCV's distance transform, its four
// filters with the border replicated, the strongest response clipped at 0, the two-level
// threshold.
cv::Mat wholeImageRidge(const cv::Mat& src, int threshold, int markValue) {
    static float k0[25] = {-1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1};
    static float k45[25] = {0, -1, -1, 0, 2, -1, -1, 0, 2, 0, -1, 0, 2, 0, -1, 0, 2, 0, -1, -1, 2, 0, -1, -1, 0};
    static float k90[25] = {-1, 0, 2, 0, -1, -1, 0, 2, 0, -1, -1, 0, 2, 0, -1, -1, 0, 2, 0, -1, -1, 0, 2, 0, -1};
    static float k135[25] = {2, 0, -1, -1, 0, 0, 2, 0, -1, -1, -1, 0, 2, 0, -1, -1, -1, 0, 2, 0, 0, -1, -1, 0, 2};
    cv::Mat d, r[4];
    cv::distanceTransform(src, d, cv::DIST_L2, 5, CV_32F);
    float* kernels[4] = {k0, k45, k90, k135};
    for (int i = 0; i < 4; i++) {
        cv::filter2D(d, r[i], CV_32F, cv::Mat(5, 5, CV_32FC1, kernels[i]), {-1, -1}, 0, cv::BORDER_REPLICATE);
    }
    cv::Mat out(src.size(), CV_8UC1);
    for (int y = 0; y < src.rows; y++) {
        for (int x = 0; x < src.cols; x++) {
            float m = std::max(std::max(r[1].at<float>(y, x), r[0].at<float>(y, x)),
                               std::max(r[3].at<float>(y, x), r[2].at<float>(y, x)));
            m = m < 0 ? 0.0f : m;
            const float marked = m > float(threshold) ? float(markValue) : 0.0f;
            out.at<uchar>(y, x) = marked > float(254.0 / 255.0) ? 255 : 0;
        }
    }
    return out;
}

// Bodies of the kind the arm tracker hands over at half size: filled ellipses and thick
// strokes, some over the image's edge.
cv::Mat silhouettes(cv::Size size, int seed, int parts) {
    cv::RNG rng{uint64(seed)};
    cv::Mat m = cv::Mat::zeros(size, CV_8UC1);
    for (int i = 0; i < parts; i++) {
        cv::Point c(rng.uniform(-8, size.width + 8), rng.uniform(-8, size.height + 8));
        cv::Size axes(rng.uniform(3, size.width / 4 + 4), rng.uniform(3, size.height / 4 + 4));
        cv::ellipse(m, c, axes, rng.uniform(0.0, 180.0), 0, 360, 255, cv::FILLED);
        cv::line(m, c, {rng.uniform(0, size.width), rng.uniform(0, size.height)}, 200, rng.uniform(2, 30));
    }
    return m;
}

}  // namespace

// Working on the box of the non-zero pixels alone must leave every pixel as the whole-image
// computation has it: small and large silhouettes, several far apart (the box of all of them,
// not of the largest), silhouettes on the image's edges, large distances whose sums round, a
// threshold that a response of 0 passes, mark values either side of 254/255. The cases run
// one after the other, so the work images hold what the case before left in them.
TEST(getSkeleton, givesTheWholeImageComputationsPixels) {
    struct Case {
        std::string name;
        cv::Mat src;
        int threshold, markValue;
    };
    std::vector<Case> cases;
    int seed = 1;
    for (cv::Size size : {cv::Size(64, 48), cv::Size(320, 240), cv::Size(213, 160)}) {
        for (int parts : {1, 3, 8}) {
            for (int threshold : {8, 3, 0}) {
                cases.push_back({std::to_string(size.width) + " wide, " + std::to_string(parts) + " parts, threshold " +
                                     std::to_string(threshold),
                                 silhouettes(size, seed++, parts), threshold, 1});
            }
        }
    }
    cv::Mat corners = cv::Mat::zeros(240, 320, CV_8UC1);
    cv::circle(corners, {40, 40}, 20, 255, cv::FILLED);
    cv::rectangle(corners, cv::Rect(290, 200, 3, 30), 255, cv::FILLED);
    cases.push_back({"a large and a thin silhouette far apart", corners, 3, 1});
    cv::Mat dot = cv::Mat::zeros(48, 64, CV_8UC1);
    dot.at<uchar>(20, 30) = 255;
    cases.push_back({"one pixel, threshold 0", dot, 0, 1});
    cv::Mat disc = cv::Mat::zeros(240, 320, CV_8UC1);
    cv::circle(disc, {160, 120}, 110, 255, cv::FILLED);
    cases.push_back({"disc with distances beyond 51", disc, 8, 1});
    cv::Mat large = cv::Mat::zeros(480, 640, CV_8UC1);
    cv::ellipse(large, {330, 250}, {260, 170}, 30, 0, 360, 255, cv::FILLED);
    cases.push_back({"large ellipse, threshold 0", large, 0, 1});
    cv::Mat edges = cv::Mat::zeros(240, 320, CV_8UC1);
    cv::rectangle(edges, cv::Rect(0, 0, 320, 30), 255, cv::FILLED);
    cv::rectangle(edges, cv::Rect(300, 0, 20, 240), 255, cv::FILLED);
    cases.push_back({"bands along the edges", edges, 8, 1});
    cases.push_back({"whole image on", cv::Mat(48, 64, CV_8UC1, cv::Scalar(255)), 8, 1});
    cases.push_back({"a threshold that 0 passes", silhouettes({64, 48}, 99, 2), -1, 1});
    cases.push_back({"a threshold that 0 passes, nothing marked", silhouettes({64, 48}, 98, 2), -1, 0});
    cases.push_back({"mark value 0", silhouettes({320, 240}, 97, 4), 8, 0});
    cases.push_back({"mark value 5", silhouettes({320, 240}, 96, 4), 8, 5});
    cases.push_back({"empty", cv::Mat::zeros(240, 320, CV_8UC1), 8, 1});
    cases.push_back({"empty, a threshold that 0 passes", cv::Mat::zeros(240, 320, CV_8UC1), -1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ofxCvGrayscaleImage image;
        image.allocate(c.src.cols, c.src.rows);
        image.setFromPixels(c.src.data, c.src.cols, c.src.rows);
        getSkeleton::doFromImage(image, image, c.threshold, c.markValue);
        const cv::Mat expected = wholeImageRidge(c.src, c.threshold, c.markValue);
        EXPECT_EQ(cv::countNonZero(image.getCvMat() != expected), 0);
        // Every silhouette with a zero pixel around it has a ridge to mark.
        const bool hasRidge = c.markValue >= 1 && cv::countNonZero(c.src) > 0 && cv::countNonZero(c.src == 0) > 0;
        if (hasRidge) {
            EXPECT_GT(cv::countNonZero(expected), 0);
        }
    }
}
