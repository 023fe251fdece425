#include <gtest/gtest.h>

#include "boundsMaskMaker.h"

namespace {

ofxCvGrayscaleImage frame(int w, int h, unsigned char value = 0) {
    ofxCvGrayscaleImage image;
    image.allocate(w, h);
    image.set(value);
    return image;
}

void fillColumns(ofxCvGrayscaleImage& image, int x0, int x1, unsigned char value) {
    const int w = int(image.getWidth());
    unsigned char* p = image.getPixels();
    for (int y = 0; y < int(image.getHeight()); y++)
        for (int x = x0; x <= x1; x++) p[y * w + x] = value;
}

int maxValue(ofxCvGrayscaleImage& image) {
    int m = 0;
    const int n = int(image.getWidth() * image.getHeight());
    for (int i = 0; i < n; i++) m = std::max(m, int(image.getPixels()[i]));
    return m;
}

}  // namespace

TEST(boundsMaskMaker, sizesTheMaskAtOneEighth) {
    struct Case {
        int w, h, bw, bh;
    } cases[] = {{640, 480, 80, 60}, {320, 240, 40, 30}, {321, 241, 40, 30}};
    for (const Case& c : cases) {
        ofxCvGrayscaleImage current = frame(c.w, c.h, 200);
        ofxCvGrayscaleImage bounds;
        boundsMaskMaker::make(current, bounds);
        EXPECT_EQ(bounds.getWidth(), c.bw);
        EXPECT_EQ(bounds.getHeight(), c.bh);
        // A smaller frame clamps the crop to its own size: the whole mask is body.
        EXPECT_EQ(bounds.getPixels()[0], 255);
        EXPECT_EQ(bounds.getPixels()[c.bw * c.bh - 1], 255);
        EXPECT_TRUE(current.getROI() == ofRectangle(0, 0, float(c.w), float(c.h)));
    }
}

TEST(boundsMaskMaker, thresholdsAboveThreeInPlace) {
    ofxCvGrayscaleImage current = frame(640, 480);
    current.getPixels()[0] = 3;
    current.getPixels()[1] = 4;
    ofxCvGrayscaleImage bounds;
    boundsMaskMaker::make(current, bounds);
    EXPECT_EQ(current.getPixels()[0], 0);
    EXPECT_EQ(current.getPixels()[1], 255);

    ofxCvGrayscaleImage black = frame(640, 480);
    boundsMaskMaker::make(black, bounds);
    EXPECT_EQ(maxValue(bounds), 0);
}

TEST(boundsMaskMaker, rightmostTenColumnsAreLeftOut) {
    ofxCvGrayscaleImage current = frame(640, 480);
    fillColumns(current, 630, 639, 255);
    ofxCvGrayscaleImage bounds;
    boundsMaskMaker::make(current, bounds);
    EXPECT_EQ(maxValue(bounds), 0);
}

// The blur replicates the border: body in the leftmost 8 columns shrinks to the mask's
// first column alone, and the 17-wide box at that column sees it 9 times (itself and the
// 8 replicated columns beyond the edge), so it keeps 9/17 of full white.
TEST(boundsMaskMaker, blurReplicatesTheBorder) {
    ofxCvGrayscaleImage current = frame(640, 480);
    fillColumns(current, 0, 7, 120);
    ofxCvGrayscaleImage bounds;
    boundsMaskMaker::make(current, bounds);
    EXPECT_NEAR(bounds.getPixels()[30 * 80 + 0], 255.0 * 9 / 17, 1);
    EXPECT_NEAR(bounds.getPixels()[30 * 80 + 8], 255.0 / 17, 1);
    EXPECT_EQ(bounds.getPixels()[30 * 80 + 9], 0);
}
