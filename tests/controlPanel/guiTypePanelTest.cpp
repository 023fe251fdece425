/*
 * Checks guiTypePanel, which places added elements down the currently selected column. An element
 * wider than its column widens it, unless bKeepColumnWidth is set, and shifts the later columns
 * right. Elements already placed move to their column's new x only on the next update. Presses go
 * to the children in order until one takes them, and drags reach only pressed, unlocked tabs. A
 * padlock icon toggles the lock where it overlaps the hit area.
 */
#include <gtest/gtest.h>

#include <vector>

#include "guiTypePanel.h"
#include "guiTypeSlider.h"
#include "guiTypeToggle.h"

namespace {

// A plain element of a given size that records the presses it is offered.
class block : public guiBaseObject {
public:
    // What checkHit returns once the base hit test has found the point inside the block.
    bool answer = true;
    int presses = 0;
    block(float w, float h) {
        setShowText(false);
        setDimensions(w, h);
    }
    // Counts only presses that land inside the block, so presses counts the times it was offered a
    // point it covers.
    bool checkHit(float x, float y, bool isRelative) override {
        if (!guiBaseObject::checkHit(x, y, isRelative)) return false;
        presses++;
        return answer;
    }
};

// After setup the first column is 50 wide, against 30 for a fresh panel; two more columns 30 wide
// are added.
guiTypePanel threeColumns() {
    guiTypePanel panel;
    panel.setup("kinect");
    panel.addColumn(30);
    panel.addColumn(30);
    return panel;
}

std::vector<float> columnXs(const guiTypePanel& panel) {
    std::vector<float> xs;
    for (const ofRectangle& c : panel.columns) xs.push_back(c.x);
    return xs;
}

TEST(guiTypePanel, columnsSitSideBySide) {
    guiTypePanel fresh;
    // Columns are spaced 16 apart: 10 + 50 + 16 = 76, and 76 + 30 + 16 = 122.
    EXPECT_EQ(fresh.columns.at(0), ofRectangle(10, 0, 30, 20));

    guiTypePanel panel = threeColumns();
    EXPECT_EQ(panel.columns[0], ofRectangle(10, 0, 50, 20));
    EXPECT_EQ(panel.columns[1], ofRectangle(76, 0, 30, 20));
    EXPECT_EQ(panel.columns[2], ofRectangle(122, 0, 30, 20));
}

TEST(guiTypePanel, selectColumnClampsToTheColumns) {
    guiTypePanel panel = threeColumns();
    // Out-of-range indices clamp, 5 to the last column 2 and -1 to 0, and the call still returns
    // true.
    const std::pair<int, int> cases[] = {{5, 2}, {-1, 0}, {1, 1}, {2, 2}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_TRUE(panel.selectColumn(c.first));
        EXPECT_EQ(panel.currentColumn, c.second) << c.first;
    }
}

TEST(guiTypePanel, elementsStackDownTheirColumn) {
    guiTypePanel panel = threeColumns();
    guiTypeSlider slider;
    slider.setup("s", "s", 1, 0, 2);
    slider.bKeepColumnWidth = true;
    panel.selectColumn(1);
    panel.addElement(&slider);
    // The slider with its label is 16 high, so the column's next y is 0 + 16 + 8 = 24. The 10-high
    // block then advances it to 24 + 10 + 8 = 42.
    EXPECT_FLOAT_EQ(slider.getHeight(), 16);
    EXPECT_EQ(slider.boundingBox, ofRectangle(76, 0, 180, 16));
    EXPECT_FLOAT_EQ(panel.columns[1].y, 24);

    block second(30, 10);
    panel.addElement(&second);
    EXPECT_FLOAT_EQ(second.getPosY(), 24);
    EXPECT_FLOAT_EQ(panel.columns[1].y, 42);
    EXPECT_EQ(panel.whichColumn, (std::vector<int>{1, 1}));
    EXPECT_EQ(panel.children.size(), 2u);
}

TEST(guiTypePanel, aWideElementWidensItsColumnAndShiftsTheLaterOnes) {
    struct Case {
        float width;
        bool keepWidth;
        float column0Width;
        std::vector<float> xs;
    };
    // A 180-wide block widens column 0 from 50 to 180 and shifts the others by 130, to 206 and
    // 252. bKeepColumnWidth, or an element no wider than 50, leaves every column as it was.
    const Case cases[] = {
        {180, false, 180, {10, 206, 252}},
        {50, false, 50, {10, 76, 122}},  // exactly as wide: nothing changes
        {180, true, 50, {10, 76, 122}},
        {20, false, 50, {10, 76, 122}},
    };
    for (const Case& c : cases) {
        guiTypePanel panel = threeColumns();
        block wide(c.width, 14);
        wide.bKeepColumnWidth = c.keepWidth;
        panel.addElement(&wide);
        EXPECT_FLOAT_EQ(panel.columns[0].width, c.column0Width) << c.width;
        EXPECT_EQ(columnXs(panel), c.xs) << c.width;
    }
}

TEST(guiTypePanel, updateMovesPlacedElementsAlongWithTheirColumn) {
    guiTypePanel panel = threeColumns();
    panel.setDimensions(400, 300);
    guiTypeToggle toggle;
    toggle.setup("flip", "flip", false);
    toggle.bKeepColumnWidth = true;
    block inLast(10, 10);
    panel.selectColumn(1);
    panel.addElement(&toggle);
    panel.selectColumn(2);
    panel.addElement(&inLast);
    float toggleY = toggle.getPosY();
    EXPECT_FLOAT_EQ(toggle.getPosX(), 76);

    guiTypeSlider slider;
    slider.setup("wide", "wide", 0, 0, 1);
    panel.selectColumn(0);
    panel.addElement(&slider);
    EXPECT_FLOAT_EQ(toggle.getPosX(), 76) << "placed elements follow at the next update";

    // update moves the toggle from 76 to column 1's new x, 206, in both rectangles, and keeps its
    // y. The padlock is placed 29 in from the 400 right edge.
    panel.update();
    EXPECT_FLOAT_EQ(toggle.boundingBox.x, 206);
    EXPECT_FLOAT_EQ(toggle.hitArea.x, 206);
    EXPECT_FLOAT_EQ(inLast.hitArea.x, 252);
    EXPECT_FLOAT_EQ(toggle.getPosY(), toggleY);
    EXPECT_FLOAT_EQ(slider.getPosX(), 10);
    EXPECT_EQ(panel.lockRect, ofRectangle(400 - 29, 5, 16, 16));
}

// A tab at (5, 15), 300 by 200, with its label band: the hit area starts 18 below the box top.
struct guiTypePanelLock : public ::testing::Test {
    guiTypePanel panel;
    block under{300, 100};
    void SetUp() override {
        panel.setup("kinect");
        panel.setPosition(5, 15);
        panel.setDimensions(300, 200);
        panel.addElement(&under);
        panel.update();
        under.setPosition(0, 0);  // covers the top of the hit area, padlock included
    }
    // A point given relative to the box corner, in the frame the panel is pressed in.
    bool pressAt(float lx, float ly) {
        // Each press is released at once, so every call starts a fresh press.
        bool hit = panel.checkHit(panel.boundingBox.x + lx, panel.boundingBox.y + ly, false);
        panel.release();
        return hit;
    }
};

TEST_F(guiTypePanelLock, padlockLocksWhereItOverlapsTheHitArea) {
    // The padlock spans x 271..287 and y 5..21, so it overlaps the hit area only between y 18 and
    // 21.
    ASSERT_FLOAT_EQ(panel.hitArea.y - panel.boundingBox.y, 18);
    ASSERT_EQ(panel.lockRect, ofRectangle(271, 5, 16, 16));

    // 279, 19 is strictly inside the icon and below 18, so this press toggles the lock.
    EXPECT_TRUE(pressAt(279, 19));
    EXPECT_TRUE(panel.locked);
    EXPECT_EQ(under.presses, 0) << "the locking press reaches no element";

    EXPECT_TRUE(pressAt(150, 50));
    EXPECT_EQ(under.presses, 0) << "a locked tab passes nothing on";

    EXPECT_TRUE(pressAt(279, 19));
    EXPECT_FALSE(panel.locked);
    EXPECT_EQ(under.presses, 1) << "the unlocking press reaches the element under it";
}

TEST_F(guiTypePanelLock, padlockIgnoresItsOutlineAndTheLabelBand) {
    const std::pair<float, float> misses[] = {
        {271, 19}, {287, 19},  // left and right edge of the icon
        {279, 21},             // bottom edge
        {279, 10},             // inside the icon but above the hit area
    };
    for (const auto& p : misses) {
        pressAt(p.first, p.second);
        EXPECT_FALSE(panel.locked) << p.first << ", " << p.second;
    }
}

TEST(guiTypePanel, pressStopsAtTheFirstElementThatTakesIt) {
    guiTypePanel panel;
    panel.setup("p");
    panel.setDimensions(300, 300);
    block first(100, 100), second(100, 100);
    panel.addElement(&first);
    panel.addElement(&second);
    panel.update();
    first.setPosition(0, 0);
    second.setPosition(0, 0);
    first.answer = true;
    // Hit areas begin 18 below the box, so y 50 + 18 reaches point 50, 50, which both stacked
    // blocks cover.
    EXPECT_TRUE(panel.checkHit(50, 50 + 18, false));
    EXPECT_EQ(first.presses, 1);
    EXPECT_EQ(second.presses, 0);

    panel.release();
    // release returns the pressed child's state to 0.
    EXPECT_EQ(first.state, 0);
    first.answer = false;
    panel.checkHit(50, 50 + 18, false);
    // first now refuses the press, so it goes on to second.
    EXPECT_EQ(second.presses, 1);

    // y 301 lies below the 300-high hit area, so no element and not the panel takes the press.
    EXPECT_FALSE(panel.checkHit(50, 301 + 18, false));
}

TEST(guiTypePanel, dragsReachSelectedControlsUnlessLocked) {
    guiTypePanel panel;
    panel.setup("p");
    panel.setPosition(5, 20);
    panel.setDimensions(300, 300);
    guiTypeSlider slider;
    slider.setup("s", "s", 0, 0, 100);
    panel.addElement(&slider);
    panel.update();
    const float hx = panel.hitArea.x, hy = panel.hitArea.y;

    // Positions are handed on relative to the hit area.
    ASSERT_TRUE(panel.checkHit(hx + 10 + 45, hy + 5, false));
    // The slider sits 10 into the hit area, and 45 of its 180 pixels is a quarter of 0..100, so
    // 25.
    EXPECT_FLOAT_EQ(slider.value.getValueF(0), 25);
    panel.updateGui(hx + 10 + 90, hy + 5, false, false);
    EXPECT_FLOAT_EQ(slider.value.getValueF(0), 50);
    // Movements pass unchanged.
    panel.updateGui(90, 0, false, true);
    // A movement of 90 is half the bar, 50 of the range, and a fiftieth of that adds 1.
    EXPECT_FLOAT_EQ(slider.value.getValueF(0), 51);

    panel.lock();
    // While locked, a drag to the far end leaves the value at 51.
    panel.updateGui(hx + 10 + 180, hy + 5, false, false);
    EXPECT_FLOAT_EQ(slider.value.getValueF(0), 51);

    panel.unlock();
    panel.release();
    panel.updateGui(hx + 10 + 180, hy + 5, false, false);
    EXPECT_FLOAT_EQ(slider.value.getValueF(0), 51) << "a released tab ignores drags";
}

// The global colours have equal normal and selected backgrounds and outlines, so the panel's
// own are given distinct selected ones before its setup.
TEST(guiTypePanel, setupKeepsBackgroundAndOutlineWhenSelected) {
    guiTypePanel panel;
    panel.setBackgroundSelectColor(200, 0, 0, 255);
    panel.setOutlineSelectColor(0, 200, 0, 255);
    ASSERT_NE(panel.bgColor.getSelectedColorF(), panel.bgColor.color.getColorF());
    ASSERT_NE(panel.outlineColor.getSelectedColorF(), panel.outlineColor.color.getColorF());
    panel.setup("p");
    panel.setSelected();
    EXPECT_EQ(panel.bgColor.getColorF(), panel.bgColor.color.getColorF());
    EXPECT_EQ(panel.outlineColor.getColorF(), panel.outlineColor.color.getColorF());
    // The foreground still switches, so setSelected did change the colour mode.
    EXPECT_NE(panel.fgColor.getColorF(), panel.fgColor.color.getColorF());
}

}  // namespace
