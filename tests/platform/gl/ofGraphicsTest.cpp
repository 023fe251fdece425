// Shapes, text and textures drawn into a real window, read back and checked pixel by pixel.
#include <gtest/gtest.h>

#include <GL/glx.h>

#include <string>
#include <vector>

#include "glTestWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofTexture.h"
#include "ofTrueTypeFont.h"

namespace {

// Every read-back and inkIn box below stays inside this 200 by 150 window; the background test
// samples (199, 149), the last pixel.
constexpr int kWidth = 200;
constexpr int kHeight = 150;
const Rgb kBlack{0, 0, 0};
const Rgb kRed{255, 0, 0};
const Rgb kWhite{255, 255, 255};
// The TrueType test loads the font from this absolute path and asserts that loading succeeds, so
// it fails wherever the file is absent.
const char* kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// A pixel position in the read-back frame, counted from the top-left: the rectangle cases expect
// (10, 20) to be the first covered pixel of a corner-mode rectangle placed at 10, 20.
struct Point {
    int x, y;
};

class Drawing : public glWindowTest<kWidth, kHeight> {
protected:
    // Runs the window fixture's setup first and returns if that recorded a fatal failure, so no
    // drawing state is set on a window that was not made.
    void SetUp() override {
        glWindowTest::SetUp();
        if (HasFatalFailure()) return;
        // Sixty segments make circles round enough for the off-diagonal sample in the circle test;
        // that test lowers it to four and sets it back.
        ofSetCircleResolution(60);
    }

