/*
 * Checks how ofControlPanel saves its value elements to an XML settings file and loads them back,
 * using a fixture panel with one toggle and three sliders whose files land in a temporary data
 * folder. Loading reads each registered element's val_0 text, clamps it into the slider's range
 * and fires the element's event; saving rewrites the last loaded document, keeping unknown
 * elements and appending new ones. Other tests cover missing, unparsable and non-regular files,
 * the .bad copy kept after a parse failure, the remembered file and folder that a reload uses, and
 * dated copies. Log output is checked by capturing stderr.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "ofControlPanel.h"
#include "ofLog.h"
#include "ofUtils.h"
#include "temporaryDataFolder.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as text; a missing file gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    // Creates missing parent folders first so tests can write into subfolders such as presets.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Runs the action with stderr captured, where the log messages checked here appear, and returns
// what was written.
std::string captureLog(const std::function<void()>& action) {
    ::testing::internal::CaptureStderr();
    action();
    return ::testing::internal::GetCapturedStderr();
}

class eventCounter {
public:
    std::vector<std::string> names;
    // Records the xmlName of each event in arrival order.
    void onEvent(guiCallbackData& data) { names.push_back(data.xmlName); }
};

// A panel with one toggle and three sliders in a temporary data folder.
struct controlPanelSettings : public ::testing::Test {
    temporaryDataFolder folder;
    // Declared after folder so the folder exists when the reference binds; files the panel saves
    // by relative name are expected under this path.
    const fs::path& dataDir = folder.path;
    ofControlPanel panel;
    guiTypeToggle* sendOSC = nullptr;
    guiTypeSlider* clipMax = nullptr;
    guiTypeSlider* smooth = nullptr;
    guiTypeSlider* fraction = nullptr;

    void SetUp() override {
        // Some tests change the log level; each one starts from notice.
        ofSetLogLevel(OF_LOG_NOTICE);
        // An empty path would make every data() path relative to the working folder.
        ASSERT_FALSE(dataDir.empty());

        panel.setup("kinect", 0, 0, 1300, 900, true, false);
        sendOSC = panel.addToggle("send osc", "sendOSC", false);
        // Integer slider with range 0 to 400 and default 180.
        clipMax = panel.addSlider("clipMax (cm)", "clipMax", 180, 0, 400, true);
        smooth = panel.addSlider("arm smoothAmnt", "smoothAmnt", 11, 3, 20, true);
        fraction = panel.addSlider("maxPercentInPoly", "maxPercentInPoly", 0.6f, 0, 1, false);
    }
    fs::path data(const std::string& name) const { return dataDir / name; }
};

TEST_F(controlPanelSettings, firstStartKeepsDefaultsAndSaveWritesEveryValueInOrder) {
    std::string log = captureLog([&] { panel.loadSettings("controlPanelSettings.xml"); });
    EXPECT_EQ(log, "") << "a missing file is no error";
    EXPECT_FLOAT_EQ(clipMax->value.getValueF(0), 180);

    // Each registered element is written in creation order, with its one value under val_0,
    // indented four spaces.
    panel.saveSettings();
    EXPECT_EQ(readFile(data("controlPanelSettings.xml")),
              "<sendOSC>\n    <val_0>0</val_0>\n</sendOSC>\n"
              "<clipMax>\n    <val_0>180</val_0>\n</clipMax>\n"
              "<smoothAmnt>\n    <val_0>11</val_0>\n</smoothAmnt>\n"
              "<maxPercentInPoly>\n    <val_0>0.6</val_0>\n</maxPercentInPoly>\n");
}

TEST_F(controlPanelSettings, aSaveBeforeAnyLoadWritesTheDefaultFile) {
    panel.saveSettings();
    EXPECT_EQ(panel.settingsFile, "controlPanelSettings.xml");
    EXPECT_TRUE(fs::exists(data("controlPanelSettings.xml")));
}

// Each text is loaded into an integer slider with range 0 to 400 and another with range 3 to 20;
// integer sliders take fractional values unrounded, as 12.5 shows.
TEST_F(controlPanelSettings, loadingClampsAndReadsNumberTexts) {
    struct Case {
        const char* text;
        float clipMax;  // range 0 to 400
        float smooth;   // range 3 to 20
    };
    // Leading blanks are skipped and trailing junk ignored; nan and inf end at the minimum, like
    // text that is not a number, while finite values beyond the float range take the limit of
    // their sign, so 1e39 ends at the maximum.
    const Case cases[] = {
        {"150", 150, 20},
        {"500", 400, 20},
        {"-5", 0, 3},
        {"abc", 0, 3},  // not a number: 0, then clamped
        {"  12.5xyz", 12.5f, 12.5f},
        {"2e+06", 400, 20},
        {"nan", 0, 3},
        {"inf", 0, 3},
        {"1e39", 400, 20},  // beyond the float range: the limit of its sign, then clamped
        {"1e999", 400, 20},
        {"-1e40", 0, 3},
    };
    for (const Case& c : cases) {
        // Reset to values that no case expects, so a load that did not touch the element fails the
        // check.
        clipMax->setValue(77, 0);
        smooth->setValue(7, 0);
        std::string text = c.text;
        writeFile(data("s.xml"), "<clipMax><val_0>" + text + "</val_0></clipMax>\n<smoothAmnt><val_0>" + text +
                                     "</val_0></smoothAmnt>\n");
        panel.loadSettings("s.xml");
        EXPECT_FLOAT_EQ(clipMax->value.getValueF(0), c.clipMax) << c.text;
        EXPECT_FLOAT_EQ(smooth->value.getValueF(0), c.smooth) << c.text;
    }
}

TEST_F(controlPanelSettings, missingOrEmptyValuesLeaveTheirElementAlone) {
    // Covers an element with no val_0, an empty val_0 and a toggle with only val_1; the one good
    // value still loads.
    writeFile(data("s.xml"),
              "<clipMax></clipMax>\n<smoothAmnt><val_0></val_0></smoothAmnt>\n"
              "<sendOSC><val_1>1</val_1></sendOSC>\n<maxPercentInPoly><val_0>0.25</val_0></maxPercentInPoly>\n");
    panel.loadSettings("s.xml");
    EXPECT_FLOAT_EQ(clipMax->value.getValueF(0), 180);
    EXPECT_FLOAT_EQ(smooth->value.getValueF(0), 11);
    EXPECT_FLOAT_EQ(sendOSC->value.getValueF(0), 0);
    EXPECT_FLOAT_EQ(fraction->value.getValueF(0), 0.25f);
}

TEST_F(controlPanelSettings, unknownElementsSurviveInTheirPlace) {
    writeFile(data("controlPanelSettings.xml"),
              "<old><val_0>3</val_0></old>\n<clipMax><val_0>150</val_0></clipMax>\n"
              "<note>keep me</note>\n");
    panel.loadSettings("controlPanelSettings.xml");
    // Changed after the load, so the save must update the kept clipMax in place.
    clipMax->setValue(200, 0);
    panel.saveSettings();
    // Unknown elements keep their positions, the loaded clipMax is rewritten where it was, and
    // registered elements absent from the file follow in creation order.
    EXPECT_EQ(readFile(data("controlPanelSettings.xml")),
              "<old>\n    <val_0>3</val_0>\n</old>\n"
              "<clipMax>\n    <val_0>200</val_0>\n</clipMax>\n"
              "<note>keep me</note>\n"
              "<sendOSC>\n    <val_0>0</val_0>\n</sendOSC>\n"
              "<smoothAmnt>\n    <val_0>11</val_0>\n</smoothAmnt>\n"
              "<maxPercentInPoly>\n    <val_0>0.6</val_0>\n</maxPercentInPoly>\n");
}

TEST_F(controlPanelSettings, numbersRoundTripWithSixSignificantDigits) {
    // A separate panel whose slider ranges can hold each case's value; it saves to the same
    // default file in the data folder.
    ofControlPanel wide;
    wide.setup("w", 0, 0, 300, 300, false, false);
    struct Case {
        const char* name;
        float min, max, value;
        const char* text;
    };
    // Numbers are written with six significant digits: 1/3 becomes 0.333333, while 2e6 and 0.00001
    // switch to exponent form.
    const Case cases[] = {
        {"half", 0, 1, 0.5f, "0.5"},     {"third", 0, 1, 1.0f / 3, "0.333333"}, {"whole", 0, 400, 100, "100"},
        {"big", 0, 3e6f, 2e6f, "2e+06"}, {"tiny", 0, 1, 0.00001f, "1e-05"},     {"tenth", 0, 1, 0.1f, "0.1"},
        {"neg", -30, 30, -7, "-7"},
    };
    for (const Case& c : cases) wide.addSlider(c.name, c.name, c.value, c.min, c.max, false);
    wide.saveSettings();
    std::string text = readFile(data("controlPanelSettings.xml"));
    for (const Case& c : cases) {
        std::string element = std::string("<") + c.name + ">\n    <val_0>" + c.text + "</val_0>";
        EXPECT_NE(text.find(element), std::string::npos) << element;
    }

    ofControlPanel reader;
    reader.setup("r", 0, 0, 300, 300, false, false);
    // The reader's sliders start at their minimum, so each check sees a value that came from the
    // file.
    for (const Case& c : cases) reader.addSlider(c.name, c.name, c.min, c.min, c.max, false);
    reader.loadSettings("controlPanelSettings.xml");
    // The text 0.1 parses back to the identical float, so exact equality holds; 1/3 lost digits
    // and matches only within 1e-6.
    EXPECT_EQ(reader.getValueF("tenth"), 0.1f) << "0.1 reads back as the same float";
    EXPECT_EQ(reader.getValueF("big"), 2e6f);
    EXPECT_EQ(reader.getValueF("neg"), -7);
    EXPECT_NEAR(reader.getValueF("third"), 1.0f / 3, 1e-6);
}

TEST_F(controlPanelSettings, everyLoadAnnouncesEveryValueElement) {
    eventCounter events;
    // Only two of the four elements are watched.
    ofAddListener(sendOSC->guiEvent, &events, &eventCounter::onEvent);
    ofAddListener(clipMax->guiEvent, &events, &eventCounter::onEvent);
    // A first start without a file announces the values it keeps.
    panel.loadSettings("missing.xml");
    EXPECT_FLOAT_EQ(clipMax->value.getValueF(0), 180);
    writeFile(data("s.xml"), "<clipMax><val_0>150</val_0></clipMax>\n");
    panel.loadSettings("s.xml");
    panel.reloadSettings();
    // Listeners are removed before events goes out of scope, since the fixture's panel outlives
    // it.
    ofRemoveListener(sendOSC->guiEvent, &events, &eventCounter::onEvent);
    ofRemoveListener(clipMax->guiEvent, &events, &eventCounter::onEvent);
    // Three loads (the missing file, s.xml and the reload of s.xml) each fire both watched
    // elements in creation order.
    EXPECT_EQ(events.names,
              (std::vector<std::string>{"sendOSC", "clipMax", "sendOSC", "clipMax", "sendOSC", "clipMax"}));
}

TEST_F(controlPanelSettings, restoreReadsTheRememberedFileAgain) {
    panel.reloadSettings();  // nothing remembered yet: nothing happens
    EXPECT_FLOAT_EQ(clipMax->value.getValueF(0), 180);

    writeFile(data("presets/a.xml"), "<clipMax><val_0>150</val_0></clipMax>\n");
    panel.loadSettings("presets/a.xml");
    EXPECT_EQ(panel.settingsDir, "presets/");
    clipMax->setValue(10, 0);
    // Cleared so the test can see a successful reload set it again.
    panel.bSettingsButtonsOn = false;
    // Reads presets/a.xml again, undoing the change to 10.
    panel.reloadSettings();
    EXPECT_FLOAT_EQ(clipMax->value.getValueF(0), 150);
    EXPECT_TRUE(panel.bSettingsButtonsOn);
}

TEST_F(controlPanelSettings, restoreAfterTheFileWasDeletedLogsAndChangesNothing) {
    panel.saveSettings();
    fs::remove(data("controlPanelSettings.xml"));
    clipMax->setValue(10, 0);
    panel.bSettingsButtonsOn = false;
    // Raised to error so only the error line is captured; notice is restored for the remaining
    // checks.
    ofSetLogLevel(OF_LOG_ERROR);
    std::string log = captureLog([&] { panel.reloadSettings(); });
    ofSetLogLevel(OF_LOG_NOTICE);
    // The file is named as the panel remembers it, relative to the data folder.
    EXPECT_EQ(log, "[error] Could not load controlPanelSettings.xml.\n");
    EXPECT_FLOAT_EQ(clipMax->value.getValueF(0), 10);
    // A failed reload leaves both the value and the buttons flag as they were.
    EXPECT_FALSE(panel.bSettingsButtonsOn);
}

TEST_F(controlPanelSettings, aFileThatDoesNotParseIsReportedAndIgnored) {
    writeFile(data("controlPanelSettings.xml"), "<clipMax><val_0>150</val_0></clipMax>\n");
    panel.loadSettings("controlPanelSettings.xml");
    // Cut off inside an element so it no longer parses.
    writeFile(data("controlPanelSettings.xml"), "<clipMax><val_0>20</val_0></clipMax>\n<smoothAmnt><val_0>");
    clipMax->setValue(99, 0);
    panel.bSettingsButtonsOn = false;
    std::string log = captureLog([&] { panel.loadSettings("controlPanelSettings.xml"); });
    EXPECT_NE(log.find("[error]"), std::string::npos) << log;
    EXPECT_NE(log.find("controlPanelSettings.xml"), std::string::npos) << log;
    EXPECT_FLOAT_EQ(clipMax->value.getValueF(0), 99);
    // A load that fails to parse still sets the buttons flag.
    EXPECT_TRUE(panel.bSettingsButtonsOn);

    // The document still holds what the last good load read.
    panel.saveSettings();
    // The saved document is the clipMax file read earlier, carrying the current 99 rather than the
    // unparsed file's 20.
    EXPECT_NE(readFile(data("controlPanelSettings.xml")).find("<val_0>99</val_0>"), std::string::npos);
}

// What may be hand-edited work is never lost: the first save after a load that failed to parse
// keeps the old file beside the new one, once.
TEST_F(controlPanelSettings, aFileThatDidNotParseIsKeptAsBadBeforeTheFirstSave) {
    std::string deep;
    // Builds a document that is well formed but nested fifty thousand deep, which the parser
    // rejects.
    for (int i = 0; i < 50000; ++i) deep += "<a>";
    for (int i = 0; i < 50000; ++i) deep += "</a>";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"cut short", "<clipMax><val_0>20</val_0></clipMax>\n<smoothAmnt><val_0>"},
        {"nested too deep for the parser", deep},
    };
    for (const Case& c : cases) {
        const std::string& text = c.text;
        // A stale .bad file is present, so the test can see it overwritten by the unparsed text.
        writeFile(data("controlPanelSettings.xml.bad"), "an older copy");
        writeFile(data("controlPanelSettings.xml"), text);
        clipMax->setValue(99, 0);
        std::string loadLog = captureLog([&] { panel.loadSettings("controlPanelSettings.xml"); });
        EXPECT_NE(loadLog.find("could not parse controlPanelSettings.xml"), std::string::npos) << c.what << loadLog;
        EXPECT_FLOAT_EQ(clipMax->value.getValueF(0), 99) << c.what;

        // The first save after the failed load copies the unparsed file to .bad, logs it, then
        // writes the current values.
        std::string saveLog = captureLog([&] { panel.saveSettings(); });
        EXPECT_EQ(saveLog,
                  "[error] ofControlPanel::saveSettings - controlPanelSettings.xml did not parse; kept it as "
                  "controlPanelSettings.xml.bad\n")
            << c.what;
        EXPECT_EQ(readFile(data("controlPanelSettings.xml.bad")), text) << c.what;
        EXPECT_NE(readFile(data("controlPanelSettings.xml")).find("<val_0>99</val_0>"), std::string::npos) << c.what;

        // The file is good now: later saves replace it and leave the kept copy alone.
        clipMax->setValue(98, 0);
        EXPECT_EQ(captureLog([&] { panel.saveSettings(); }), "") << c.what;
        EXPECT_EQ(readFile(data("controlPanelSettings.xml.bad")), text) << c.what;
        EXPECT_NE(readFile(data("controlPanelSettings.xml")).find("<val_0>98</val_0>"), std::string::npos) << c.what;
    }

    // A good file, or none, is saved as always, with no copy.
    fs::remove(data("controlPanelSettings.xml.bad"));
    // First a good file: the one saved just above loads cleanly.
    panel.loadSettings("controlPanelSettings.xml");
    panel.saveSettings();
    // Then no file at all.
    fs::remove(data("controlPanelSettings.xml"));
    panel.loadSettings("controlPanelSettings.xml");
    panel.saveSettings();
    EXPECT_FALSE(fs::exists(data("controlPanelSettings.xml.bad")));
}

// A FIFO in the settings file's place blocks neither the load nor the save, and is left alone.
TEST_F(controlPanelSettings, aFifoInPlaceOfTheFileBlocksNothing) {
    // A FIFO opened for reading waits for a writer; the load must detect it and skip it.
    ASSERT_EQ(mkfifo(data("controlPanelSettings.xml").c_str(), 0600), 0);
    std::string loadLog = captureLog([&] { panel.loadSettings("controlPanelSettings.xml"); });
    // This message carries the full path, unlike the messages that name the file relative to the
    // data folder.
    EXPECT_EQ(loadLog, "[error] " + data("controlPanelSettings.xml").string() +
                           " is not a regular file; leaving it alone\n");
    EXPECT_FLOAT_EQ(clipMax->value.getValueF(0), 180);
    std::string saveLog = captureLog([&] { panel.saveSettings(); });
    // The save refuses too, leaving the FIFO in place and making no .bad copy.
    EXPECT_NE(saveLog.find("could not save controlPanelSettings.xml"), std::string::npos) << saveLog;
    EXPECT_TRUE(fs::is_fifo(data("controlPanelSettings.xml")));
    EXPECT_FALSE(fs::exists(data("controlPanelSettings.xml.bad")));
}

TEST_F(controlPanelSettings, aSaveThatFailsIsReportedWithTheFileName) {
    // A plain file named blocker stops the blocker folder from being created, so the save fails.
    writeFile(data("blocker"), "a file where a folder should be");
    // Loading a missing file still remembers the name that the save will use.
    panel.loadSettings("blocker/controlPanelSettings.xml");
    std::string log = captureLog([&] { panel.saveSettings(); });
    EXPECT_NE(log.find("[error]"), std::string::npos) << log;
    EXPECT_NE(log.find("blocker/controlPanelSettings.xml"), std::string::npos) << log;
    // The failed save does not clear the buttons flag.
    EXPECT_TRUE(panel.bSettingsButtonsOn);
}

TEST_F(controlPanelSettings, settingsFolderIsTheNameUpToItsLastSlash) {
    const std::pair<const char*, const char*> cases[] = {
        {"controlPanelSettings.xml", ""}, {"presets/a.xml", "presets/"}, {"a/b/c.xml", "a/b/"}, {"/abs.xml", ""},
    };
    for (const auto& c : cases) {
        panel.loadSettings(c.first);
        EXPECT_EQ(panel.settingsFile, c.first);
        EXPECT_EQ(panel.settingsDir, c.second) << c.first;
    }
}

// The copy's name from the platform's clock, the one the panel reads (the C library's time() is a
// coarser clock that can still show the previous second); a second boundary between the readings
// makes the test retry.
std::string localStamp() {
    // std::to_string writes no leading zeros, which matches the copy's name; for example, second
    // nine appears as 9.
    return std::to_string(ofGetYear()) + "-" + std::to_string(ofGetMonth()) + "-" + std::to_string(ofGetDay()) +
           "-" + std::to_string(ofGetHours()) + "-" + std::to_string(ofGetMinutes()) + "-" +
           std::to_string(ofGetSeconds());
}

// Year-month-day-hour-minute-second in decimal without leading zeros.
bool isPlainStamp(const std::string& stamp) {
    std::vector<std::string> parts = ofSplitString(stamp, "-");
    // Six parts, with a four-digit year.
    if (parts.size() != 6 || parts[0].size() != 4) return false;
    for (const std::string& part : parts) {
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) return false;
        // A leading zero, as in 09, fails, but a lone 0 is allowed.
        if (part.size() > 1 && part[0] == '0') return false;
    }
    return true;
}

TEST_F(controlPanelSettings, aDatedCopyGoesNextToTheSettingsFile) {
    struct Case {
        const char* file;
        const char* folder;
        const char* prefix;
    } cases[] = {
        {"controlPanelSettings.xml", "", ""},
        {"presets/a.xml", "presets/", ""},
        {"controlPanelSettings.xml", "", "take-"},
    };
    fs::create_directories(data("presets"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", prefix '" + c.prefix + "'");
        panel.loadSettings(c.file);
        panel.bTimestampedSave = true;
        panel.timestampPrefix = c.prefix;
        std::string before, after;
        // Up to three tries to get a save whose stamps before and after fall in the same second,
        // so the copy's name is known.
        for (int attempt = 0; attempt < 3; attempt++) {
            before = localStamp();
            panel.saveSettings();
            after = localStamp();
            if (before == after) break;
        }
        ASSERT_EQ(before, after);
        // The copy's name is the settings folder, then the prefix, the stamp and .xml.
        fs::path copy = data(std::string(c.folder) + c.prefix + before + ".xml");
        ASSERT_TRUE(fs::exists(copy)) << copy;
        // The copy holds the same text as the settings file just saved.
        EXPECT_EQ(readFile(copy), readFile(data(c.file)));
        EXPECT_TRUE(isPlainStamp(before)) << before;
    }
}

}  // namespace
