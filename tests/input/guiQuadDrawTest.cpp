// The quad and the warper drawn into a real window and read back.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "glTestWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "videoWarper.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
const Rgb kBlack{0, 0, 0};
const Rgb kYellow{255, 255, 0};
const Rgb kHandles[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 255}};

using QuadDrawing = glWindowTest<kWidth, kHeight>;

// Pixels of the colour within the box around (x, y).
int colourAround(const Frame& f, int x, int y, int radius, const Rgb& colour) {
    int count = 0;
    for (int dy = -radius; dy <= radius; dy++)
        for (int dx = -radius; dx <= radius; dx++)
            if (near(f.at(x + dx, y + dy), colour, 8)) count++;
    return count;
}

void setCorners(guiQuad& quad) {
    quad.corners[0].set(0.1f, 0.1f);
    quad.corners[1].set(0.9f, 0.1f);
    quad.corners[2].set(0.9f, 0.9f);
    quad.corners[3].set(0.1f, 0.9f);
}

}  // namespace

TEST_F(QuadDrawing, OutlineAndCornerHandlesInTheirColours) {
    guiQuad quad;
    setCorners(quad);
    // Rectangle (50, 40, 300, 200): corners at (80, 60), (320, 60), (320, 220), (80, 220).
    quad.draw(50, 40, 300, 200, 255, 0, 255, 3);
    Frame f = frame();

    const int cx[4] = {80, 320, 320, 80}, cy[4] = {60, 60, 220, 220};
    for (int i = 0; i < 4; i++) {
        // An outlined 8 by 8 square: its edge is coloured, its middle is not.
        EXPECT_GE(colourAround(f, cx[i], cy[i], 5, kHandles[i]), 12) << "handle " << i;
        EXPECT_EQ(colourAround(f, cx[i], cy[i], 1, kHandles[i]), 0) << "handle " << i << " is filled";
    }
    // The outline in the given colour, three pixels wide, closed back to corner 0.
    const Rgb magenta{255, 0, 255};
    EXPECT_GE(colourAround(f, 200, 60, 3, magenta), 14) << "top edge";
    EXPECT_GE(colourAround(f, 320, 140, 3, magenta), 14) << "right edge";
    EXPECT_GE(colourAround(f, 80, 140, 3, magenta), 14) << "closing edge";
    EXPECT_EQ(f.inkIn(100, 80, 300, 200, kBlack), 0) << "the quad is not filled";

    // The style, the line width and the matrix are as they were.
    EXPECT_TRUE(ofGetFill());
    EXPECT_EQ(ofGetRectMode(), OF_RECTMODE_CORNER);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1);
    ofBackground(0, 0, 0);
    ofSetColor(255, 255, 255);
    ofRect(0, 0, 10, 10);
    Frame after = frame();
    EXPECT_TRUE(near(after.at(5, 5), Rgb{255, 255, 255})) << "no translation left behind";
}

TEST_F(QuadDrawing, TheWarperDrawsItsInputWithTheYellowQuad) {
    videoWarper warper;
    setCorners(warper);
    warper.draw(50, 40, 300, 200);  // no input yet: the quad alone
    EXPECT_TRUE(warper.drawRect == ofRectangle(50, 40, 300, 200));
    Frame empty = frame();
    EXPECT_GE(colourAround(empty, 200, 60, 2, kYellow), 3);
    EXPECT_TRUE(near(empty.at(200, 140), kBlack));

    ofxCvGrayscaleImage input;
    input.allocate(32, 24);
    input.set(100);
    ofSetLogLevel(OF_LOG_SILENT);  // the warp itself is refused: no warped image allocated
    warper.updatePixels(input);
    ofSetLogLevel(OF_LOG_WARNING);
    ofBackground(0, 0, 0);
    warper.draw(50, 40, 300, 200);
    Frame f = frame();
    EXPECT_TRUE(near(f.at(200, 140), Rgb{100, 100, 100})) << f.at(200, 140);
    EXPECT_TRUE(near(f.at(55, 45), Rgb{100, 100, 100})) << "stretched over the whole rectangle";
    EXPECT_TRUE(near(f.at(45, 140), kBlack)) << "and no further";
    EXPECT_GE(colourAround(f, 200, 60, 2, kYellow), 3);
    EXPECT_GE(colourAround(f, 80, 60, 5, kHandles[0]), 12);
}