    // Adds one non-fatal expectation per point, so every wrong pixel is reported with its label,
    // position and actual colour, not only the first; near allows for small rounding.
    static void expectColours(const Frame& f, const std::vector<Point>& points, const Rgb& colour, const char* what) {
        for (Point p : points)
            EXPECT_TRUE(near(f.at(p.x, p.y), colour)) << what << " at " << p.x << ", " << p.y << ": " << f.at(p.x, p.y);
    }
};

// Each case lists the first and last covered pixels as inside and the pixels just past each edge
// as outside: corner mode 10, 20, 30, 40 covers x 10..39 and y 20..59; centre mode 60, 50, 20, 10
// covers x 50..69 and y 45..54.
TEST_F(Drawing, RectanglesCoverTheirPixelsFromTheTopLeft) {
    struct Case {
        ofRectMode mode;
        float x, y, w, h;
        std::vector<Point> inside, outside;
    };
    const std::vector<Case> cases = {
        {OF_RECTMODE_CORNER, 10, 20, 30, 40, {{10, 20}, {39, 59}, {25, 40}}, {{9, 30}, {20, 19}, {40, 40}, {25, 60}}},
        {OF_RECTMODE_CENTER, 60, 50, 20, 10, {{50, 45}, {69, 54}, {60, 50}}, {{49, 50}, {70, 50}, {60, 44}, {60, 55}}},
    };
    for (const Case& c : cases) {
        // Cleared per case so the red of one case cannot count as inside for the next.
        ofBackground(0, 0, 0);
        ofSetRectMode(c.mode);
        ofSetColor(255, 0, 0);
        ofRect(c.x, c.y, c.w, c.h);
        Frame f = frame();
        expectColours(f, c.inside, kRed, "inside");
        expectColours(f, c.outside, kBlack, "outside");
    }

    // An outline leaves the inside empty and marks the edges.
    ofBackground(0, 0, 0);
    // The loop leaves the centre mode of its last case set, so the corner mode is restored before
    // the outline is placed.
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofNoFill();
    ofSetColor(255);
    ofRect(100, 20, 40, 30);
    Frame f = frame();
    // The box keeps two pixels away from every edge of the 100..139 by 20..49 outline, so any ink
    // in it would mean the rectangle was filled.
    EXPECT_EQ(f.inkIn(102, 22, 138, 48, kBlack), 0);
    EXPECT_GT(f.inkIn(99, 25, 102, 45, kBlack), 15);   // left edge
    EXPECT_GT(f.inkIn(105, 49, 135, 52, kBlack), 25);  // bottom edge
}

TEST_F(Drawing, CirclesAndEllipsesFollowTheCircleResolution) {
    // (126, 101) lies 36.8 pixels from the centre: inside a round circle of radius 40,
    // outside the diamond that four points make.
    struct Case {
        int resolution;
        Rgb offDiagonal;
    };
    // Four segments put the polygon's corners on the axes, so the on-axis samples are red at both
    // resolutions, and only the off-diagonal pixel tells a circle from a diamond: there |dx| +
    // |dy| = 26 + 26 = 52, which exceeds 40.
    for (Case c : {Case{60, kRed}, Case{4, kBlack}}) {
        ofBackground(0, 0, 0);
        ofSetCircleResolution(c.resolution);
        ofSetColor(255, 0, 0);
        ofCircle(100, 75, 40);
        Frame f = frame();
        // (100, 38) and (137, 75) lie 37 pixels from the centre, inside the radius of 40; (100,
        // 118) and (145, 75) lie 43 and 45 away.
        expectColours(f, {{100, 75}, {100, 38}, {137, 75}}, kRed, "on an axis");
        EXPECT_TRUE(near(f.at(126, 101), c.offDiagonal)) << "resolution " << c.resolution << ": " << f.at(126, 101);
        expectColours(f, {{100, 118}, {145, 75}}, kBlack, "beyond the radius");
    }

    ofBackground(0, 0, 0);
    ofSetCircleResolution(60);
    ofSetColor(0, 255, 0);
    // Width 80 and height 20 about (100, 75) give x 60..140 and y 65..85, so (135, 75) and (100,
    // 82) are inside, while (100, 90), (100, 60) and (145, 75) are outside.
    ofEllipse(100, 75, 80, 20);  // the centre, whatever the rect mode
    Frame f = frame();
    expectColours(f, {{100, 75}, {135, 75}, {100, 82}}, {0, 255, 0}, "ellipse");
    expectColours(f, {{100, 90}, {100, 60}, {145, 75}}, kBlack, "beside the ellipse");

    ofBackground(0, 0, 0);
    ofNoFill();
    ofSetColor(255);
    // With a radius of 30, the corners of the 85..115 square are about 21 from the centre, so the
    // square lies inside the ring; the larger box holds the whole ring, whose length of about 188
    // pixels clears the threshold of 150.
    ofCircle(100, 75, 30);
    Frame outline = frame();
    EXPECT_EQ(outline.inkIn(85, 60, 115, 90, kBlack), 0);
    EXPECT_GT(outline.inkIn(65, 40, 136, 111, kBlack), 150);
}

TEST_F(Drawing, LinesTrianglesAndShapes) {
    ofSetColor(255);
    ofSetLineWidth(5);
    // A horizontal line five pixels wide centred on y = 100 covers rows 98..102 but not rows 95
    // and 105.
    ofLine(20, 100, 180, 100);
    ofSetLineWidth(1);
    // The hypotenuse runs along x + y = 70: (30, 20) sums to 50 and is inside, while (40, 40) and
    // (50, 50) sum to 80 and 100 and are outside.
    ofTriangle(10, 10, 60, 10, 10, 60);
    // A chevron pointing down: the notch between its wings must stay empty.
    ofBeginShape();
    // (130, 25) and (130, 15) lie above the inner vertex (130, 40) and between the two upper tips,
    // so a filled concave polygon must leave them black.
    for (Point p : std::vector<Point>{{100, 10}, {130, 40}, {160, 10}, {160, 40}, {130, 70}, {100, 40}})
        ofVertex(static_cast<float>(p.x), static_cast<float>(p.y));
    ofEndShape(true);
    Frame f = frame();
    expectColours(f, {{100, 99}, {100, 100}, {30, 98}}, kWhite, "thick line");
    expectColours(f, {{100, 95}, {100, 105}}, kBlack, "beside the line");
    expectColours(f, {{15, 15}, {30, 20}, {15, 50}}, kWhite, "triangle");
    expectColours(f, {{50, 50}, {40, 40}}, kBlack, "beyond the hypotenuse");
    expectColours(f, {{105, 30}, {155, 30}, {130, 55}}, kWhite, "the chevron");
    expectColours(f, {{130, 25}, {130, 15}, {120, 15}}, kBlack, "the notch");

    // Unfilled, a shape is a line; only a closed one returns to its first vertex.
    struct Case {
        bool close;
        Rgb closingEdge;
    };
    // The open shape lacks the segment from (20, 140) back to (20, 120), so (20, 130) stays black;
    // the closed one draws it white. (100, 130) is black either way because the shape is unfilled.
    for (Case c : {Case{false, kBlack}, Case{true, kWhite}}) {
        ofBackground(0, 0, 0);
        ofNoFill();
        ofSetLineWidth(3);
        ofBeginShape();
        ofVertex(20, 120);
        ofVertex(180, 120);
        ofVertex(180, 140);
        ofVertex(20, 140);
        ofEndShape(c.close);
        Frame outline = frame();
        expectColours(outline, {{100, 120}, {180, 130}, {100, 140}}, kWhite, "drawn edges");
        EXPECT_TRUE(near(outline.at(20, 130), c.closingEdge)) << "close " << c.close << ": " << outline.at(20, 130);
        EXPECT_TRUE(near(outline.at(100, 130), kBlack));
    }
}

TEST_F(Drawing, PopStyleRestoresWhatPushStyleSaved) {
    ofSetColor(255, 0, 0);
    ofPushStyle();
    ofSetColor(0, 0, 255, 40);
    ofNoFill();
    ofEnableAlphaBlending();
    ofSetLineWidth(4);
    ofSetRectMode(OF_RECTMODE_CENTER);
    // A second, nested level: the pop below must bring back the blue, alpha 40, unfilled state
    // saved here, not the red of the outer level.
    ofPushStyle();
    ofSetColor(0, 255, 0);
    ofFill();
    ofPopStyle();
    ofStyle inner = ofGetStyle();
    EXPECT_EQ(inner.b, 255);
    EXPECT_EQ(inner.a, 40);
    EXPECT_FALSE(inner.bFill);
    // The outer pop returns to the state before the first push, and the checks below expect it to
    // undo blending, the line width of 4 and the centre mode as well as the colour.
    ofPopStyle();

    ofStyle restored = ofGetStyle();
    EXPECT_EQ(restored.r, 255);
    EXPECT_EQ(restored.g, 0);
    EXPECT_EQ(restored.a, 255);
    EXPECT_TRUE(restored.bFill);
    EXPECT_FALSE(restored.bBlending);
    EXPECT_FLOAT_EQ(restored.lineWidth, 1);
    EXPECT_EQ(restored.rectMode, OF_RECTMODE_CORNER);
    // GL follows the style.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // glIsEnabled and glGetFloatv query the GL context itself, showing that the pop reapplied
    // blending and line width rather than only updating the stored style.
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 1);
    // In corner mode the rectangle covers 10..29; the centre mode set inside the pushes would have
    // placed it at 0..19 and covered (5, 5).
    ofRect(10, 10, 20, 20);
    Frame f = frame();
    expectColours(f, {{11, 11}, {28, 28}}, kRed, "filled at the corner in the restored colour");
    expectColours(f, {{5, 5}}, kBlack, "no centring");

