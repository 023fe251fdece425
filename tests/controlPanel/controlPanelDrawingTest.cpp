// Elements and the whole panel drawn into a real window and read back pixel by pixel.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "glTestWindow.h"
#include "ofAppRunner.h"
#include "ofControlPanel.h"
#include "ofGraphics.h"
#include "ofUtils.h"

namespace {

// The size of the test window whose pixels each frame() call reads back.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Grey and blue are the foreground colour's normal and selected values that every element starts
// with. Black is the cleared background.
const Rgb kGrey{130, 130, 130};
const Rgb kBlue{100, 140, 220};
const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};
const Rgb kPadlockRed{200, 0, 0};
const Rgb kSourceGreen{0, 200, 0};

// A source that fills the box it is drawn into.
class solidSource : public ofBaseDraws {
public:
    // calls counts sized draws, so a test can tell whether an element drew its source at all.
    // lastBox keeps the box of the latest draw.
    int calls = 0;
    ofRectangle lastBox;
    // The position-only form draws at the source's own size of 400 by 100.
    void draw(float x, float y) override { draw(x, y, getWidth(), getHeight()); }
    void draw(float x, float y, float w, float h) override {
        calls++;
        lastBox.set(x, y, w, h);
        // Pushing and popping the style keeps the green fill from becoming the colour that the
        // element under test draws with next.
        ofPushStyle();
        ofFill();
        ofSetColor(kSourceGreen.r, kSourceGreen.g, kSourceGreen.b);
        ofRect(x, y, w, h);
        ofPopStyle();
    }
    float getWidth() override { return 400; }
    float getHeight() override { return 100; }
};

// Outlines run along pixel edges; the rasteriser puts them on either neighbour.
bool nearOnEitherSide(const Frame& f, int x, int y, const Rgb& colour) {
    // Checks the pixel at x and the one to its left, because an outline on the edge at x may be
    // drawn on either.
    return near(f.at(x - 1, y), colour) || near(f.at(x, y), colour);
}

class panelElementDrawing : public glWindowTest<kWidth, kHeight> {
protected:
    // If the base fixture could not open the window, the test stops here with that failure.
    void SetUp() override {
        glWindowTest::SetUp();
        if (HasFatalFailure()) return;
        // topSpacing is a static member of ofControlPanel, so it is set to 15 before each test and
        // again after it. This keeps a change made in one test out of the next.
        ofControlPanel::topSpacing = 15;
    }
    void TearDown() override { ofControlPanel::topSpacing = 15; }
    // Each test clears to black before a render, so pixels left by an earlier render in the same
    // test are not read as new drawing.
    static void clear() { ofBackground(0, 0, 0); }
};

// A slider at 25 in the range 0..100 fills about a quarter of its width from the left. The test
// expects pixel 44 to be filled and pixel 46 to be clear. The fill takes the selected blue only
// while pressed and goes back to grey once released.
TEST_F(panelElementDrawing, sliderFillsToItsValueInTheSelectedColourWhilePressed) {
    guiTypeSlider slider;
    slider.setup("", "s", 25, 0, 100);
    slider.setPosition(20, 40);
    slider.updateText();

    struct Look {
        bool pressed;
        Rgb fill;
    };
    for (const Look& look : {Look{false, kGrey}, Look{true, kBlue}, Look{false, kGrey}}) {
        if (look.pressed) {
            // Pressing at 45 px from the left, at the fill's end, leaves the fill a quarter long
            // while the slider takes the selected colour.
            slider.checkHit(20 + 45, 45, true);
        } else {
            // The first look releases a slider that was never pressed. The third look checks that
            // release after a press brings back the grey.
            slider.release();
        }
        clear();
        slider.render();
        Frame f = frame();
        const int y = 40 + 8;
        EXPECT_TRUE(near(f.at(20 + 1, y), look.fill)) << f.at(21, y);
        EXPECT_TRUE(near(f.at(20 + 44, y), look.fill)) << f.at(64, y);
        EXPECT_FALSE(near(f.at(20 + 46, y), look.fill)) << "the fill ends at a quarter: " << f.at(66, y);
        // x 120 lies past the fill, where the background's 30, 30, 30 shows through.
        EXPECT_TRUE(near(f.at(20 + 100, y), Rgb{30, 30, 30})) << f.at(120, y);
    }
}

