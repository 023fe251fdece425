/*
 * Checks the panel's lookups by xml name. Stored values come back as a float, a truncated int or a
 * bool that is true when nonzero. Names that match nothing, or match an entry without an element,
 * answer zero and log a warning. A second add under a taken name logs an error, yet its element is
 * still shown. Before each test the fixture builds one panel with two sliders and a toggle at
 * notice level, so warnings reach stderr, where captureLog collects them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ofControlPanel.h"
#include "ofLog.h"

// Null except inside the last test, which points it at the fixture's panel and clears it again
// before the panel is destroyed.
ofControlPanel* guiPtr = nullptr;

namespace {

// Returns everything written to stderr while the action ran; the panel's log lines land there, so
// the tests search this text for them.
std::string captureLog(const std::function<void()>& action) {
    ::testing::internal::CaptureStderr();
    action();
    return ::testing::internal::GetCapturedStderr();
}

const char* duplicateLine = "ofControlPanel::add*: duplicate xmlName 'smoothAmnt', not adding";

// A panel of one tab holding the lookups' fixtures, laid out with the bitmap text.
struct controlPanelRegistry : public ::testing::Test {
    ofControlPanel panel;
    guiTypeSlider* smooth = nullptr;
    guiTypeSlider* negative = nullptr;
    guiTypeToggle* sendOSC = nullptr;
    void SetUp() override {
        ofSetLogLevel(OF_LOG_NOTICE);
        panel.setup("kinect", 0, 0, 1300, 900, true, false);
        smooth = panel.addSlider("arm smoothAmnt", "smoothAmnt", 2.7f, 0, 20, false);
        negative = panel.addSlider("backHandCuttof", "backHandCuttof", -2.7f, -30, 30, true);
        sendOSC = panel.addToggle("send osc", "sendOSC", true);
    }
};

TEST_F(controlPanelRegistry, lookupsConvertTheStoredValue) {
    EXPECT_FLOAT_EQ(panel.getValueF("smoothAmnt"), 2.7f);
    // Int lookups truncate toward zero: 2.7 gives 2 and -2.7 gives -2, not -3.
    EXPECT_EQ(panel.getValueI("smoothAmnt"), 2);
    EXPECT_EQ(panel.getValueI("backHandCuttof"), -2);
    EXPECT_TRUE(panel.getValueB("sendOSC"));

    // At 0.3 the bool lookup is true while the int lookup gives 0, so any nonzero value counts as
    // true and only 0 reads false.
    smooth->setValue(0.3f, 0);
    EXPECT_TRUE(panel.getValueB("smoothAmnt"));
    EXPECT_EQ(panel.getValueI("smoothAmnt"), 0);
    smooth->setValue(0, 0);
    EXPECT_FALSE(panel.getValueB("smoothAmnt"));
}

TEST_F(controlPanelRegistry, missingNamesGiveZeroAndAWarning) {
    struct Case {
        std::string name;
        int which;
    };
    // Each case counts as missing: names must match case and spacing exactly, index 1 and -1 fall
    // outside a slider's single value, and the empty name matches nothing.
    const Case cases[] = {{"sendosc", 0}, {"smoothAmnt", 1}, {"smoothAmnt", -1}, {"", 0}, {"smoothAmnt ", 0}};
    for (const Case& c : cases) {
        std::string log = captureLog([&] {
            EXPECT_EQ(panel.getValueF(c.name, c.which), 0);
            EXPECT_EQ(panel.getValueI(c.name, c.which), 0);
            EXPECT_FALSE(panel.getValueB(c.name, c.which));
        });
        // The warning repeats the requested name as given, so the empty name leaves two spaces
        // after "requested".
        std::string line = "ofControlPanel - parameter requested " + c.name + " doesn't exist - returning 0";
        EXPECT_NE(log.find("[warning] " + line), std::string::npos) << log;
    }

    // Under the application's log level the warning is not shown.
    ofSetLogLevel(OF_LOG_ERROR);
    EXPECT_EQ(captureLog([&] { panel.getValueF("nothing"); }), "");
    ofSetLogLevel(OF_LOG_NOTICE);
}

TEST_F(controlPanelRegistry, aDuplicateNameIsRefusedButTheElementIsKept) {
    guiTypeSlider* second = nullptr;
    std::string log = captureLog([&] { second = panel.addSlider("again", "smoothAmnt", 9, 0, 20, false); });
    EXPECT_NE(log.find(std::string("[error] ") + duplicateLine), std::string::npos) << log;
    ASSERT_NE(second, nullptr);
    // Still three entries: the duplicate got no association, though the slider was made and placed
    // in the tab.
    EXPECT_EQ(panel.xmlAssociations.size(), 3u);
    EXPECT_EQ(panel.xmlAssociations[0].element, smooth);
    EXPECT_EQ(panel.panels[0]->children.back(), second) << "still shown";
    EXPECT_FLOAT_EQ(panel.getValueF("smoothAmnt"), 2.7f) << "the first of the name answers";

    // A refused duplicate is refused whatever its element.
    panel.addXmlAssociation(nullptr, "sendOSC", 1);
    EXPECT_EQ(panel.xmlAssociations.size(), 3u);
}

TEST(ofControlPanel, entriesWithoutAnElementAreSkipped) {
    ofControlPanel panel;
    std::string log = captureLog([&] { EXPECT_EQ(panel.getValueF("x"), 0); });
    EXPECT_NE(log.find("parameter requested x doesn't exist"), std::string::npos);

    // An entry whose element is null is passed over, so the name still reads as missing.
    panel.addXmlAssociation(nullptr, "x", 1);
    log = captureLog([&] { EXPECT_EQ(panel.getValueI("x"), 0); });
    EXPECT_NE(log.find("parameter requested x doesn't exist"), std::string::npos);
}

TEST_F(controlPanelRegistry, theTrackingReadsThroughTheGlobalPointer) {
    guiPtr = &panel;
    EXPECT_EQ(guiPtr->getValueI("backHandCuttof"), -2);
    EXPECT_TRUE(guiPtr->getValueB("sendOSC"));
    guiPtr = nullptr;
}

}  // namespace
