/*
 * Checks pointer input on guiTypeSlider and guiTypeToggle and the events they fire. A left-button
 * press sets the slider to the pointer's place in its 180-pixel bar, and later drags follow the
 * pointer. Relative input moves it by a fiftieth of the movement's share of the range. Every
 * accepted press and drag fires guiEvent, even when the value is unchanged. A toggle flips once
 * per press whatever the button, and its width counts the label while the box stays square.
 */
#include <gtest/gtest.h>

#include <vector>

#include "guiTypeSlider.h"
#include "guiTypeToggle.h"

namespace {

class eventCounter {
public:
    std::vector<float> values;
    // Records the first value of each event, so the order and count of events can be compared.
    void onEvent(guiCallbackData& data) { values.push_back(data.values.at(0).valF); }
};

// A slider 0..100 at (0, 0), 180 wide, with its label shown.
struct guiTypeSliderInput : public ::testing::Test {
    guiTypeSlider slider;
    eventCounter events;
    void SetUp() override {
        slider.setup("clipMax (cm)", "clipMax", 50, 0, 100);
        slider.updateText();
        // Removed again in TearDown, so the slider's event keeps no listener pointing at the
        // fixture's counter.
        ofAddListener(slider.guiEvent, &events, &eventCounter::onEvent);
    }
    void TearDown() override { ofRemoveListener(slider.guiEvent, &events, &eventCounter::onEvent); }
};

TEST_F(guiTypeSliderInput, leftButtonJumpsToThePointer) {
    struct Step {
        bool press;
        float x;
        float expected;
    };
    // Positions outside the bar clamp: 480 gives 100 and -20 gives 0.
    const Step script[] = {
        {true, 45, 25},   // press 45 pixels right of the left edge
        {false, 90, 50},  // drag follows the pointer
        {false, 480, 100},
        {false, -20, 0},
    };
    for (const Step& s : script) {
        if (s.press) {
            EXPECT_TRUE(slider.checkHit(s.x, 5, false));
        } else {
            slider.updateGui(s.x, 5, false, false);
        }
        EXPECT_FLOAT_EQ(slider.value.getValueF(0), s.expected) << s.x;
    }
    EXPECT_EQ(events.values, (std::vector<float>{25, 50, 100, 0}));
}

TEST_F(guiTypeSliderInput, otherButtonsMoveByAFiftiethOfTheMovement) {
    EXPECT_TRUE(slider.checkHit(170, 5, true));
    EXPECT_FLOAT_EQ(slider.value.getValueF(0), 50) << "the press leaves the value";
    // 90 pixels is 50 of the range, and a fiftieth of that is 1. -180 gives -2, taking 51 to 49,
    // and vertical movement is ignored.
    slider.updateGui(90, 0, false, true);
    EXPECT_FLOAT_EQ(slider.value.getValueF(0), 51);
    slider.updateGui(-180, 40, false, true);
    EXPECT_FLOAT_EQ(slider.value.getValueF(0), 49);
    EXPECT_EQ(events.values.size(), 3u) << "the press fires too";
}

TEST_F(guiTypeSliderInput, everyDragFiresEvenAtTheBound) {
    slider.checkHit(180, 5, false);
    slider.updateGui(400, 5, false, false);
    slider.updateGui(500, 5, false, false);
    EXPECT_EQ(events.values, (std::vector<float>{100, 100, 100}));
    // The right edge at 180 still hits, while 181 is past the 180-wide bar.
    EXPECT_FALSE(slider.checkHit(181, 5, false));
}

TEST_F(guiTypeSliderInput, dragsNeedThePressFirst) {
    // A drag before any press, and one after the release, change nothing. Only the press at 90,
    // which sets 50, fires.
    slider.updateGui(0, 5, false, false);
    slider.checkHit(90, 5, false);
    slider.release();
    slider.updateGui(0, 5, false, false);
    EXPECT_FLOAT_EQ(slider.value.getValueF(0), 50);
    EXPECT_EQ(events.values.size(), 1u);
}

TEST(guiTypeSlider, heightFollowsTheLabel) {
    guiTypeSlider shown, hidden;
    shown.setup("a", "a", 0, 0, 1);
    hidden.setup("a", "a", 0, 0, 1);
    hidden.setShowText(false);
    shown.setPosition(3, 40);
    hidden.setPosition(3, 40);
    shown.updateText();
    hidden.updateText();
    // Showing the label makes the bar 16 high instead of 14, and the label lies inside the hit
    // area.
    EXPECT_EQ(shown.boundingBox, ofRectangle(3, 40, 180, 16));
    EXPECT_EQ(shown.hitArea, shown.boundingBox) << "the label is inside the bar";
    EXPECT_EQ(hidden.boundingBox, ofRectangle(3, 40, 180, 14));
    EXPECT_EQ(hidden.hitArea, hidden.boundingBox);
}

TEST(guiTypeSlider, loadedValueAnnounces) {
    guiTypeSlider slider;
    slider.setup("a", "a", 0, 0, 10);
    eventCounter events;
    ofAddListener(slider.guiEvent, &events, &eventCounter::onEvent);
    slider.setValue(4.5f, 0);
    slider.updateValue();
    ofRemoveListener(slider.guiEvent, &events, &eventCounter::onEvent);
    EXPECT_EQ(events.values, (std::vector<float>{4.5f}));
}

TEST(guiTypeToggle, flipsOncePerPressWithAnyButton) {
    guiTypeToggle toggle;
    toggle.setup("send osc", "sendOSC", false);
    toggle.updateText();
    eventCounter events;
    ofAddListener(toggle.guiEvent, &events, &eventCounter::onEvent);

    struct Step {
        bool relative;
        float expected;
    };
    // Each press flips the value once, relative or not, and the drags after it change nothing.
    const Step presses[] = {{false, 1}, {true, 0}, {true, 1}};
    for (const Step& s : presses) {
        EXPECT_TRUE(toggle.checkHit(7, 7, s.relative));
        toggle.updateGui(8, 8, false, s.relative);
        toggle.updateGui(3, 3, false, s.relative);
        EXPECT_FLOAT_EQ(toggle.value.getValueF(0), s.expected);
        toggle.release();
    }
    ofRemoveListener(toggle.guiEvent, &events, &eventCounter::onEvent);
    EXPECT_EQ(events.values, (std::vector<float>{1, 0, 1}));
}

TEST(guiTypeToggle, halfReadsAsOffAndEventsCarryTheTruncatedValue) {
    guiTypeToggle toggle;
    toggle.setup("t", "t", true);
    // 0.5 reads as off, so updateValue announces 0 and the press then turns the toggle on, to 1.
    toggle.setValue(0.5f, 0);
    eventCounter events;
    ofAddListener(toggle.guiEvent, &events, &eventCounter::onEvent);
    toggle.updateValue();
    EXPECT_TRUE(toggle.checkHit(0, 0, false));
    ofRemoveListener(toggle.guiEvent, &events, &eventCounter::onEvent);
    EXPECT_FLOAT_EQ(toggle.value.getValueF(0), 1);
    EXPECT_EQ(events.values, (std::vector<float>{0, 1}));
}

TEST(guiTypeToggle, widthIncludesTheLabelAndTheBoxStaysSquare) {
    guiTypeToggle toggle;
    toggle.setup("send osc", "sendOSC", false);
    toggle.setPosition(10, 30);
    toggle.updateText();
    EXPECT_EQ(toggle.labelWidth, 63);  // 8 * 7.995 truncated
    // Width is the 14-pixel box plus the 63-pixel label, 77. The bounding box and hit area cover
    // only the square box.
    EXPECT_FLOAT_EQ(toggle.getWidth(), 77);
    EXPECT_EQ(toggle.boundingBox, ofRectangle(10, 30, 14, 14));
    EXPECT_EQ(toggle.hitArea, toggle.boundingBox);
    EXPECT_TRUE(toggle.drawStr.empty());
    EXPECT_TRUE(toggle.varsString.empty());
    EXPECT_EQ(toggle.displayText.text, "send osc");
}

}  // namespace