    // A pop without a push changes nothing.
    ofPopStyle();
    EXPECT_EQ(ofGetStyle().r, 255);
    EXPECT_TRUE(ofGetStyle().bFill);
}

TEST_F(Drawing, MatrixStackTranslatesAndScales) {
    ofSetColor(255);
    ofPushMatrix();
    // After the translate and then the scale, a point (x, y) lands at (50 + 2x, 40 + 3y), which is
    // how the rectangle's corner 10, 10 becomes 70, 70.
    ofTranslate(50, 40);
    ofScale(2, 3);
    ofRect(0, 0, 10, 10);  // becomes 50..70 by 40..70
    ofPopMatrix();
    ofSetColor(255, 0, 0);
    // The pop restored the untransformed matrix, so this rectangle lands at the origin.
    ofRect(0, 0, 5, 5);
    Frame f = frame();
    expectColours(f, {{50, 40}, {69, 69}, {60, 55}}, kWhite, "moved and scaled");
    expectColours(f, {{49, 55}, {70, 55}, {60, 39}, {60, 70}}, kBlack, "outside the moved rectangle");
    expectColours(f, {{0, 0}, {4, 4}}, kRed, "after the pop");
}

TEST_F(Drawing, AlphaBlendingMixesOnlyWhileEnabled) {
    struct Case {
        bool blending;
        Rgb expected;
    };
    // With blending, alpha 128 mixes about half red over white: red stays 255, and green and blue
    // become 255 × (1 − 128/255) ≈ 127. Without blending the alpha is ignored and pure red
    // replaces the white.
    for (Case c : {Case{true, {255, 127, 127}}, Case{false, {255, 0, 0}}}) {
        ofBackground(0, 0, 0);
        ofSetColor(255);
        ofRect(10, 10, 50, 50);
        if (c.blending) ofEnableAlphaBlending();
        else ofDisableAlphaBlending();
        ofSetColor(255, 0, 0, 128);
        ofRect(20, 20, 30, 30);
        Frame f = frame();
        EXPECT_TRUE(near(f.at(35, 35), c.expected)) << "blending " << c.blending << ": " << f.at(35, 35);
        // (12, 12) is covered only by the white rectangle, so it must be unaffected in both cases.
        EXPECT_TRUE(near(f.at(12, 12), kWhite));
    }
}