// The toggle's inside shows the background while off, grey while on, and blue while on and
// pressed. The outline shows in every case.
TEST_F(panelElementDrawing, toggleIsFilledWhileOn) {
    guiTypeToggle toggle;
    toggle.setup("t", "t", false);
    toggle.setPosition(100, 100);
    toggle.updateText();
    struct Look {
        bool on;
        bool pressed;
        Rgb inside;
    };
    const Look looks[] = {{false, false, {30, 30, 30}}, {true, false, kGrey}, {true, true, kBlue}};
    for (const Look& look : looks) {
        toggle.value.setValue(look.on ? 1 : 0, 0);
        if (look.pressed) {
            // The pressed look is made by setting state and the selected colour directly, with no
            // hit test, so no click position is involved.
            toggle.state = 1;
            toggle.setSelected();
        }
        clear();
        toggle.render();
        Frame f = frame();
        EXPECT_TRUE(near(f.at(107, 107), look.inside)) << f.at(107, 107);
        EXPECT_TRUE(nearOnEitherSide(f, 100, 107, Rgb{70, 70, 70})) << "outline " << f.at(99, 107) << f.at(100, 107);
    }
}

// lockRect is relative to the panel's position, so lx and ly add the panel's (50, 50) to reach
// window pixels.
TEST_F(panelElementDrawing, padlockIsBlackOpenAndRedLocked) {
    guiTypePanel panel;
    panel.setup("tab");
    panel.setPosition(50, 50);
    panel.setDimensions(300, 200);
    panel.update();
    const int lx = 50 + int(panel.lockRect.x), ly = 50 + int(panel.lockRect.y);

    const std::pair<bool, Rgb> looks[] = {{false, kBlack}, {true, kPadlockRed}};
    for (const auto& look : looks) {
        if (look.first) {
            panel.lock();
        } else {
            panel.unlock();
        }
        // A white background lets the black shackle of the open padlock stand apart from the page.
        ofBackground(255, 255, 255);
        panel.render();
        Frame f = frame();
        // The shackle's top at (14, 1) takes the lock's colour, while the body at (8, 11) stays
        // white in both states.
        EXPECT_TRUE(near(f.at(lx + 14, ly + 1), look.second)) << f.at(lx + 14, ly + 1);
        EXPECT_TRUE(near(f.at(lx + 8, ly + 11), kWhite)) << "the body " << f.at(lx + 8, ly + 11);
        // The gap in the shackle's left side shows only while unlocked.
        EXPECT_EQ(near(f.at(lx + 4, ly + 6), kBlack), !look.first) << f.at(lx + 4, ly + 6);
    }
}

// Ten updates fill the ten history slots with 74.5. updateText places the hit area 18 px below the
// position, at y 118.
TEST_F(panelElementDrawing, chartDrawsItsHistoryAsALine) {
    float value = 74.5f;
    guiTypeChartPlotter chart;
    chart.name = "fps";
    chart.var = guiStatVarPointer("app fps", &value, 2, true, 2);
    chart.min = 0;
    chart.max = 100;
    chart.historyLength = 10;
    chart.setPosition(100, 100);
    chart.hitArea.width = 200;
    chart.hitArea.height = 100;
    for (int i = 0; i < 10; i++) chart.update();
    chart.updateText();
    ASSERT_FLOAT_EQ(chart.hitArea.y, 118);

    clear();
    chart.render();
    Frame f = frame();
    // With 0 at the bottom edge, 74.5 of 100 lies 100 − 74.5 = 25.5 px below the top, so 118 + 25
    // = 143.
    const int lineY = 118 + 25;  // 74.5 of 0..100 in a box 100 high
    EXPECT_TRUE(near(f.at(200, lineY), kBlue, 8)) << f.at(200, lineY);
    EXPECT_FALSE(near(f.at(200, lineY + 2), kBlue, 8));
    // Ten samples give nine segments of 200 / 10 = 20 px each, so the line runs from x 100 to x
    // 280 and leaves x 290 empty.
    EXPECT_FALSE(near(f.at(290, lineY), kBlue, 8)) << "nine slots of ten: the line stops short of the edge";
}

