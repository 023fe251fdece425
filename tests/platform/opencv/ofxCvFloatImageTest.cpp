/*
 * Checks how a float image converts to and from 8-bit grey through its native scale, which maps
 * grey 0..255 linearly onto a chosen min..max. It also checks that values outside the scale clamp
 * in the 8-bit view, and that a range with equal ends is refused. Pixels edited in place, a box
 * blur and a size-mismatched setFromPixels are covered too, with errors detected in the text that
 * stderrOf captures.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cvTestImages.h"
#include "ofxCvFloatImage.h"
#include "ofxCvGrayscaleImage.h"

TEST(FloatImageRange, GreyLevelsMapOntoTheNativeRange) {
    struct Case {
        float min, max;
        std::vector<float> values;  // what grey 0, 51, 255 become
    };
    // For min -1 and max 1, grey 51 becomes -1 + 51 / 255 * 2 = -0.6; for 0..1 it becomes 51 / 255
    // = 0.2.
    for (const Case& c : {Case{0, 1, {0, 0.2f, 1}}, Case{0, 255, {0, 51, 255}}, Case{-1, 1, {-1, -0.6f, 1}}}) {
        ofxCvFloatImage image;
        image.setNativeScale(c.min, c.max);
        ofxCvGrayscaleImage grey = makeGrey({{0, 51, 255}});
        // Assigning the 8-bit image converts each grey level through the scale set just above.
        image = grey;
        const float* f = image.getPixelsAsFloats();
        for (int i = 0; i < 3; i++) EXPECT_NEAR(f[i], c.values[i], 1e-5) << c.max << " " << i;

        // And back, through both the 8-bit view and a grey assignment.
        EXPECT_EQ(std::vector<int>(image.getPixels(), image.getPixels() + 3), (std::vector<int>{0, 51, 255}));
        ofxCvGrayscaleImage back;
        back = image;
        // Converting back inverts the scale exactly for these three greys, so no level comes back
        // off by one.
        EXPECT_EQ(rowsOf(back), (Rows{{0, 51, 255}}));
    }
}

TEST(FloatImageRange, ValuesBeyondTheRangeClampInTheEightBitView) {
    ofxCvFloatImage image;
    std::vector<float> values = {-1, 0.25f, 2};
    image.setFromPixels(values.data(), 3, 1);
    // With the default 0..1 scale, 0.25 * 255 = 63.75 lands on 64, while -1 and 2 clamp to 0 and
    // 255.
    EXPECT_EQ(std::vector<int>(image.getPixels(), image.getPixels() + 3), (std::vector<int>{0, 64, 255}));

    // A range whose min equals its max is refused, and the scale stays 0..1.
    std::string log = stderrOf([&] { image.setNativeScale(5, 5); });
    EXPECT_EQ(image.getNativeScaleMin(), 0);
    EXPECT_EQ(image.getNativeScaleMax(), 1);
    EXPECT_NE(log.find("setNativeScale"), std::string::npos);
}

TEST(FloatImagePixels, RunningAverageWrittenInPlace) {
    ofxCvFloatImage average;
    average.allocate(2, 2);
    average.setNativeScale(0, 255);
    average.set(100);
    float* a = average.getPixelsAsFloats();
    // Edits the float buffer in place: 100 * 0.99 + 200 * 0.01 = 101.
    for (int i = 0; i < 4; i++) a[i] = a[i] * 0.99f + 200 * 0.01f;
    // Hands the image its own buffer back, so setFromPixels must accept a source that is its own
    // pixels.
    average.setFromPixels(a, 2, 2);
    for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(average.getPixelsAsFloats()[i], 101);

    // A box mean keeps its fraction.
    std::vector<float> dot = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    ofxCvFloatImage blurred;
    blurred.setFromPixels(dot.data(), 3, 3);
    blurred.blur(3);
    // The centre box holds one 1 and eight 0s, so the mean is 1/9, kept as a fraction rather than
    // rounded to a whole level.
    EXPECT_NEAR(blurred.getPixelsAsFloats()[4], 1.0f / 9, 1e-6);

    std::vector<float> wrong(9, 1);
    // A 3x3 source for the 2x2 image is refused, and the pixels stay at 101.
    std::string log = stderrOf([&] { average.setFromPixels(wrong.data(), 3, 3); });
    EXPECT_FLOAT_EQ(average.getPixelsAsFloats()[0], 101);
    EXPECT_NE(log.find("does not match"), std::string::npos);
}