TEST_F(Drawing, BackgroundClearsAtOnceAndIsKept) {
    ofBackground(10, 20, 30);
    Frame f = frame();
    expectColours(f, {{0, 0}, {199, 149}, {100, 75}}, {10, 20, 30}, "background");
    // The stored background is read as four floats from 0 to 1: 10 becomes 10/255 ≈ 0.039, and
    // alpha is 1.
    const float* bg = ofBgColorPtr();
    EXPECT_NEAR(bg[0], 10 / 255.0f, 1e-6);
    EXPECT_NEAR(bg[2], 30 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(bg[3], 1);
    // The one-argument form sets a grey, 128 in each channel.
    ofBackground(128);
    EXPECT_TRUE(near(frame().at(5, 5), {128, 128, 128}));
}

TEST_F(Drawing, BitmapTextStandsOnItsBaselineLineByLine) {
    ofSetColor(0, 255, 0);
    ofDrawBitmapString("HHHH\nHH", 20, 40);
    Frame f = frame();
    // First line: capitals above the baseline at 40, nothing in the two rows below it.
    EXPECT_GT(f.inkIn(20, 28, 52, 40, kBlack), 40);
    EXPECT_EQ(f.inkIn(0, 40, 200, 42, kBlack), 0);
    // Second line 13 pixels lower, from the same x, two letters of 8 pixels.
    EXPECT_GT(f.inkIn(20, 41, 36, 53, kBlack), 20);
    EXPECT_EQ(f.inkIn(37, 41, 200, 60, kBlack), 0);
    EXPECT_EQ(f.inkIn(0, 0, 200, 27, kBlack), 0);
    EXPECT_EQ(f.inkIn(0, 0, 19, 150, kBlack), 0);
    // In the current colour.
    int green = 0;
    for (int y = 28; y < 40; ++y)
        for (int x = 20; x < 52; ++x)
            if (near(f.at(x, y), {0, 255, 0})) ++green;
    EXPECT_GT(green, 40);

    // A descender reaches below the baseline; a line starting left of the window shows its
    // visible part; the transformation moves the text.
    ofBackground(0, 0, 0);
    ofDrawBitmapString("gggg", 20, 100);
    // Starting at −16, the first two glyphs fall left of the window and the last two cover x
    // 0..15, which is the box tested below.
    ofDrawBitmapString("HHHH", -16, 70);
    ofPushMatrix();
    ofTranslate(100, 0);
    // The translation moves the text from x 0 to x 100, so the glyphs cover x 100..115 above the
    // baseline at 130, and the box left of x 99 must stay empty.
    ofDrawBitmapString("HH", 0, 130);
    ofPopMatrix();
    Frame g = frame();
    EXPECT_GT(g.inkIn(20, 100, 52, 103, kBlack), 4);
    EXPECT_GT(g.inkIn(0, 58, 16, 70, kBlack), 20);
    EXPECT_GT(g.inkIn(100, 118, 116, 130, kBlack), 20);
    EXPECT_EQ(g.inkIn(0, 118, 99, 131, kBlack), 0);
}

TEST_F(Drawing, TrueTypeTextStandsOnItsBaseline) {
    ofTrueTypeFont font;
    // Asserted, since every measurement and drawing below needs a loaded font.
    ASSERT_TRUE(font.loadFont(kMono, 24));
    float capital = font.stringHeight("H");
    ofSetColor(255);
    font.drawString("HH", 20, 60);
    font.drawString("gg", 120, 60);
    Frame f = frame();
    // The capital H has no descender, so its measured height reaches from the baseline at 60 up to
    // top.
    int top = 60 - static_cast<int>(capital);
    EXPECT_GT(f.inkIn(20, top, 20 + static_cast<int>(font.stringWidth("HH")), 60, kBlack), 100);
    // The two-row margin above top leaves room for anti-aliased rows that stringHeight does not
    // count.
    EXPECT_EQ(f.inkIn(0, 0, 200, top - 2, kBlack), 0);
    // The box stops at x 110, before the gg drawn at x 120, whose descenders are expected below
    // the baseline.
    EXPECT_EQ(f.inkIn(0, 61, 110, 150, kBlack), 0);        // capitals end at the baseline
    EXPECT_GT(f.inkIn(120, 61, 160, 70, kBlack), 20);      // the descenders go below it
    EXPECT_EQ(f.inkIn(0, 0, 18, 150, kBlack), 0);
    // Full coverage in the stems shows the current colour itself.
    int white = 0;
    for (int y = top; y < 60; ++y)
        for (int x = 20; x < 50; ++x)
            if (near(f.at(x, y), kWhite, 10)) ++white;
    EXPECT_GT(white, 30);

    // A tint, and a second line one line height lower.
    ofBackground(0, 0, 0);
    ofSetColor(255, 0, 0);
    font.drawString("H\nH", 20, 40);
    Frame g = frame();
    // The second line's baseline is the first one's, 40, plus one line height.
    int second = 40 + static_cast<int>(font.getLineHeight());
    EXPECT_GT(g.inkIn(20, second - static_cast<int>(capital), 40, second, kBlack), 50);
    // ASSERT ends the test at the first wrong pixel rather than reporting up to 9000 of them;
    // under a red tint no pixel may gain green or blue beyond 2.
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 60; ++x) {
            Rgb c = g.at(x, y);
            ASSERT_LE(c.g, 2) << x << ", " << y;
            ASSERT_LE(c.b, 2) << x << ", " << y;
        }
}

