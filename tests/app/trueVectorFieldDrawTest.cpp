// The vector field drawn into a real window and read back.
#include <gtest/gtest.h>

#include "glTestWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "trueVectorField.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
const Rgb kBlack{0, 0, 0};
const Rgb kMagenta{255, 0, 255};

using VectorFieldDrawing = glWindowTest<kWidth, kHeight>;

// A line on whole-pixel coordinates may land on either side of them: the colour is
// looked for within one pixel.
bool colourNear(const Frame& f, int x, int y, const Rgb& colour) {
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (near(f.at(x + dx, y + dy), colour)) return true;
    return false;
}

}  // namespace

TEST_F(VectorFieldDrawing, OneMagentaLinePerCellFromItsCorner) {
    // A 4 by 2 grid over 200 by 100 at (40, 60): cells of 50 by 50.
    trueVectorField field;
    field.setup(4, 2, 200, 100);
    field.vectors[0].set(0.05f, 0, 7);      // row 0, column 0: 19 px to the right (z ignored)
    field.vectors[1 * 4 + 2].set(0, 0.05f);  // row 1, column 2: 19 px down
    field.draw(40, 60, 200, 100);
    Frame f = frame();

    EXPECT_TRUE(colourNear(f, 50, 60, kMagenta));
    EXPECT_TRUE(colourNear(f, 57, 60, kMagenta));
    EXPECT_EQ(f.inkIn(62, 55, 90, 66, kBlack), 0) << "the line ends after 0.05 x 380 = 19 px";
    EXPECT_TRUE(colourNear(f, 140, 112, kMagenta));
    EXPECT_TRUE(colourNear(f, 140, 125, kMagenta));
    EXPECT_EQ(f.inkIn(135, 132, 146, 160, kBlack), 0);
    // Zero vectors leave at most their corner point.
    EXPECT_LE(f.inkIn(0, 0, kWidth, kHeight, kBlack), 19 + 19 + 8);
}

TEST_F(VectorFieldDrawing, TheScaledFormUsesTheCurrentColour) {
    trueVectorField field;
    field.setup(2, 2, 100, 100);
    field.vectors[3].set(-0.5f, -0.5f);  // row 1, column 1, back towards the top left
    ofSetColor(0, 255, 0);
    field.draw(100, 100, 100, 100, 40);
    Frame f = frame();
    EXPECT_TRUE(colourNear(f, 140, 140, Rgb{0, 255, 0}));
    EXPECT_TRUE(colourNear(f, 133, 133, Rgb{0, 255, 0}));
    EXPECT_EQ(f.inkIn(100, 100, 128, 128, kBlack), 0) << "20 px along each axis and no more";
}

TEST_F(VectorFieldDrawing, NothingIsDrawnWithoutAGridOrAtThePositionAlone) {
    trueVectorField unset;
    unset.draw(0, 0, kWidth, kHeight);
    trueVectorField field;
    field.setup(4, 4, 200, 200);
    for (ofVec3f& v : field.vectors) v.set(0.1f, 0.1f);
    field.draw(10, 10);
    field.draw(ofPoint(20, 20));
    EXPECT_EQ(frame().inkIn(0, 0, kWidth, kHeight, kBlack), 0);

    // The rectangle forms go to the sized draw.
    field.draw(ofRectangle(0, 0, 200, 200));
    EXPECT_GT(frame().inkIn(0, 0, kWidth, kHeight, kBlack), 100);
}
