/*
 * Tests that ofLog prints a printf-style message to standard error only when its level passes the
 * threshold set by ofSetLogLevel, and that each message ends in exactly one line break.
 */
#include <gtest/gtest.h>

#include <string>

#include "ofLog.h"

namespace {
// Sets the threshold, then returns everything that one ofLog call wrote to stderr; the threshold
// stays set afterwards.
std::string logged(ofLogLevel threshold, ofLogLevel level, const char* format, const char* argument) {
    ofSetLogLevel(threshold);
    testing::internal::CaptureStderr();
    ofLog(level, format, argument);
    return testing::internal::GetCapturedStderr();
}
}  // namespace

TEST(ofLog, LevelDecidesWhatIsShown) {
    struct Case { ofLogLevel threshold, level; bool shown; };
    // The cases show a message when its level is at least the threshold; OF_LOG_SILENT hides
    // everything as a threshold and is never shown as a level.
    const Case cases[] = {
        {OF_LOG_ERROR, OF_LOG_ERROR, true},        {OF_LOG_ERROR, OF_LOG_FATAL_ERROR, true},
        {OF_LOG_ERROR, OF_LOG_WARNING, false},     {OF_LOG_ERROR, OF_LOG_NOTICE, false},
        {OF_LOG_NOTICE, OF_LOG_NOTICE, true},      {OF_LOG_NOTICE, OF_LOG_VERBOSE, false},
        {OF_LOG_VERBOSE, OF_LOG_VERBOSE, true},    {OF_LOG_SILENT, OF_LOG_FATAL_ERROR, false},
        {OF_LOG_VERBOSE, OF_LOG_SILENT, false},
    };
    for (const Case& c : cases) {
        std::string text = logged(c.threshold, c.level, "name %s", "x");
        EXPECT_EQ(text.find("name x") != std::string::npos, c.shown) << c.threshold << " " << c.level;
        if (!c.shown) {
            // A hidden message must produce no output at all, not even a prefix.
            EXPECT_EQ(text, "");
        }
    }
    // The log level is global, so it is put back for the tests that follow.
    ofSetLogLevel(OF_LOG_ERROR);
    EXPECT_EQ(ofGetLogLevel(), OF_LOG_ERROR);
}

TEST(ofLog, PrintfFormatsEndInOneLineBreak) {
    std::string text = logged(OF_LOG_ERROR, OF_LOG_ERROR, "ofControlPanel::add*: duplicate xmlName '%s', not adding\n",
                              "smoothAmnt");
    EXPECT_NE(text.find("ofControlPanel::add*: duplicate xmlName 'smoothAmnt', not adding\n"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    // The only '\n' is the last character, so a format that already ends in a line break gets no
    // second one.
    EXPECT_EQ(text.find('\n'), text.size() - 1);

    text = logged(OF_LOG_ERROR, OF_LOG_ERROR, "Could not load %s.", "controlPanelSettings.xml");
    EXPECT_NE(text.find("Could not load controlPanelSettings.xml.\n"), std::string::npos);

    // Longer than any fixed first buffer.
    std::string longName(5000, 'n');
    // The 5000-byte argument makes the formatted text longer than any fixed-size first attempt.
    text = logged(OF_LOG_ERROR, OF_LOG_ERROR, "<%s>", longName.c_str());
    EXPECT_NE(text.find("<" + longName + ">\n"), std::string::npos);

    // Even an empty message ends in a line break.
    text = logged(OF_LOG_ERROR, OF_LOG_ERROR, "%s", "");
    EXPECT_EQ(text.back(), '\n');
}
