/*
 * Tests guiBaseObject without a window: how its values become text, where its label band and hit
 * area lie, and how presses and keys pass to its children. They also check the event it sends, the
 * xml name made from its display name, the colours it starts with, and the guards in setValue.
 * Elements are built by hand, and children are probe objects that record what they are offered.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "guiBaseObject.h"

namespace {

// Builds an element with a single value in the given range, leaving the data type at its default,
// which formats as a float.
guiBaseObject floatElement(float value, float min, float max) {
    guiBaseObject e;
    e.value.addValue(value, min, max);
    return e;
}

struct PrecisionCase {
    float min, max, value;
    int decimals;
    const char* text;
};

// The number of decimals follows the size of the first value's range. For example, a range of 1
// gives 2 decimals, 0.5 gives 3, and 10 or 255 gives 1.
TEST(guiBaseObject, floatTextFollowsTheRangeOfTheFirstValue) {
    // The range is single precision while the thresholds are double: 0.01f and 0.0001f lie below their
    // thresholds, 0.1f and 0.001f above theirs.
    const PrecisionCase cases[] = {
        {0, 1, 0.5f, 2, "0.50"},
        {0, 0.5f, 0.5f, 3, "0.500"},
        {0, 10, 0.5f, 1, "0.5"},
        {0, 255, 0.5f, 1, "0.5"},
        {0, 9.99f, 0.5f, 2, "0.50"},
        {0, 0.05f, 0.05f, 4, "0.0500"},
        {0, 0.1f, 0.1f, 3, "0.100"},
        {0, 0.01f, 0.01f, 5, "0.01000"},
        {0, 0.001f, 0.001f, 5, "0.00100"},
        {0, 0.0005f, 0.0005f, 6, "0.000500"},
        {-1, 0, -0.5f, 2, "-0.50"},
        {-0.25f, 0.5f, -0.25f, 3, "-0.250"},
        {10, 0, 5, 1, "5.0"},  // reversed bounds measure the same
        {-30, 30, -7, 1, "-7.0"},
    };
    // Each case checks both the formatted text and the decimal count that the element stores.
    for (const PrecisionCase& c : cases) {
        guiBaseObject e = floatElement(c.value, c.min, c.max);
        EXPECT_EQ(e.getVarsAsString(), c.text) << c.min << ".." << c.max;
        EXPECT_EQ(e.numDecimalPlaces, c.decimals) << c.min << ".." << c.max;
    }
}

TEST(guiBaseObject, valueTextByDataType) {
    struct Case {
        int dataType;
        std::vector<float> values;
        const char* text;
    };
    // Type 1 truncates toward zero, type 2 prints 1 for any non-zero value, and type 0 joins the
    // values with one space. No values give an empty string.
    const Case cases[] = {
        {1, {3.9f}, "3"},
        {1, {-3.9f}, "-3"},
        {1, {-0.5f}, "0"},  // a negative fraction truncates to a plain 0, not "-0"
        {2, {0.2f}, "1"},
        {2, {0}, "0"},
        {0, {0.25f, 0.5f}, "0.25 0.50"},
        {1, {}, ""},
    };
    for (const Case& c : cases) {
        guiBaseObject e;
        e.dataType = c.dataType;
        for (float v : c.values) e.value.addValue(v, 0, 1);
        EXPECT_EQ(e.getVarsAsString(), c.text);
    }
}

// The label is the name, one space, then the values' text, so an element without values ends in a
// single space.
TEST(guiBaseObject, labelIsNameBlankAndValues) {
    guiBaseObject slider;
    slider.name = "arm smoothAmnt";
    slider.value.addValue(11, 3, 20);
    slider.setTypeInt();
    slider.updateText();
    EXPECT_EQ(slider.drawStr, "arm smoothAmnt 11");
    EXPECT_EQ(slider.displayText.text, slider.drawStr);

    guiBaseObject view;
    view.name = "preview";
    view.updateText();
    EXPECT_EQ(view.drawStr, "preview ");
}

TEST(guiBaseObject, labelBandSitsAboveTheHitArea) {
    // One line of label makes an 18 px band: the hit area starts at 20 + 18 = 38, and the bounding
    // box grows to 150 + 18 = 168.
    guiBaseObject e;
    e.setPosition(10, 20);
    e.setDimensions(200, 150);
    e.updateText();
    EXPECT_EQ(e.boundingBox, ofRectangle(10, 20, 200, 168));
    EXPECT_EQ(e.hitArea, ofRectangle(10, 38, 200, 150));

    // Two lines of label make the band 13 taller.
    e.name = "two\nlines";
    // Two lines give a band of 26 + 5 = 31, which is 13 more than one line.
    e.updateText();
    EXPECT_FLOAT_EQ(e.hitArea.y, 20 + 26 + 5);
    EXPECT_FLOAT_EQ(e.boundingBox.height, 150 + 26 + 5);

    guiBaseObject hidden;
    hidden.setShowText(false);
    hidden.setPosition(10, 20);
    hidden.setDimensions(200, 150);
    // With text hidden, updateText moves the hit area back to the element's position, overwriting
    // the y of 99 set here.
    hidden.hitArea.y = 99;
    hidden.updateText();
    EXPECT_EQ(hidden.hitArea, ofRectangle(10, 20, 200, 150));
    EXPECT_EQ(hidden.boundingBox, ofRectangle(10, 20, 200, 150));
}

TEST(guiBaseObject, hitAreaEdgesCountAsInside) {
    struct Case {
        float x, y;
        bool hit;
    };
    // The hit area spans x 10..210 and y 38..188, edges included. (110, 25) lies in the label band
    // above and misses.
    const Case cases[] = {
        {10, 38, true},     {210, 188, true},  {110, 100, true},  {9.99f, 100, false},
        {210.01f, 100, false}, {110, 37.9f, false}, {110, 188.1f, false}, {110, 25, false},
    };
    for (const Case& c : cases) {
        guiBaseObject e;
        e.setPosition(10, 20);
        e.setDimensions(200, 150);
        e.updateText();
        // Besides its answer, checkHit sets state and the foreground colour's mode to 1 on a hit
        // and 0 on a miss.
        EXPECT_EQ(e.checkHit(c.x, c.y, false), c.hit) << c.x << ", " << c.y;
        EXPECT_EQ(e.state, c.hit ? 1 : 0);
        EXPECT_EQ(e.fgColor.colorMode, c.hit ? 1 : 0);
    }
}

// Records the coordinates it is offered and answers as told.
class probe : public guiBaseObject {
public:
    // answer is returned from every checkHit and keyPressed, so a test chooses which child claims
    // an event.
    bool answer = false;
    std::vector<std::pair<float, float>> hits;
    int releases = 0;
    std::vector<int> keys;
    bool checkHit(float x, float y, bool) override {
        hits.push_back({x, y});
        return answer;
    }
    void release() override { releases++; }
    bool keyPressed(int key) override {
        keys.push_back(key);
        return answer;
    }
};

TEST(guiBaseObject, pressReachesEveryChildInTheHitAreaFrame) {
    guiBaseObject parent;
    parent.setPosition(10, 20);
    parent.setDimensions(100, 100);
    probe first, second;
    first.answer = true;
    parent.children = {&first, &second};

    // Without updateText the parent's hit area stays at (10, 20), so the press at (30, 50) reaches
    // each child as (20, 30).
    EXPECT_TRUE(parent.checkHit(30, 50, true));
    ASSERT_EQ(first.hits.size(), 1u);
    ASSERT_EQ(second.hits.size(), 1u) << "an earlier hit does not stop the others";
    EXPECT_EQ(second.hits[0], std::make_pair(20.0f, 30.0f));

    // release clears the parent's state and text colour mode and releases each child once.
    parent.release();
    EXPECT_EQ(parent.state, 0);
    EXPECT_EQ(parent.textColor.colorMode, 0);
    EXPECT_EQ(first.releases + second.releases, 2);

    parent.readOnly = true;
    EXPECT_FALSE(parent.checkHit(30, 50, true));
    EXPECT_EQ(second.hits.size(), 1u) << "a read-only element passes nothing on";
}

// An element without children takes no key. Otherwise children are asked in order until one
// returns true, so the third is never asked.
TEST(guiBaseObject, keysGoToChildrenUntilOneTakesThem) {
    guiBaseObject lonely;
    EXPECT_FALSE(lonely.keyPressed('a'));

    guiBaseObject parent;
    probe first, second, third;
    second.answer = true;
    parent.children = {&first, &second, &third};
    EXPECT_TRUE(parent.keyPressed('k'));
    EXPECT_EQ(first.keys.size(), 1u);
    EXPECT_EQ(second.keys.size(), 1u);
    EXPECT_TRUE(third.keys.empty());
}

class eventRecorder {
public:
    std::vector<guiCallbackData> received;
    std::vector<const void*> senders;
    void onEvent(const void* sender, guiCallbackData& data) {
        senders.push_back(sender);
        received.push_back(data);
    }
};

TEST(guiBaseObject, notifyDeliversNamesAndFirstValue) {
    guiBaseObject e;
    e.name = "clipMin (cm)";
    e.xmlName = "clipMin";
    e.value.addValue(80.5f, 0, 400);
    eventRecorder recorder;
    // The recorder is removed as a listener at the test's end, before it and the elements go out
    // of scope.
    ofAddListener(e.guiEvent, &recorder, &eventRecorder::onEvent);
    e.notify();

    guiBaseObject empty;
    ofAddListener(empty.guiEvent, &recorder, &eventRecorder::onEvent);
    empty.notify();

    ASSERT_EQ(recorder.received.size(), 2u);
    // The event carries the display name, the xml name and one entry for the first value as type 2
    // with valF set. An element with no values still sends one entry, with valF 0.
    const guiCallbackData& data = recorder.received[0];
    EXPECT_EQ(recorder.senders[0], &e);
    EXPECT_EQ(data.name, "clipMin (cm)");
    EXPECT_EQ(data.xmlName, "clipMin");
    ASSERT_EQ(data.values.size(), 1u);
    EXPECT_EQ(data.values[0].type, 2);
    EXPECT_FLOAT_EQ(data.values[0].valF, 80.5f);
    EXPECT_EQ(data.values[0].valI, 0);
    EXPECT_TRUE(data.values[0].valStr.empty());
    EXPECT_EQ(recorder.received[1].values.at(0).valF, 0);

    ofRemoveListener(e.guiEvent, &recorder, &eventRecorder::onEvent);
    ofRemoveListener(empty.guiEvent, &recorder, &eventRecorder::onEvent);
}

TEST(guiBaseObject, xmlNameFromDisplayName) {
    const std::pair<const char*, const char*> cases[] = {
        {"send osc", "SEND_OSC"},
        {"clipMin (cm)", "CLIPMIN_(CM)"},
        {"a  b", "A__B"},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9T\xc3\xa9"},
    };
    // ASCII letters are upper-cased and each space becomes an underscore, so two spaces give two.
    // Other characters and bytes outside ASCII are left as they are.
    for (const auto& c : cases) {
        guiBaseObject e;
        e.name = c.first;
        e.makeXmlNameFromDisplayName();
        EXPECT_EQ(e.xmlName, c.second);
    }
}

// The four global colours, normal and selected, as every element starts with them.
TEST(guiBaseObject, startsWithTheGlobalColours) {
    // Each row gives a global colour and the element's own copy, with the normal and selected
    // values both are expected to hold.
    guiBaseObject e;
    struct Entry {
        const char* name;
        const guiColor& global;
        const guiColor& own;
        int normal[4];
        int selected[4];
    } table[] = {
        {"foreground", gFgColor, e.fgColor, {130, 130, 130, 255}, {100, 140, 220, 255}},
        {"background", gBgColor, e.bgColor, {30, 30, 30, 80}, {30, 30, 30, 80}},
        {"outline", gOutlineColor, e.outlineColor, {70, 70, 70, 255}, {70, 70, 70, 255}},
        {"text", gTextColor, e.textColor, {255, 255, 255, 255}, {255, 255, 255, 255}},
    };
    for (const Entry& c : table) {
        SCOPED_TRACE(c.name);
        simpleColor normal, selected;
        normal.setColor(c.normal[0], c.normal[1], c.normal[2], c.normal[3]);
        selected.setColor(c.selected[0], c.selected[1], c.selected[2], c.selected[3]);
        EXPECT_EQ(c.global.color.getColorF(), normal.getColorF());
        EXPECT_EQ(c.global.getSelectedColorF(), selected.getColorF());
        EXPECT_TRUE(c.global.selectedSet);
        EXPECT_EQ(c.own.color.getColorF(), normal.getColorF());
        EXPECT_EQ(c.own.getSelectedColorF(), selected.getColorF());
    }
    simpleColor grey, blue;
    grey.setColor(130, 130, 130, 255);
    blue.setColor(100, 140, 220, 255);

    // An element's own colour changes stay in that element.
    e.setForegroundColor(1, 2, 3, 4);
    // An element made after e still starts grey, so setForegroundColor changed only e's own
    // colour.
    guiBaseObject later;
    EXPECT_EQ(later.fgColor.color.getColorF(), grey.getColorF());

    // The selected colour stays blue after setForegroundColor, so that call sets only the normal
    // colour, which setNormal brings back.
    e.setSelected();
    EXPECT_EQ(e.fgColor.getColorF(), blue.getColorF());
    e.setNormal();
    EXPECT_NE(e.fgColor.getColorF(), blue.getColorF());
}

TEST(guiBaseObject, setValueIgnoresBadIndexAndNonFiniteValues) {
    // Index -1, index 3 (only index 0 exists) and NaN leave the value at 5. 12 is clamped to the
    // range's maximum of 10, and a negative index reports no change.
    guiBaseObject e = floatElement(5, 0, 10);
    e.setValue(-1, -1);
    e.setValue(7, 3);
    e.setValue(std::numeric_limits<float>::quiet_NaN(), 0);
    EXPECT_FLOAT_EQ(e.value.getValueF(0), 5);
    e.setValue(12, 0);
    EXPECT_FLOAT_EQ(e.value.getValueF(0), 10);
    EXPECT_FALSE(e.hasValueChanged(-1));
}

}  // namespace
