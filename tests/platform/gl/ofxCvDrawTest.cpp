// OpenCV images and the contour finder drawn into a real window and read back.
#include <gtest/gtest.h>

#include <vector>

#include "glTestWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofxCvColorImage.h"
#include "ofxCvContourFinder.h"
#include "ofxCvFloatImage.h"
#include "ofxCvGrayscaleImage.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;
const Rgb kBlack{0, 0, 0};

ofxCvGrayscaleImage greyOf(int w, int h, const std::vector<unsigned char>& pixels) {
    ofxCvGrayscaleImage image;
    image.setFromPixels(pixels.data(), w, h);
    return image;
}

class CvDrawing : public glWindowTest<kWidth, kHeight> {
protected:
    static Rgb grey(int v) { return {v, v, v}; }
};

TEST_F(CvDrawing, ImagesShowTheirPixels) {
    ofxCvGrayscaleImage grey4x3 = greyOf(4, 3, {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220});
    ofxCvColorImage colour;
    const unsigned char rgb[2 * 3] = {255, 0, 0, 0, 0, 255};  // red, then blue
    colour.setFromPixels(rgb, 2, 1);
    ofxCvFloatImage half;
    half.allocate(2, 2);
    half.set(0.5f);

    grey4x3.draw(10, 10);              // its own size
    colour.draw(50, 10, 40, 20);       // stretched
    half.draw(100, 10, 10, 10);
    Frame f = frame();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_TRUE(near(f.at(10 + col, 10 + row), grey((row * 4 + col) * 20), 1)) << col << ", " << row;
    EXPECT_TRUE(near(f.at(14, 10), kBlack));
    EXPECT_TRUE(near(f.at(52, 20), {255, 0, 0})) << f.at(52, 20);
    EXPECT_TRUE(near(f.at(87, 20), {0, 0, 255})) << f.at(87, 20);
    EXPECT_TRUE(near(f.at(105, 15), grey(128), 2)) << f.at(105, 15);
}

TEST_F(CvDrawing, TheTextureIsRefreshedOnlyWhenTheImageChanged) {
    ofxCvGrayscaleImage image = greyOf(2, 2, {50, 50, 50, 50});
    struct Step {
        const char* what;
        void (*change)(ofxCvGrayscaleImage&);
        int shown;
    };
    const std::vector<Step> steps = {
        {"first draw", [](ofxCvGrayscaleImage&) {}, 50},
        // Written behind the image's back: the texture keeps the old pixels ...
        {"unflagged write", [](ofxCvGrayscaleImage& i) { i.getCvMat().setTo(200); }, 50},
        // ... until the change is flagged.
        {"flagged", [](ofxCvGrayscaleImage& i) { i.flagImageChanged(); }, 200},
        {"threshold", [](ofxCvGrayscaleImage& i) { i.threshold(100); }, 255},
        {"set", [](ofxCvGrayscaleImage& i) { i.set(30); }, 30},
        {"blur of a flat image", [](ofxCvGrayscaleImage& i) { i.blur(3); }, 30},
    };
    for (const Step& step : steps) {
        step.change(image);
        ofBackground(0, 0, 0);
        image.draw(0, 0, 20, 20);
        EXPECT_TRUE(near(frame().at(10, 10), grey(step.shown), 1)) << step.what << ": " << frame().at(10, 10);
        EXPECT_FALSE(image.isImageChanged()) << step.what;
    }

    // A copy shows its own pixels; an image without texture shows nothing.
    ofxCvGrayscaleImage copy(image);
    image.set(90);
    ofBackground(0, 0, 0);
    copy.draw(0, 0, 20, 20);
    image.draw(30, 0, 20, 20);
    image.setUseTexture(false);
    image.draw(60, 0, 20, 20);
    Frame f = frame();
    EXPECT_TRUE(near(f.at(10, 10), grey(30), 1)) << f.at(10, 10);
    EXPECT_TRUE(near(f.at(40, 10), grey(90), 1)) << f.at(40, 10);
    EXPECT_TRUE(near(f.at(70, 10), kBlack)) << f.at(70, 10);
}

TEST_F(CvDrawing, ContourFinderDrawsBoxesAndOutlinesScaledFromTheSearchedImage) {
    // An L in an 80 by 60 image: a bar 20..49 by 10..19 and a leg 20..29 by 10..39.
    std::vector<unsigned char> pixels(80 * 60, 0);
    for (int y = 10; y < 40; ++y)
        for (int x = 20; x < 50; ++x)
            if (y < 20 || x < 30) pixels[y * 80 + x] = 255;
    ofxCvGrayscaleImage image = greyOf(80, 60, pixels);
    ofxCvContourFinder finder;

    // Nothing searched yet: nothing drawn.
    finder.draw(10, 10, 160, 120);
    EXPECT_EQ(frame().inkIn(0, 0, kWidth, kHeight, kBlack), 0);

    ASSERT_EQ(finder.findContours(image, 10, 80 * 60, 5, false), 1);
    ofSetColor(10, 20, 30);
    ofFill();
    finder.draw(10, 10, 160, 120);  // twice the size: the box spans 50..110 by 30..90
    Frame f = frame();
    auto count = [&](int x0, int y0, int x1, int y1, const Rgb& colour) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (near(f.at(x, y), colour, 10)) ++n;
        return n;
    };
    const Rgb box{255, 0, 170}, outline{0, 200, 255};
    EXPECT_GT(count(107, 50, 113, 88, box), 20);      // the box's right edge, beside the L's leg
    EXPECT_GT(count(50, 87, 70, 93, box) + count(50, 87, 70, 93, outline), 10);  // bottom of the leg
    EXPECT_GT(count(67, 55, 73, 85, outline), 20);    // the inner edge of the leg
    EXPECT_EQ(f.inkIn(78, 55, 104, 85, kBlack), 0);   // inside the box, outside the L: empty
    EXPECT_EQ(f.inkIn(0, 0, 45, kHeight, kBlack), 0);
    EXPECT_EQ(f.inkIn(116, 0, kWidth, kHeight, kBlack), 0);

    // The caller's style and transformation are back.
    ofStyle style = ofGetStyle();
    EXPECT_EQ(style.r, 10);
    EXPECT_EQ(style.b, 30);
    EXPECT_TRUE(style.bFill);
    ofBackground(0, 0, 0);
    ofRect(0, 0, 4, 4);
    EXPECT_TRUE(near(frame().at(2, 2), {10, 20, 30}));
}

}  // namespace