TEST_F(Drawing, TexturesShowTheirPixelsTopRowFirst) {
    // Grey, drawn at its own size: each texel is one pixel.
    const unsigned char grey[4 * 3] = {10, 40, 70, 100, 130, 160, 190, 220, 250, 0, 25, 55};
    ofTexture greyTexture;
    greyTexture.allocate(4, 3, GL_LUMINANCE);
    greyTexture.loadData(grey, 4, 3, GL_LUMINANCE);
    ofSetColor(255);
    greyTexture.draw(10, 10);
    // RGB, stretched ten times into 20 by 20.
    const unsigned char rgb[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    ofTexture colourTexture;
    // Never allocated before this; loadData sizes the texture itself, as the width check of 2
    // below confirms.
    colourTexture.loadData(rgb, 2, 2, GL_RGB);
    // Each texel of the 2 by 2 image becomes a 10 by 10 block, so (102, 22) falls in the top-left
    // block and (117, 37) in the bottom-right one.
    colourTexture.draw(100, 20, 20, 20);
    Frame f = frame();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            int v = grey[row * 4 + col];
            EXPECT_TRUE(near(f.at(10 + col, 10 + row), {v, v, v}, 1)) << col << ", " << row << ": " << f.at(10 + col, 10 + row);
        }
    EXPECT_TRUE(near(f.at(9, 10), kBlack));
    EXPECT_TRUE(near(f.at(14, 10), kBlack));
    expectColours(f, {{102, 22}}, kRed, "top left texel");
    expectColours(f, {{117, 22}}, {0, 255, 0}, "top right texel");
    expectColours(f, {{102, 37}}, {0, 0, 255}, "bottom left texel");
    expectColours(f, {{117, 37}}, {255, 255, 0}, "bottom right texel");
    EXPECT_FLOAT_EQ(colourTexture.getWidth(), 2);

    // The current colour tints; the rect mode places.
    ofBackground(0, 0, 0);
    ofSetColor(255, 0, 0);
    ofSetRectMode(OF_RECTMODE_CENTER);
    // Centred at 50, 50, the 40 by 30 image covers 30..69 by 35..64 with blocks 10 pixels wide and
    // high; the top-left texel's 10 under a red tint leaves {10, 0, 0}, while (29, 50) lies just
    // left of the image.
    greyTexture.draw(50, 50, 40, 30);
    Frame tinted = frame();
    Rgb c = tinted.at(31, 36);  // inside the top-left texel of the centred 40 by 30
    EXPECT_TRUE(near(c, {10, 0, 0}, 2)) << c;
    EXPECT_TRUE(near(tinted.at(29, 50), kBlack));
}

