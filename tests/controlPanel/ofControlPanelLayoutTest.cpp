/*
 * Checks how ofControlPanel lays out its title bar, save and restore buttons, tabs and stacked
 * elements, and how tab and column selection and font loading behave. A fixture owns one panel and
 * resets the static topSpacing before and after each test, because update() writes that shared
 * value and every later tab reads it when it is created. Expectations for the built-in bitmap text
 * count 7.995 per character, so widths follow from string lengths. The last test checks the static
 * list of live panels that construction and destruction keep.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "ofControlPanel.h"

namespace {

// Font used by the font test; that test asserts the load succeeds, so this file must exist on the
// machine.
const char* dejaVuMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// topSpacing is shared by every panel; each test starts from its program-start value.
struct controlPanelLayout : public ::testing::Test {
    ofControlPanel panel;
    void SetUp() override { ofControlPanel::topSpacing = 15; }
    void TearDown() override { ofControlPanel::topSpacing = 15; }
};

TEST_F(controlPanelLayout, titleBarButtonsAndTabsWithTheBitmapText) {
    // Three tabs in all: the one setup makes, named after the title, plus two added; only the
    // third is locked.
    panel.setup("kinect", 10, 10, 300, 400, true, false);
    panel.addPanel("hands", 1, false);
    panel.addPanel("debug", 1, true);
    panel.update();

    EXPECT_EQ(panel.displayText.text, "kinect") << "the title shows the selected tab";
    EXPECT_EQ(panel.titleBarRect, ofRectangle(10, 10, 300, 20));
    EXPECT_EQ(panel.minimizeRect, ofRectangle(286, 14, 20, 10));
    // Save sits after the title: 10 for the box's x, six characters of "kinect" at 7.995 each,
    // then a gap of 20, giving 77.97.
    EXPECT_FLOAT_EQ(panel.saveRect.x, 10 + 6 * 7.995f + 20);
    EXPECT_FLOAT_EQ(panel.saveRect.y, 14);
    EXPECT_FLOAT_EQ(panel.saveRect.width, 40);
    EXPECT_FLOAT_EQ(panel.saveRect.height, 13);
    EXPECT_FLOAT_EQ(panel.restoreRect.x, panel.saveRect.x + 55);
    EXPECT_FLOAT_EQ(panel.restoreRect.width, 63.965f);
    EXPECT_FLOAT_EQ(panel.restoreRect.height, 13);
    // update() copies the title bar height into the shared topSpacing.
    EXPECT_FLOAT_EQ(ofControlPanel::topSpacing, 20);

    // The hit area lags one update behind topSpacing.
    EXPECT_FLOAT_EQ(panel.hitArea.y, 25);
    // Tabs were placed with the topSpacing of 15 from before this update: 10 + 15 gives the hit
    // area's 25, and the tab row sits 5 below it.
    EXPECT_EQ(panel.tabRects[0], ofRectangle(15, 30, 35, 10));
    panel.update();
    // After the second update the hit area uses 10 + 20, and tabs step 35 to the right, so the
    // third starts at 15 + 2 × 35 = 85.
    EXPECT_FLOAT_EQ(panel.hitArea.y, 30);
    EXPECT_EQ(panel.tabRects[2], ofRectangle(85, 35, 35, 10));
    // The box grows by the 13-high button row plus 5.
    EXPECT_EQ(panel.boundingBox, ofRectangle(10, 10, 300, 400 + 13 + 5));
}

TEST_F(controlPanelLayout, aTallerLineMakesATallerTitleBar) {
    panel.setup("p", 0, 0, 300, 400, true, false);
    // A bitmap line height of 20 gives a 24-high title bar, which topSpacing follows, and buttons
    // as high as the line.
    panel.displayText.bitmapSize = 20;
    panel.update();
    EXPECT_FLOAT_EQ(panel.titleBarRect.height, 24);
    EXPECT_FLOAT_EQ(ofControlPanel::topSpacing, 24);
    EXPECT_FLOAT_EQ(panel.saveRect.height, 20);
}

TEST_F(controlPanelLayout, withoutSaveRestoreTheButtonsAreEmpty) {
    // With save and restore off, the buttons collapse to empty rectangles at the box's corner.
    panel.setup("p", 40, 50, 300, 400, false, false);
    panel.update();
    EXPECT_EQ(panel.saveRect, ofRectangle(40, 50, 0, 0));
    EXPECT_EQ(panel.restoreRect, ofRectangle(40, 50, 0, 0));
}

TEST_F(controlPanelLayout, theBoxFitsTheTitleText) {
    panel.setup("a long panel name", 0, 0, 50, 100, false, false);
    panel.update();
    // The box widens past the requested 50 to fit 17 characters plus one blank, while the hit area
    // keeps the requested width.
    EXPECT_FLOAT_EQ(panel.boundingBox.width, 18 * 7.995f) << "name and one blank";
    EXPECT_FLOAT_EQ(panel.hitArea.width, 50);
}

TEST_F(controlPanelLayout, newTabsTakeTheCurrentSpacing) {
    // The last flag set to true locks the tab that setup makes; that tab gets five columns.
    panel.setup("p", 0, 0, 300, 400, true, true);
    guiTypePanel* first = panel.panels.at(0);
    // The tab is inset 5 on each side of the 300-wide box and starts at topSpacing, still 15 here.
    EXPECT_EQ(first->boundingBox.x, 5);
    EXPECT_EQ(first->boundingBox.y, 15);
    EXPECT_EQ(first->hitArea.width, 290);
    EXPECT_EQ(first->hitArea.height, 400 - 45);
    EXPECT_TRUE(first->locked);
    EXPECT_EQ(first->columns.size(), 5u);

    panel.update();
    guiTypePanel* later = panel.addPanel("later", 3, false);
    // Created after an update, this tab starts at the new topSpacing of 20.
    EXPECT_EQ(later->boundingBox.y, 20);
    EXPECT_FALSE(later->locked);
    EXPECT_EQ(later->columns.size(), 3u);
    // Adding a tab changes neither the shown tab nor the tab that add calls fill; each tab costs
    // one owned element and one tab rectangle.
    EXPECT_EQ(panel.selectedPanel, 0);
    EXPECT_EQ(panel.addPanelIndex, 0);
    EXPECT_EQ(panel.tabRects.size(), 2u);
    EXPECT_EQ(panel.ownedElements.size(), 2u);
}

TEST_F(controlPanelLayout, selectionOperationsIgnoreBadIndices) {
    panel.setup("p", 0, 0, 300, 400, true, false);
    panel.addPanel("second", 3, false);
    // Each pair is an index and the selection expected after it: -1 and 2 are out of range for two
    // tabs, so the selection stays at 1.
    const std::pair<int, int> selections[] = {{1, 1}, {-1, 1}, {2, 1}, {0, 0}};
    for (const auto& s : selections) {
        panel.setSelectedPanel(s.first);
        EXPECT_EQ(panel.getSelectedPanel(), s.second) << s.first;
    }

    panel.setWhichPanel(1);
    panel.setWhichColumn(2);
    EXPECT_EQ(panel.panels[1]->currentColumn, 2);
    // Out-of-range index 5 is ignored, leaving tab 1 as the fill target.
    panel.setWhichPanel(5);
    EXPECT_EQ(panel.addPanelIndex, 1);
    panel.setWhichPanel(1);
    EXPECT_EQ(panel.panels[1]->currentColumn, 0) << "filling restarts at column 0";

    guiTypeToggle* toggle = panel.addToggle("t", "t", false);
    // Add calls go to the tab chosen by setWhichPanel, not to the one shown.
    EXPECT_EQ(panel.panels[1]->children.back(), toggle);

    // An out-of-range selection written directly is caught by update().
    panel.selectedPanel = 7;
    panel.update();
    EXPECT_EQ(panel.displayText.text, "no panel");
}

TEST_F(controlPanelLayout, addOperationsNeedATab) {
    ofControlPanel::topSpacing = 15;
    // Never set up, so the panel has no tab.
    panel.update();
    EXPECT_EQ(panel.titleBarRect, ofRectangle()) << "no tab: only the box is sized";
    EXPECT_FLOAT_EQ(ofControlPanel::topSpacing, 15);

    int fps = 0;
    // Without a tab, each add call returns null and registers nothing.
    EXPECT_EQ(panel.addSlider("s", "s", 0, 0, 1, false), nullptr);
    EXPECT_EQ(panel.addToggle("t", "t", false), nullptr);
    EXPECT_EQ(panel.addDrawableRect("d", nullptr, 10, 10), nullptr);
    EXPECT_EQ(panel.addChartPlotter("c", guiStatVarPointer("fps", &fps, 1, true, 2), 10, 10, 5, 0, 1), nullptr);
    EXPECT_TRUE(panel.ownedElements.empty());
    EXPECT_TRUE(panel.xmlAssociations.empty());
    // Column and tab choices are ignored too, leaving the fill target at 0.
    panel.setWhichColumn(3);
    panel.setWhichPanel(0);
    EXPECT_EQ(panel.addPanelIndex, 0);
}

TEST_F(controlPanelLayout, addOperationsBuildAndPlaceTheirElements) {
    float fps = 30;
    panel.setup("kinect", 0, 0, 1300, 900, true, false);
    guiTypeChartPlotter* chart =
        panel.addChartPlotter("some chart", guiStatVarPointer("app fps", &fps, 2, true, 2), 200, 50, 200, 5, 80);
    guiTypeToggle* toggle = panel.addToggle("send osc", "sendOSC", false);
    guiTypeSlider* intSlider = panel.addSlider("clipMin (cm)", "clipMin", 80, 0, 400, true);
    guiTypeSlider* floatSlider = panel.addSlider("maxPercentInPoly", "maxPercentInPoly", 0.6f, 0, 1, false);
    guiTypeDrawable* view = panel.addDrawableRect("preview", nullptr, 200, 150);

    // The chart keeps the width, history length, minimum and maximum passed to it, in argument
    // order.
    EXPECT_EQ(chart->hitArea.width, 200);
    EXPECT_EQ(chart->min, 5);
    EXPECT_EQ(chart->max, 80);
    EXPECT_EQ(chart->historyLength, 200);
    EXPECT_EQ(chart->var.displayName, "app fps");
    EXPECT_FLOAT_EQ(chart->var.precision, 2);
    // An integer slider reports data type 1, a float slider 0.
    EXPECT_EQ(intSlider->dataType, 1);
    EXPECT_EQ(floatSlider->dataType, 0);
    EXPECT_EQ(view->hitArea.height, 150);

    // Only the value elements are registered, in creation order.
    ASSERT_EQ(panel.xmlAssociations.size(), 3u);
    EXPECT_EQ(panel.xmlAssociations[0].xmlName, "sendOSC");
    EXPECT_EQ(panel.xmlAssociations[1].element, intSlider);
    // Each slider or toggle stores one value.
    EXPECT_EQ(panel.xmlAssociations[2].numValues, 1);
    // Five elements plus the tab make six owned elements.
    EXPECT_EQ(panel.ownedElements.size(), 6u);

    // Stacked down column 0: chart 68 high, toggle 14, slider 16, each followed by 8.
    EXPECT_FLOAT_EQ(chart->getPosY(), 0);
    EXPECT_FLOAT_EQ(toggle->getPosY(), 76);
    EXPECT_FLOAT_EQ(intSlider->getPosY(), 98);
    EXPECT_FLOAT_EQ(floatSlider->getPosY(), 122);
    EXPECT_FLOAT_EQ(view->getPosY(), 146);
    EXPECT_FLOAT_EQ(panel.panels[0]->columns[0].width, 200) << "the widest element";

    panel.update();
    // update() builds each slider's label: integers without decimals, floats with two.
    EXPECT_EQ(intSlider->drawStr, "clipMin (cm) 80");
    EXPECT_EQ(floatSlider->drawStr, "maxPercentInPoly 0.60");
    // Each update pushes one sample into the chart history.
    EXPECT_EQ(chart->history.size(), 1u);
}

TEST_F(controlPanelLayout, elementsCanBeToldToKeepTheirColumnWidth) {
    panel.setup("p", 0, 0, 1300, 900, true, false);
    // Set before the add call, the flag is copied onto the new element, and the column stays 50
    // wide.
    panel.bElementsKeepColumnWidth = true;
    guiTypeSlider* slider = panel.addSlider("s", "s", 0, 0, 1, false);
    EXPECT_TRUE(slider->bKeepColumnWidth);
    EXPECT_FLOAT_EQ(panel.panels[0]->columns[0].width, 50);
}

TEST_F(controlPanelLayout, fontReachesEveryElement) {
    std::ostringstream out;
    // Load messages go to std::cout, which is redirected to a string and restored before any
    // assertion so that a failed check still prints.
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    ofControlPanel missing;
    missing.loadFont("no such font.ttf", 7);
    panel.loadFont(dejaVuMono, 7);
    std::cout.rdbuf(old);
    // The failed load prints its line before the good one, in call order.
    EXPECT_EQ(out.str(), "ahhhhhh why does my font no work!\nfont loaded okay!\n");
    EXPECT_FALSE(missing.bFontLoaded);
    EXPECT_FALSE(missing.displayText.bRealFont);

    ASSERT_TRUE(panel.bFontLoaded);
    // The font was loaded before setup, yet the title text, the new tab and the new slider all use
    // it.
    panel.setup("kinect", 0, 0, 1300, 900, true, false);
    guiTypeSlider* slider = panel.addSlider("s", "s", 0, 0, 1, false);
    EXPECT_TRUE(panel.displayText.bRealFont);
    EXPECT_TRUE(panel.panels[0]->displayText.bRealFont);
    EXPECT_TRUE(slider->displayText.bRealFont);
    panel.update();
    // The title bar never drops below 20; the save button measures "save" in the font.
    EXPECT_FLOAT_EQ(panel.titleBarRect.height, 20);
    EXPECT_FLOAT_EQ(panel.saveRect.width, 40);
    // With the font the save button is 12 high, one less than with the bitmap text.
    EXPECT_FLOAT_EQ(panel.saveRect.height, 12);
    // A slider is its label's height in the font plus 3.
    EXPECT_FLOAT_EQ(slider->getHeight(), panel.panelFont.stringHeight(slider->drawStr) + 3);

    // A font loaded after the elements exist is handed to them too.
    ofControlPanel late;
    late.setup("late", 0, 0, 300, 300, true, false);
    guiTypeToggle* toggle = late.addToggle("t", "t", false);
    old = std::cout.rdbuf(out.rdbuf());
    late.loadFont(dejaVuMono, 7);
    std::cout.rdbuf(old);
    EXPECT_TRUE(toggle->displayText.bRealFont);
    EXPECT_TRUE(late.panels[0]->displayText.bRealFont);
}

// Each constructed panel appends itself to the static list, and each destroyed one removes itself
// wherever it sits; deleting b first leaves a last.
TEST(ofControlPanel, keepsTheListOfLivePanels) {
    size_t before = ofControlPanel::globalPanelList.size();
    {
        ofControlPanel a;
        auto* b = new ofControlPanel();
        EXPECT_EQ(ofControlPanel::globalPanelList.size(), before + 2);
        EXPECT_EQ(ofControlPanel::globalPanelList.back(), b);
        delete b;
        EXPECT_EQ(ofControlPanel::globalPanelList.back(), &a);
    }
    // Leaving the scope destroys a, returning the list to its starting size.
    EXPECT_EQ(ofControlPanel::globalPanelList.size(), before);
}

}  // namespace