// A chart of 10 slots over a hit area of 200 by 100 at (100, 118), without samples.
void setUpChart(guiTypeChartPlotter& chart, float* value, float min, float max) {
    // The value's text is fixed, so the label does not depend on the pointed-to value or the
    // samples.
    chart.name = "fps";
    chart.var = guiStatVarPointer("app fps", value, 2, true, 2);
    chart.min = min;
    chart.max = max;
    chart.historyLength = 10;
    chart.setPosition(100, 100);
    chart.hitArea.width = 200;
    chart.hitArea.height = 100;
    chart.updateText();
    chart.var.valueText = "74.50";
}

// The rows of a column in which the chart's line shows.
std::vector<int> lineRowsAt(const Frame& f, int x) {
    // The tolerance of 8 lets anti-aliased or blended pixels of the blue line count.
    std::vector<int> rows;
    for (int y = 0; y < f.height; y++) {
        if (near(f.at(x, y), kBlue, 8)) rows.push_back(y);
    }
    return rows;
}

// Samples above max lie on the top edge (y 118), samples below min on the bottom edge
// (y 218), and with min equal to max every sample lies on the bottom edge. The outline,
// drawn last along the same edges, is made see-through so that the edge rows show the line.
TEST_F(panelElementDrawing, chartPinsItsSamplesToItsEdges) {
    // top is the hit area's y, 100 + 18. bottom is top + 100, the hit area's height.
    constexpr int top = 118, bottom = 218;
    struct Case {
        const char* name;
        float min, max;
        std::vector<float> samples;
        std::vector<int> rows;  // the row of each slot's sample
    } cases[] = {
        {"above max, then below min", 0, 100, {150, 150, 150, 150, 150, -50, -50, -50, -50, -50},
         {top, top, top, top, top, bottom, bottom, bottom, bottom, bottom}},
        {"min equal to max", 50, 50, {0, 100, 50, 20, 80, 0, 100, 50, 20, 80},
         {bottom, bottom, bottom, bottom, bottom, bottom, bottom, bottom, bottom, bottom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0;
        guiTypeChartPlotter chart;
        setUpChart(chart, &value, c.min, c.max);
        ASSERT_FLOAT_EQ(chart.hitArea.y, top);
        chart.outlineColor.setColor(70, 70, 70, 0);
        chart.history = c.samples;
        clear();
        // Blending must be on for the outline's alpha of 0 to leave the pixels under it unchanged.
        ofEnableAlphaBlending();
        chart.render();
        Frame f = frame();
        // Between two slots on the same row the line runs along that row, and nowhere else.
        for (size_t i = 0; i + 1 < c.rows.size(); i++) {
            if (c.rows[i] != c.rows[i + 1]) continue;
            // Slot i sits at 100 + 20 × i, so x lies halfway to slot i + 1. For example, slot 0
            // gives x 110.
            const int x = 100 + 20 * int(i) + 10;
            const std::vector<int> rows = lineRowsAt(f, x);
            ASSERT_FALSE(rows.empty()) << "slot " << i;
            // One row of slack on each side allows for the rasteriser's choice of row for a line
            // on the edge.
            EXPECT_GE(rows.front(), c.rows[i] - 1) << "slot " << i;
            EXPECT_LE(rows.back(), c.rows[i] + 1) << "slot " << i;
        }
        int outside = 0;
        for (int x = 0; x < kWidth; x++) {
            // Any line pixel more than one row above the top edge or below the bottom edge counts
            // as outside.
            for (int y : lineRowsAt(f, x)) outside += y < top - 1 || y > bottom + 1;
        }
        EXPECT_EQ(outside, 0) << "line pixels above or below the chart";
    }
}

// "max: " and "min: " with the bounds as whole numbers, as the same text drawn on its own
// at the labels' places shows them.
TEST_F(panelElementDrawing, chartLabelsItsBoundsWithoutDecimals) {
    // The chart's render is compared pixel by pixel with the expected label strings drawn alone at
    // the same places.
    float value = 74.5f;
    guiTypeChartPlotter chart;
    setUpChart(chart, &value, 5, 80);
    const float left = chart.hitArea.x, bottom = chart.hitArea.y + chart.hitArea.height;
    const float line = chart.displayText.getTextSingleLineHeight();
    clear();
    chart.render();
    Frame drawn = frame();

    clear();
    ofSetColor(255);
    chart.displayText.renderString("max: 80", left + 2, chart.hitArea.y + line + 2);
    chart.displayText.renderString("min: 5", left + 2, bottom - 8);
    Frame expected = frame();

    const struct {
        const char* name;
        int y0, y1;
    } bands[] = {{"max", int(chart.hitArea.y) + 1, int(chart.hitArea.y + line) + 6},
                 {"min", int(bottom - 8 - line), int(bottom) - 4}};
    // The max band runs from just below the hit area's top to past the first text line. The min
    // band covers the text line that ends 8 px above the bottom.
    for (const auto& band : bands) {
        int ink = 0, differing = 0;
        for (int y = band.y0; y < band.y1; y++) {
            for (int x = int(left) + 1; x < int(left + chart.hitArea.width); x++) {
                // Text is white, so a red channel above 128 marks ink. The chart's blue line (red
                // 100) and grey outline (red 70) stay below this and are not counted.
                const bool textDrawn = drawn.at(x, y).r > 128, textExpected = expected.at(x, y).r > 128;
                ink += textExpected;
                differing += textDrawn != textExpected;
            }
        }
        // More than 20 ink pixels in the expected image shows that the band really holds text, so
        // zero differences mean something.
        EXPECT_GT(ink, 20) << band.name;
        EXPECT_EQ(differing, 0) << band.name;
    }
}

// A view set up at 200 by 150 and placed at (40, 40) draws its source into its hit area, which
// starts 18 px lower at y 58. Its label takes the rows above.
TEST_F(panelElementDrawing, imageViewDrawsItsSourceIntoItsHitArea) {
    solidSource source;
    guiTypeDrawable view;
    view.setup("preview", &source, 200, 150);
    view.setPosition(40, 40);
    view.updateText();
    clear();
    view.render();
    Frame f = frame();
    EXPECT_EQ(source.lastBox, ofRectangle(40, 58, 200, 150));
    EXPECT_TRUE(near(f.at(41, 59), kSourceGreen));
    EXPECT_TRUE(near(f.at(239, 207), kSourceGreen));
    // x 241 lies just past the hit area's right edge at 40 + 200.
    EXPECT_FALSE(near(f.at(241, 100), kSourceGreen));
    EXPECT_GT(f.inkIn(40, 40, 240, 57, kBlack), 0) << "the label above";
}

// A panel of two tabs at (20, 10), 400 by 300; the first tab holds a slider and a view wider than the panel.
struct controlPanelDrawing : public panelElementDrawing {
    // The slider and view pointers are the elements returned by addSlider and addDrawableRect.
    ofControlPanel panel;
    solidSource source;
    guiTypeSlider* slider = nullptr;
    guiTypeDrawable* view = nullptr;
    void SetUp() override {
        panelElementDrawing::SetUp();
        panel.setup("kinect", 20, 10, 400, 300, true, false);
        panel.addPanel("second", 1, false);
        slider = panel.addSlider("clipMax", "clipMax", 50, 0, 100, true);
        view = panel.addDrawableRect("wide", &source, 600, 50);
        panel.update();
        panel.update();
        // Frame 40 is set so the whole-panel test can check the frame number that draw records in
        // lastFrameDrawn.
        ofSetFrameNum(40);
    }
};

TEST_F(controlPanelDrawing, wholePanel) {
    panel.draw();
    EXPECT_EQ(panel.lastFrameDrawn, 40);
    Frame f = frame();

    // Save button in the foreground colour, the selected tab filled blue, the other only outlined.
    const ofRectangle& save = panel.saveRect;
    // The save button's right end shows grey while not pressed, and its label leaves grey ink in
    // the button's first 36 px.
    EXPECT_TRUE(near(f.at(int(save.x + save.width - 2), int(save.y + 2)), kGrey)) << f.at(int(save.x + 38), int(save.y + 2));
    EXPECT_GT(f.inkIn(int(save.x), int(save.y), int(save.x + 36), int(save.y + save.height), kGrey), 10) << "its label";
    const ofRectangle& first = panel.tabRects[0];
    const ofRectangle& second = panel.tabRects[1];
    EXPECT_TRUE(near(f.at(int(first.x + 10), int(first.y + 5)), kBlue)) << f.at(int(first.x + 10), int(first.y + 5));
    EXPECT_FALSE(near(f.at(int(second.x + 10), int(second.y + 5)), kBlue));
    EXPECT_TRUE(nearOnEitherSide(f, int(second.x), int(second.y + 5), Rgb{70, 70, 70}));

    // The selected tab's slider, in the window's frame.
    guiTypePanel* tab = panel.panels[0];
    // Each hit area is relative to its parent, so the panel's, the tab's and the slider's offsets
    // are added to reach window pixels.
    int sliderX = int(panel.hitArea.x + tab->hitArea.x + slider->hitArea.x);
    int sliderY = int(panel.hitArea.y + tab->hitArea.y + slider->hitArea.y);
    // At 50 of 0..100 the slider's fill covers x + 60 but not x + 100.
    EXPECT_TRUE(near(f.at(sliderX + 60, sliderY + 14), kGrey)) << f.at(sliderX + 60, sliderY + 14);
    EXPECT_FALSE(near(f.at(sliderX + 100, sliderY + 14), kGrey));

    // The scissor box: 5 narrower than the panel, counted from the window's bottom.
    GLint box[4];
    // GL measures the scissor box's y from the window's bottom, so box[1] is 480 minus the box's
    // lower edge. Its width of 395 is the panel's 400 less 5. Scissoring is switched off after the
    // panel draws, but the box stays set.
    glGetIntegerv(GL_SCISSOR_BOX, box);
    const ofRectangle& bb = panel.boundingBox;
    EXPECT_EQ(box[0], 20);
    EXPECT_EQ(box[1], int(kHeight - (bb.y + bb.height - 18)));
    EXPECT_EQ(box[2], 395);
    EXPECT_EQ(box[3], int(bb.height));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

    // The wide view is cut at the scissor's right edge.
    int viewY = int(panel.hitArea.y + tab->hitArea.y + view->hitArea.y + 10);
    // The scissor ends at 20 + 395 = 415, so the 600 px wide view's green shows at x 414 and stops
    // before x 416.
    EXPECT_TRUE(near(f.at(20 + 394, viewY), kSourceGreen)) << f.at(414, viewY);
    EXPECT_FALSE(near(f.at(20 + 396, viewY), kSourceGreen)) << f.at(416, viewY);
}

// A pressed save button turns blue, and selecting tab 1 leaves tab 0, which holds the view,
// undrawn, so the source is never called.
TEST_F(controlPanelDrawing, pressedButtonAndOtherTab) {
    panel.bSavePressed = true;
    panel.setSelectedPanel(1);
    panel.update();
    clear();
    panel.draw();
    Frame f = frame();
    const ofRectangle& save = panel.saveRect;
    EXPECT_TRUE(near(f.at(int(save.x + save.width - 2), int(save.y + 2)), kBlue));
    EXPECT_TRUE(near(f.at(int(panel.tabRects[1].x + 10), int(panel.tabRects[1].y + 5)), kBlue));
    EXPECT_EQ(source.calls, 0) << "only the selected tab is drawn";
}

// While minimised, the tabs and the view are not drawn, and the save button still is. Nothing is
// inked below the title strip.
TEST_F(controlPanelDrawing, minimisedShowsOnlyTheTitleStrip) {
    panel.bMinimized = true;
    clear();
    panel.draw();
    Frame f = frame();
    const ofRectangle& first = panel.tabRects[0];
    EXPECT_FALSE(near(f.at(int(first.x + 10), int(first.y + 5)), kBlue));
    EXPECT_EQ(source.calls, 0);
    EXPECT_TRUE(near(f.at(int(panel.saveRect.x + 38), int(panel.saveRect.y + 2)), kGrey));
    EXPECT_EQ(f.inkIn(20, int(panel.titleBarRect.height) + 12, 420, 300, kBlack), 0);
}

// A hidden panel returns before recording a frame, so lastFrameDrawn keeps 3 instead of 40, and
// the window stays black.
TEST_F(controlPanelDrawing, hiddenDrawsNothing) {
    panel.bHidden = true;
    panel.lastFrameDrawn = 3;
    clear();
    panel.draw();
    EXPECT_EQ(panel.lastFrameDrawn, 3);
    EXPECT_EQ(frame().inkIn(0, 0, kWidth, kHeight, kBlack), 0);
}

}  // namespace