TEST_F(Drawing, TexturePixelsLoadedWithoutAContextArriveAtTheFirstDraw) {
    Display* display = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    GLXContext context = glXGetCurrentContext();
    ASSERT_NE(context, nullptr);

    const unsigned char grey[2 * 2] = {200, 50, 50, 200};
    ofTexture texture;
    // Releasing the context means the next loadData runs with no GL context current; the pixels
    // must be kept and reach the GPU at the first draw after the context is made current again.
    ASSERT_TRUE(glXMakeCurrent(display, None, nullptr));
    texture.loadData(grey, 2, 2, GL_LUMINANCE);
    ASSERT_TRUE(glXMakeCurrent(display, drawable, context));

    ofSetColor(255);
    texture.draw(0, 0, 20, 20);
    Frame f = frame();
    // Each of the four texels becomes a 10 by 10 block: 200 at the top left, 50 at the top right
    // and 200 at the bottom right.
    EXPECT_TRUE(near(f.at(2, 2), {200, 200, 200}));
    EXPECT_TRUE(near(f.at(17, 2), {50, 50, 50}));
    EXPECT_TRUE(near(f.at(17, 17), {200, 200, 200}));

    // New pixels of another size replace the old.
    const unsigned char wide[3 * 1] = {90, 90, 90};
    texture.loadData(wide, 3, 1, GL_LUMINANCE);
    EXPECT_FLOAT_EQ(texture.getWidth(), 3);
    EXPECT_FLOAT_EQ(texture.getHeight(), 1);
    ofBackground(0, 0, 0);
    texture.draw(0, 0, 30, 10);
    EXPECT_TRUE(near(frame().at(15, 5), {90, 90, 90}));

    // After clear the texture reports no allocation, and drawing it must leave the cleared
    // background untouched.
    texture.clear();
    EXPECT_FALSE(texture.isAllocated());
    ofBackground(0, 0, 0);
    texture.draw(0, 0, 30, 10);
    EXPECT_TRUE(near(frame().at(15, 5), kBlack));
}

}  // namespace
