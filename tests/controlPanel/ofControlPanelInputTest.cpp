/*
 * Drives an ofControlPanel through the global mouse and key events, as a window would. Covers
 * routing to the first tab's controls, tab selection, minimising and title-bar dragging. Also
 * covers the save and restore buttons, a gate that hears input only near the last drawn frame, and
 * hiding. The static topSpacing, the frame number and globalPanelList are shared across tests, so
 * the fixture pins or restores them. The last test shows destruction removes a panel from the
 * event path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ofControlPanel.h"
#include "ofUtils.h"
#include "temporaryDataFolder.h"

namespace fs = std::filesystem;

namespace {

// The window delivers whole pixels.
void mouse(ofEvent<ofMouseEventArgs>& event, float x, float y, int button) {
    ofMouseEventArgs args;
    // Coordinates are truncated to int before the event is sent.
    args.x = int(x);
    args.y = int(y);
    args.button = button;
    ofNotifyEvent(event, args);
}

void press(float x, float y, int button = 0) { mouse(ofEvents().mousePressed, x, y, button); }
void drag(float x, float y, int button = 0) { mouse(ofEvents().mouseDragged, x, y, button); }

void release() {
    // A release carries no position or button.
    ofMouseEventArgs args;
    ofNotifyEvent(ofEvents().mouseReleased, args);
}

void key(int code, bool down = true) {
    ofKeyEventArgs args;
    args.key = code;
    ofNotifyEvent(down ? ofEvents().keyPressed : ofEvents().keyReleased, args);
}

// Records the keys a tab hands it.
class keyProbe : public guiBaseObject {
public:
    // What keyPressed returns, that is whether the probe takes the key.
    bool answer = false;
    std::vector<int>* pressed;
    std::vector<int>* released;
    keyProbe(std::vector<int>* p, std::vector<int>* r) : pressed(p), released(r) {}
    bool keyPressed(int k) override {
        pressed->push_back(k);
        return answer;
    }
    void keyReleased(int k) override { released->push_back(k); }
};

// A panel at (10, 10), 300 by 400, with two tabs; the first holds a slider 0..100 and a toggle.
// It was last drawn in frame 100, the current one.
struct controlPanelInput : public ::testing::Test {
    temporaryDataFolder folder;
    const fs::path& dataDir = folder.path;
    ofControlPanel panel;
    guiTypeSlider* slider = nullptr;
    guiTypeToggle* toggle = nullptr;
    keyProbe* probe = nullptr;
    std::vector<int> keysPressed, keysReleased;

    void SetUp() override {
        ASSERT_FALSE(dataDir.empty());
        // topSpacing is static and shared by every panel, so it is set before setup and reset in
        // TearDown.
        ofControlPanel::topSpacing = 15;
        panel.setup("kinect", 10, 10, 300, 400, true, false);
        panel.addPanel("second", 1, false);
        slider = panel.addSlider("clipMax", "clipMax", 50, 0, 100, true);
        toggle = panel.addToggle("send osc", "sendOSC", false);
        probe = new keyProbe(&keysPressed, &keysReleased);
        panel.addGuiBaseObject(probe, 0);
        panel.update();
        panel.update();
        // Input is heard only within one frame of lastFrameDrawn, so both are pinned to 100.
        ofSetFrameNum(100);
        panel.lastFrameDrawn = 100;
    }
    void TearDown() override {
        // Ends any press left held through the global events before the next test.
        release();
        ofControlPanel::topSpacing = 15;
    }

    // Window coordinates of a point given relative to an element's hit area in the first tab.
    float windowX(guiBaseObject* e, float dx) { return panel.hitArea.x + panel.panels[0]->hitArea.x + e->hitArea.x + dx; }
    float windowY(guiBaseObject* e, float dy) { return panel.hitArea.y + panel.panels[0]->hitArea.y + e->hitArea.y + dy; }
    static float right(const ofRectangle& r) { return r.x + r.width; }
    static float bottom(const ofRectangle& r) { return r.y + r.height; }
};

TEST_F(controlPanelInput, leftButtonSetsTheSliderToThePointer) {
    // 45 of the 180-pixel slider is a quarter of 0..100, so 25.
    press(windowX(slider, 45), windowY(slider, 5));
    EXPECT_FLOAT_EQ(slider->value.getValueF(0), 25);
    EXPECT_EQ(slider->state, 1);
    drag(windowX(slider, 135), windowY(slider, 30));
    EXPECT_FLOAT_EQ(slider->value.getValueF(0), 75) << "drags follow wherever the pointer is";
    drag(windowX(slider, 400), 0);
    EXPECT_FLOAT_EQ(slider->value.getValueF(0), 100);
    release();
    EXPECT_EQ(slider->state, 0);
    drag(windowX(slider, 0), windowY(slider, 5));
    EXPECT_FLOAT_EQ(slider->value.getValueF(0), 100) << "released controls ignore drags";
}

TEST_F(controlPanelInput, otherButtonsMoveTheSliderByTheMovement) {
    float x = windowX(slider, 100), y = windowY(slider, 5);
    press(x, y, 2);
    EXPECT_FLOAT_EQ(slider->value.getValueF(0), 50);
    // With a non-left button, 90 pixels adds 1 and 45 adds 0.5. The 100-pixel vertical move is
    // ignored.
    drag(x + 90, y, 2);
    EXPECT_FLOAT_EQ(slider->value.getValueF(0), 51);
    drag(x + 90 + 45, y + 100, 2);
    EXPECT_FLOAT_EQ(slider->value.getValueF(0), 51.5f);
}

TEST_F(controlPanelInput, toggleFlipsOncePerPress) {
    float x = windowX(toggle, 7), y = windowY(toggle, 7);
    press(x, y);
    drag(x + 1, y);
    // Drags, even with another button, do not flip the toggle again.
    drag(x, y + 1, 1);
    EXPECT_TRUE(panel.getValueB("sendOSC"));
    release();
    press(x, y, 1);
    EXPECT_FALSE(panel.getValueB("sendOSC"));
}

TEST_F(controlPanelInput, tabsAreSelectedByTheirRectanglesEdgesIncluded) {
    const ofRectangle second = panel.tabRects[1];
    const ofRectangle first = panel.tabRects[0];
    // The bottom-right corner of the second tab still selects it: edges are inclusive.
    press(right(second), bottom(second));
    EXPECT_EQ(panel.getSelectedPanel(), 1);
    press(second.x + 3, second.y + 3);
    EXPECT_EQ(panel.getSelectedPanel(), 1);
    press(first.x, first.y);
    EXPECT_EQ(panel.getSelectedPanel(), 0);
    // One pixel right of the second tab hits no tab, so the selection stays.
    press(right(second) + 1, second.y + 3);
    EXPECT_EQ(panel.getSelectedPanel(), 0);
}

TEST_F(controlPanelInput, minimisedPanelOffersOnlyItsTitleStrip) {
    const ofRectangle minimize = panel.minimizeRect;
    press(right(minimize), bottom(minimize));
    release();
    EXPECT_TRUE(panel.bMinimized);

    press(panel.tabRects[1].x + 3, panel.tabRects[1].y + 3);
    EXPECT_EQ(panel.getSelectedPanel(), 0);
    press(windowX(slider, 10), windowY(slider, 5));
    drag(windowX(slider, 170), windowY(slider, 5));
    EXPECT_FLOAT_EQ(slider->value.getValueF(0), 50);
    release();

    // While minimised, keyPressed returns false without offering the key to the tabs, though key
    // releases still reach them.
    EXPECT_FALSE(panel.keyPressed('a'));
    key('a');
    EXPECT_TRUE(keysPressed.empty()) << "the tabs are not consulted";
    key('a', false);
    EXPECT_EQ(keysReleased, (std::vector<int>{'a'})) << "key releases pass whatever the state";

    // The panel's area shrinks to the title bar.
    EXPECT_TRUE(panel.mousePressed(20, bottom(panel.titleBarRect), 0));
    EXPECT_FALSE(panel.mousePressed(20, bottom(panel.titleBarRect) + 1, 0));
    release();

    press(minimize.x, minimize.y);
    release();
    EXPECT_FALSE(panel.bMinimized);
    // Restored, the slider takes presses again: 135 of 180 gives 75.
    press(windowX(slider, 135), windowY(slider, 5));
    EXPECT_FLOAT_EQ(slider->value.getValueF(0), 75);
}

TEST_F(controlPanelInput, pressResultTellsWhetherThePointIsOnThePanel) {
    const ofRectangle box = panel.boundingBox;
    // Both corners of the bounding box count as on the panel, and drags are judged the same way.
    EXPECT_TRUE(panel.mousePressed(box.x, box.y, 0));
    EXPECT_TRUE(panel.mousePressed(right(box), bottom(box), 0));
    release();
    EXPECT_FALSE(panel.mousePressed(right(box) + 1, box.y + 50, 0));
    EXPECT_FALSE(panel.mouseDragged(box.x - 1, box.y, 0));
    EXPECT_TRUE(panel.mouseDragged(box.x + 1, box.y + 100, 0));
}

TEST_F(controlPanelInput, keysGoToTheTabsInOrderUntilOneTakesThem) {
    // The probe refuses, so false. Once it answers true, keys reach it both through the event and
    // by direct call.
    EXPECT_FALSE(panel.keyPressed('k'));
    probe->answer = true;
    key('k');
    EXPECT_TRUE(panel.keyPressed('j'));
    EXPECT_EQ(keysPressed, (std::vector<int>{'k', 'k', 'j'}));
}

TEST_F(controlPanelInput, titleBarDragMovesThePanelClampedAtZero) {
    // 250, 25 lies in the title bar outside the save and restore buttons, so the press starts a
    // panel drag.
    const float grabX = 250, grabY = 25;
    ASSERT_FALSE(panel.saveRect.x <= grabX && grabX <= right(panel.restoreRect));
    press(grabX, grabY);
    EXPECT_TRUE(panel.bDragging);
    // Moving 50 right and 75 down from the grab takes the panel from 10, 10 to 60, 85.
    drag(300, 100);
    EXPECT_EQ(panel.boundingBox.x, 60);
    EXPECT_EQ(panel.boundingBox.y, 85);
    EXPECT_EQ(panel.hitArea.x, 60);
    EXPECT_TRUE(panel.mouseDragged(5000, 5000, 0)) << "a drag in progress always answers true";
    // This drag would put the panel left of and above the window, so both coordinates clamp to 0.
    drag(100, 5);
    EXPECT_EQ(panel.boundingBox.x, 0);
    EXPECT_EQ(panel.boundingBox.y, 0);
    EXPECT_FLOAT_EQ(slider->value.getValueF(0), 50) << "the drag reaches no control";

    release();
    EXPECT_FALSE(panel.bDragging);
    drag(400, 400);
    EXPECT_EQ(panel.boundingBox.x, 0);

    // The title bar, minimise button and tabs follow the moved panel only after update.
    panel.update();
    EXPECT_EQ(panel.titleBarRect.x, 0);
    EXPECT_EQ(panel.minimizeRect, ofRectangle(276, 4, 20, 10));
    EXPECT_EQ(panel.tabRects[0].x, 5);
}

TEST_F(controlPanelInput, saveAndRestoreButtons) {
    ::testing::internal::CaptureStdout();
    slider->setValue(70, 0);
    // The save button's far corner still counts. The press writes controlPanelSettings.xml in the
    // data folder at once.
    press(right(panel.saveRect), bottom(panel.saveRect));
    EXPECT_TRUE(panel.bSavePressed);
    EXPECT_FALSE(panel.bDragging) << "the buttons lie in the title bar but take the press";
    ASSERT_TRUE(fs::exists(dataDir / "controlPanelSettings.xml"));
    release();
    EXPECT_FALSE(panel.bSavePressed);

    slider->setValue(20, 0);
    // Restore reloads the saved 70 over the 20 just set.
    press(panel.restoreRect.x + 1, panel.restoreRect.y);
    EXPECT_TRUE(panel.bRestorePressed);
    EXPECT_FLOAT_EQ(slider->value.getValueF(0), 70);
    release();
    EXPECT_FALSE(panel.bRestorePressed);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "saving settings!\nrestoring settings!\n");

    // With the buttons off, their place is plain title bar.
    panel.bSettingsButtonsOn = false;
    fs::remove(dataDir / "controlPanelSettings.xml");
    press(panel.saveRect.x + 2, panel.saveRect.y + 2);
    EXPECT_FALSE(panel.bSavePressed);
    EXPECT_TRUE(panel.bDragging);
    EXPECT_FALSE(fs::exists(dataDir / "controlPanelSettings.xml"));
}

TEST_F(controlPanelInput, inputNeedsTheDrawingOfThisOrTheLastFrame) {
    struct Case {
        int frame;
        bool heard;
    };
    // Only frames 99, 100 and 101 lie within one of the last drawing at 100. Other frames drop the
    // press, drag and keys alike.
    const Case cases[] = {{100, true}, {101, true}, {99, true}, {102, false}, {98, false}, {1000, false}};
    for (const Case& c : cases) {
        ofSetFrameNum(c.frame);
        slider->setValue(50, 0);
        keysPressed.clear();
        keysReleased.clear();
        press(windowX(slider, 0), windowY(slider, 5));
        drag(windowX(slider, 180), windowY(slider, 5));
        key('x');
        key('x', false);
        release();
        EXPECT_FLOAT_EQ(slider->value.getValueF(0), c.heard ? 100 : 50) << c.frame;
        EXPECT_EQ(keysPressed.size(), c.heard ? 1u : 0u) << c.frame;
        EXPECT_EQ(keysReleased.size(), c.heard ? 1u : 0u) << c.frame;
    }
}

TEST_F(controlPanelInput, releaseIsHeardWithoutARecentDrawing) {
    // Three presses leave a title-bar drag, a pressed save button and a held slider, all of which
    // one release must end.
    press(250, 25);
    ::testing::internal::CaptureStdout();
    press(panel.saveRect.x + 1, panel.saveRect.y + 1);
    ::testing::internal::GetCapturedStdout();
    press(windowX(slider, 10), windowY(slider, 5));
    ASSERT_TRUE(panel.bDragging && panel.bSavePressed);
    ASSERT_EQ(slider->state, 1);

    // Frame 150 is far from the last drawing, yet the release is still handled.
    ofSetFrameNum(150);
    release();
    EXPECT_FALSE(panel.bDragging);
    EXPECT_FALSE(panel.bSavePressed);
    EXPECT_EQ(slider->state, 0);
}

TEST_F(controlPanelInput, aHiddenPanelIgnoresEverythingEvenTheRelease) {
    // 18 of 180 is a tenth of 0..100, so the slider holds 10 and stays pressed.
    press(windowX(slider, 18), windowY(slider, 5));
    panel.bHidden = true;
    press(windowX(slider, 90), windowY(slider, 5));
    drag(windowX(slider, 90), windowY(slider, 5));
    EXPECT_FALSE(panel.mousePressed(windowX(slider, 90), windowY(slider, 5), 0));
    EXPECT_FALSE(panel.keyPressed('a'));
    // Hidden, even the release is ignored, so the slider stays pressed at 10.
    release();
    EXPECT_EQ(slider->state, 1);
    EXPECT_FLOAT_EQ(slider->value.getValueF(0), 10);
    panel.bHidden = false;
}

TEST(ofControlPanel, aDestroyedPanelHearsNoMoreEvents) {
    size_t panelsBefore = ofControlPanel::globalPanelList.size();
    auto* gone = new ofControlPanel();
    gone->setup("gone", 0, 0, 300, 300, true, false);
    gone->addSlider("s", "s", 0, 0, 1, false);
    gone->update();
    // Marked as drawn in the current frame, so it would hear the events below if it were still
    // registered.
    gone->lastFrameDrawn = ofGetFrameNum();
    delete gone;
    // Destruction removes the panel from globalPanelList.
    EXPECT_EQ(ofControlPanel::globalPanelList.size(), panelsBefore);
    // Under the address sanitizer a listener left behind would read freed memory here.
    press(50, 50);
    drag(60, 60);
    key('a');
    key('a', false);
    release();
}

}  // namespace
