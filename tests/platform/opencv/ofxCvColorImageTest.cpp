/*
 * Checks that the colour image stores its pixels as packed RGB rows, both in its byte buffer and
 * in its cv::Mat, and that copying, mirroring, scaling and warping move all three channels of a
 * pixel together.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cvTestImages.h"
#include "ofxCvColorImage.h"

namespace {
using Bytes = std::vector<int>;

// Copies width × height × 3 bytes from the image's buffer into ints, so a failed comparison prints
// numbers rather than characters.
Bytes bytesOf(ofxCvColorImage& image) {
    const unsigned char* p = image.getPixels();
    return Bytes(p, p + int(image.getWidth() * image.getHeight() * 3));
}

ofxCvColorImage makeColour(const Bytes& rgb, int w, int h) {
    std::vector<unsigned char> pixels(rgb.begin(), rgb.end());
    ofxCvColorImage image;
    image.setFromPixels(pixels.data(), w, h);
    return image;
}
}  // namespace

TEST(ColourImage, PixelsStayRgbRowsPacked) {
    const Bytes rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ofxCvColorImage image = makeColour(rgb, 2, 2);
    EXPECT_EQ(bytesOf(image), rgb);
    // Row 1, column 0 is the third pixel, so the cv::Mat holds the bytes in the order given (no
    // swap of channels) and with no padding between rows.
    EXPECT_EQ(image.getCvMat().at<cv::Vec3b>(1, 0)[0], 7);

    // Exactly width x height x 3 bytes are read.
    std::vector<unsigned char> exact(12, 40);
    // Assigning a raw pointer fills the already allocated 2 × 2 image from exactly 12 bytes.
    image = exact.data();
    EXPECT_EQ(bytesOf(image), Bytes(12, 40));

    ofxCvColorImage copy;
    copy = image;
    EXPECT_EQ(bytesOf(copy), Bytes(12, 40));
}

TEST(ColourImage, MirrorMovesWholePixels) {
    ofxCvColorImage image = makeColour({1, 2, 3, 4, 5, 6}, 2, 1);
    // On one row, a horizontal flip swaps the two 3-byte pixels as wholes; the vertical flip at
    // the next mirror call leaves it unchanged.
    image.mirror(false, true);
    EXPECT_EQ(bytesOf(image), (Bytes{4, 5, 6, 1, 2, 3}));
    image.mirror(true, false);
    EXPECT_EQ(bytesOf(image), (Bytes{4, 5, 6, 1, 2, 3}));
}

TEST(ColourImage, ScalesAndWarpsEveryChannel) {
    ofxCvColorImage source = makeColour({0, 100, 200, 200, 100, 0}, 2, 1);
    ofxCvColorImage wide;
    wide.allocate(4, 1);
    // Interpolation 1 blends neighbours with pixel centres aligned, so the second output pixel
    // samples source x = 0.25: 0 × 0.75 + 200 × 0.25 = 50 in the first channel.
    wide.scaleIntoMe(source, 1);
    EXPECT_EQ(bytesOf(wide), (Bytes{0, 100, 200, 50, 100, 150, 150, 100, 50, 200, 100, 0}));

    ofPoint from[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ofPoint to[4] = {{1, 0}, {2, 0}, {2, 1}, {1, 1}};
    ofxCvColorImage shifted;
    shifted.allocate(3, 1);
    shifted.set(9);
    // Mapping the unit square one pixel right moves each source pixel to x + 1; the first pixel
    // has no source, and the expected 0 there shows the warp overwrites the preset 9s.
    shifted.warpIntoMe(source, from, to);
    EXPECT_EQ(bytesOf(shifted), (Bytes{0, 0, 0, 0, 100, 200, 200, 100, 0}));
}
