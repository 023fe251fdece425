#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "getSkeleton.h"

// The detector sizes its shared work images on the first call, so every test here
// uses the same 64 by 48 source size.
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
