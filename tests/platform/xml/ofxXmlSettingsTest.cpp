/*
 * Tests ofxXmlSettings, which reads and writes XML files through colon-separated tag paths such as
 * "a:b:val_0". The tests cover round trips that keep order, comments and unknown elements, number
 * formatting and parsing, defaults, and refusal of invalid paths, broken files and oversized
 * files. They also cover special file nodes, symlinks, failed writes and permissions. The fixture
 * makes a temporary folder the data root for each test and restores the previous root afterwards.
 * savedText snapshots the whole document by saving it, so failed operations can be checked to
 * leave the document unchanged.
 */
#include "ofxXmlSettings.h"
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class XmlSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/xmlsettings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // The previous root is restored in TearDown, so later code in the same process does not
        // keep pointing at a deleted folder.
        previousRoot = ofGetDataPathRoot();
        ofSetDataPathRoot(folder.string());
    }
    void TearDown() override {
        ofSetDataPathRoot(previousRoot);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Binary mode writes the bytes exactly as given, which the tests with bytes that are not UTF-8
    // and with an embedded NUL rely on.
    void writeFile(const std::string& name, const std::string& text) {
        std::ofstream out(folder / name, std::ios::binary);
        out << text;
    }
    std::string readFile(const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The document as it would be written.
    std::string savedText(ofxXmlSettings& xml) {
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions returning void.
        EXPECT_TRUE(xml.saveFile("snapshot.xml"));
        return readFile("snapshot.xml");
    }

    fs::path folder;
    std::string previousRoot;
};

TEST_F(XmlSettingsTest, RootlessDocumentRoundTripKeepsOrderAndUnknownElements) {
    writeFile("settings.xml",
              "<alpha><val_0>1</val_0></alpha>\n"
              "<unknown kind=\"x\"><deep><val_0>keep me</val_0></deep></unknown>\n"
              "<!-- a note -->\n"
              "<beta><val_0>2</val_0><val_1>3</val_1></beta>\n");
    ofxXmlSettings xml;
    ASSERT_TRUE(xml.loadFile("settings.xml"));
    EXPECT_DOUBLE_EQ(xml.getValue("alpha:val_0", 0.0), 1.0);
    EXPECT_DOUBLE_EQ(xml.getValue("beta:val_1", 0.0), 3.0);
    EXPECT_EQ(xml.getValue("unknown:deep:val_0", std::string()), "keep me");

    // An existing element's value is replaced in place. A path whose first element does not exist,
    // like gamma, is created after all existing top-level nodes.
    xml.setValue("beta:val_0", 0.5);
    xml.setValue("gamma:val_0", 7.0);
    ASSERT_TRUE(xml.saveFile("settings.xml"));
    // Expected format: four spaces of indent per level, elements holding only text on one line,
    // and the attribute and comment kept where they were.
    EXPECT_EQ(readFile("settings.xml"),
              "<alpha>\n"
              "    <val_0>1</val_0>\n"
              "</alpha>\n"
              "<unknown kind=\"x\">\n"
              "    <deep>\n"
              "        <val_0>keep me</val_0>\n"
              "    </deep>\n"
              "</unknown>\n"
              "<!-- a note -->\n"
              "<beta>\n"
              "    <val_0>0.5</val_0>\n"
              "    <val_1>3</val_1>\n"
              "</beta>\n"
              "<gamma>\n"
              "    <val_0>7</val_0>\n"
              "</gamma>\n");

    ofxXmlSettings again;
    ASSERT_TRUE(again.loadFile("settings.xml"));
    // Loading and saving a saved file gives identical text, so repeated saves do not drift.
    EXPECT_EQ(savedText(again), readFile("settings.xml"));
}

TEST_F(XmlSettingsTest, FirstElementOfANameWinsAtEveryStep) {
    writeFile("twins.xml",
              "<a><b><val_0>1</val_0></b><b><val_0>2</val_0></b></a>"
              "<a><b><val_0>3</val_0></b></a>"
              "<c>4</c><c>5</c>");
    ofxXmlSettings xml;
    ASSERT_TRUE(xml.loadFile("twins.xml"));
    EXPECT_DOUBLE_EQ(xml.getValue("a:b:val_0", -1.0), 1.0);
    EXPECT_DOUBLE_EQ(xml.getValue("c", -1.0), 4.0);
    // With which = 1 on "c", the second c is chosen, giving 5.
    EXPECT_DOUBLE_EQ(xml.getValue("c", -1.0, 1), 5.0);  // `which` picks among elements of the last tag
    // The index applies only to the last tag. The path walks the first a and the first b, then
    // looks for a second val_0 inside that b. There is none, so the default -1 is returned.
    EXPECT_DOUBLE_EQ(xml.getValue("a:b:val_0", -1.0, 1), -1.0);

    xml.setValue("a:b:val_0", 9);
    // Only the first a's first b changes; the twins keep their values and order.
    EXPECT_EQ(savedText(xml),
              "<a>\n    <b>\n        <val_0>9</val_0>\n    </b>\n    <b>\n        <val_0>2</val_0>\n    </b>\n</a>\n"
              "<a>\n    <b>\n        <val_0>3</val_0>\n    </b>\n</a>\n"
              "<c>4</c>\n<c>5</c>\n");
}

TEST_F(XmlSettingsTest, MissingPathElementsAreCreatedAtTheEndOfTheirParents) {
    writeFile("partial.xml", "<a><x>1</x></a><b />");
    ofxXmlSettings xml;
    ASSERT_TRUE(xml.loadFile("partial.xml"));
    // The missing y is appended after x inside a, and z inside y. A missing top-level c is
    // appended after b.
    xml.setValue("a:y:z", 3);
    xml.setValue("c:val_0", std::string("text"));
    // An empty self-closed element gets the text and is written with an end tag.
    xml.setValue("b", 4);
    EXPECT_EQ(savedText(xml),
              "<a>\n    <x>1</x>\n    <y>\n        <z>3</z>\n    </y>\n</a>\n"
              "<b>4</b>\n"
              "<c>\n    <val_0>text</val_0>\n</c>\n");
}

TEST_F(XmlSettingsTest, SetValueReplacesTheWholeContentButKeepsAttributes) {
    writeFile("mixed.xml", "<a><val_0 unit=\"cm\">1<b>2</b>tail</val_0></a>");
    ofxXmlSettings xml;
    ASSERT_TRUE(xml.loadFile("mixed.xml"));
    xml.setValue("a:val_0", 2.5);
    // The text, the child element and the trailing text are all replaced by the single value, but
    // the unit attribute survives.
    EXPECT_EQ(savedText(xml), "<a>\n    <val_0 unit=\"cm\">2.5</val_0>\n</a>\n");
}

TEST_F(XmlSettingsTest, NumbersAreWrittenWithSixSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // These follow the %g rule with six significant digits. 123456.7 rounds to 123457. 999999.5
    // rounds to 1000000, which needs seven digits, so it switches to 1e+06. 0.00001 has exponent
    // -5, below -4, so it becomes 1e-05, while 0.0001 stays fixed.
    const Case cases[] = {
        {0.5, "0.5"},        {1.0 / 3.0, "0.333333"}, {100, "100"},       {1, "1"},
        {-0.5, "-0.5"},      {2000000, "2e+06"},      {0.00001, "1e-05"}, {0.0001, "0.0001"},
        {123456.7, "123457"}, {999999.5, "1e+06"},    {double(0.1f), "0.1"}, {-1234.5678, "-1234.57"},
    };
    ofxXmlSettings xml;
    for (const Case& c : cases) {
        xml.setValue("n:val_0", c.value);
        EXPECT_EQ(xml.getValue("n:val_0", std::string()), c.text) << c.value;
    }
    // Integers are written without a decimal point.
    xml.setValue("i:val_0", -9555);
    EXPECT_EQ(xml.getValue("i:val_0", std::string()), "-9555");
    // The float 0.1 survives a write and a read.
    xml.setValue("f:val_0", double(0.1f));
    // Six digits are enough for 0.1f to read back as the same float.
    EXPECT_EQ(float(xml.getValue("f:val_0", 0.0)), 0.1f);
}

TEST_F(XmlSettingsTest, TextsReadAsNumbers) {
    struct Case {
        const char* text;
        double asDouble;
        int asInt;
    };
    // Doubles come from the longest leading decimal number: "1e" reads 1, "1,5" reads 1. Hex, nan
    // and inf give 0, and out-of-range values clamp to plus or minus FLT_MAX. Ints take only the
    // leading integer digits: "1e39" gives 1 and "0.5" gives 0. The value "99999999999" overflows
    // to 0 as an int.
    const Case cases[] = {
        {"0.5", 0.5, 0},         {"  \t7.25", 7.25, 7},  {"-0.5e1", -5, 0},   {"+3", 3, 3},
        {".5", 0.5, 0},          {"-.5", -0.5, 0},       {"12abc", 12, 12},   {"1e", 1, 1},
        {"1,5", 1, 1},           {"abc", 0, 0},          {".", 0, 0},         {"-", 0, 0},
        {"nan", 0, 0},           {"inf", 0, 0},          {"-infinity", 0, 0}, {"1e39", FLT_MAX, 1},
        {"-1e40", -FLT_MAX, -1}, {"1e999", FLT_MAX, 1}, {"1e-50", 0, 1},
        {"0x10", 0, 0},          {"+-2", 0, 0},          {"9000", 9000, 9000}, {"-4", -4, -4},
        {"99999999999", 99999999999.0, 0},
    };
    for (const Case& c : cases) {
        ofxXmlSettings xml;
        xml.setValue("v", std::string(c.text));
        // The expected double is rounded through float first, so double reads are expected at
        // float precision.
        EXPECT_EQ(xml.getValue("v", 42.0), double(float(c.asDouble))) << '"' << c.text << '"';
        EXPECT_EQ(xml.getValue("v", 42), c.asInt) << '"' << c.text << '"';
    }
}

TEST_F(XmlSettingsTest, DefaultWhenTheElementIsMissingOrHoldsNoLeadingText) {
    writeFile("gaps.xml",
              "<empty><val_0></val_0></empty>"
              "<nested><val_0><x>5</x>6</val_0></nested>"
              "<blank><val_0>   </val_0></blank>"
              "<ip>127.0.0.1</ip><port>9000</port>");
    ofxXmlSettings xml;
    ASSERT_TRUE(xml.loadFile("gaps.xml"));
    // Each key falls back to its default. "missing" has no element, "empty" holds nothing,
    // "nested" starts with a child element so the 6 after it is ignored, "blank" holds only
    // spaces, and "empty:val_0:x" goes through an element without that child.
    for (const char* key : {"missing:val_0", "empty:val_0", "nested:val_0", "blank:val_0", "empty:val_0:x"}) {
        EXPECT_EQ(xml.getValue(key, 0.75), 0.75) << key;
        EXPECT_EQ(xml.getValue(key, 12), 12) << key;
        EXPECT_EQ(xml.getValue(key, std::string("dflt")), "dflt") << key;
    }
    EXPECT_EQ(xml.getValue("ip", std::string("x")), "127.0.0.1");
    EXPECT_EQ(xml.getValue("port", 9555), 9000);
    // There is only one port, so index 1 returns the default.
    EXPECT_EQ(xml.getValue("port", 1, 1), 1);
}

TEST_F(XmlSettingsTest, InvalidTagPathsChangeNothing) {
    ofxXmlSettings xml;
    xml.setValue("a:val_0", 1);
    std::string before = savedText(xml);
    // The keys tested are: empty, an empty segment, a leading colon, a trailing colon, a leading
    // digit, a space, and a character that is not allowed in a name. Neither setValue overload may
    // add anything for them.
    for (const char* key : {"", "a::val_0", ":a", "a:", "1abc", "a b", "a<b"}) {
        xml.setValue(key, 2);
        xml.setValue(key, std::string("x"));
        EXPECT_EQ(savedText(xml), before) << '"' << key << '"';
        EXPECT_EQ(xml.getValue(key, 5), 5) << '"' << key << '"';
    }
}

TEST_F(XmlSettingsTest, StringValuesAreEscapedAndReadBack) {
    ofxXmlSettings xml;
    xml.setValue("s", std::string("a<b & \"c\""));
    ASSERT_TRUE(xml.saveFile("s.xml"));
    ofxXmlSettings back;
    ASSERT_TRUE(back.loadFile("s.xml"));
    // The characters special to XML must be escaped on save and unescaped on load.
    EXPECT_EQ(back.getValue("s", std::string()), "a<b & \"c\"");
}

TEST_F(XmlSettingsTest, LoadFailuresLeaveTheDocumentAsItWas) {
    const std::string broken[] = {
        "<a>1</a><b>",                 // unclosed element
        "<a>1</b>",                    // mismatched end tag
        "",                            // nothing at all
        "just text",                   // no element
        "<a>1</a> stray <b>2</b>",     // text at the top level would drop <b>
        "<a>1</a>&amp;<b/>",
        "<a>1</a> <",                  // an element without a name
        std::string("<a>1</a>\0<b/>", 13),
        "<?xml version='1.0\" encoding=\"UTF-8\"?>\n<a>1</a>",  // the quote never closes
        "<?xml version='1\"0'?><a>1</a>",  // would not print back as a declaration
    };
    ofxXmlSettings xml;
    xml.setValue("kept:val_0", 5);
    const std::string before = savedText(xml);
    for (const std::string& text : broken) {
        writeFile("broken.xml", text);
        EXPECT_FALSE(xml.loadFile("broken.xml")) << text;
        // Each failed load is compared against the snapshot, so a partly parsed file must not
        // replace or mix into the current content.
        EXPECT_EQ(savedText(xml), before) << text;
    }
    EXPECT_FALSE(xml.loadFile("does-not-exist.xml"));
    fs::create_directory(folder / "folder.xml");
    EXPECT_FALSE(xml.loadFile("folder.xml"));
    EXPECT_EQ(savedText(xml), before);

    // A good file replaces the whole content.
    writeFile("good.xml", "<other>3</other>");
    ASSERT_TRUE(xml.loadFile("good.xml"));
    // A successful load drops everything that was there before.
    EXPECT_EQ(xml.getValue("kept:val_0", -1), -1);
    EXPECT_EQ(xml.getValue("other", -1), 3);
    writeFile("declared.xml", "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n<other>4</other>");
    ASSERT_TRUE(xml.loadFile("declared.xml"));
    EXPECT_EQ(xml.getValue("other", -1), 4);
}

std::string repeated(const std::string& piece, size_t times) {
    std::string text;
    // Reserving avoids repeated growth for inputs that run to many kilobytes.
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// For example, nested("<a>", "</a>", 2) gives "<a><a></a></a>".
std::string nested(const std::string& open, const std::string& close, size_t depth) {
    return repeated(open, depth) + repeated(close, depth);
}

// Files that would exhaust the parser's stack or stall it are refused before it runs, and the
// document stays as it was; files within the limits load.
TEST_F(XmlSettingsTest, FilesBeyondTheLimitsAreRefusedBeforeParsing) {
    const size_t depth = ofxXmlSettings::maxDepth;
    std::string attributes;
    // Exactly maxAttributes attributes, named a0, a1 and so on, all with empty values.
    for (size_t i = 0; i < ofxXmlSettings::maxAttributes; ++i) attributes += " a" + std::to_string(i) + "=\"\"";
    const std::string settings = "<clipMax>\n    <val_0>150</val_0>\n</clipMax>\n";
    struct Case {
        const char* what;
        std::string text;
        bool loads;
    };
    const Case cases[] = {
        {"50 000 levels", nested("<a>", "</a>", 50000), false},
        {"as deep as allowed", nested("<a>", "</a>", depth), true},
        {"one level deeper", nested("<a>", "</a>", depth + 1), false},
        {"empty elements do not nest", repeated("<a><b/><c/></a>", 2000), true},
        {"levels hidden in quotes", nested("<a x=\"/>\">", "</a>", depth + 1), false},
        {"closing tags in quotes", nested("<a x='</a>'>", "</a>", depth + 1), false},
        {"closing tags in comments", nested("<a><!--</a>-->", "</a>", depth + 1), false},
        {"closing tags in CDATA", nested("<a><![CDATA[</a>]]>", "</a>", depth + 1), false},
        {"as many elements as allowed", repeated("<a/>", ofxXmlSettings::maxElements), true},
        {"one element more", repeated("<a/>", ofxXmlSettings::maxElements + 1), false},
        {"as many attributes as allowed", "<ip" + attributes + "/>", true},
        {"one attribute more", "<ip" + attributes + " z=\"\"/>", false},
        {"as large as allowed", "<a>" + std::string(ofxXmlSettings::maxFileBytes - 7, 'x') + "</a>", true},
        {"one byte larger", "<a>" + std::string(ofxXmlSettings::maxFileBytes - 6, 'x') + "</a>", false},
        {"a settings file with a declaration and a comment",
         "<?xml version=\"1.0\" ?>\n<!-- tuned on site -->\n" + repeated(settings, 100), true},
    };
    ofxXmlSettings xml;
    xml.setValue("kept:val_0", 5);
    const std::string before = savedText(xml);
    for (const Case& c : cases) {
        writeFile("limits.xml", c.text);
        // A fresh object per case means a successful load cannot change xml. Only refused files
        // are loaded into xml, to check that a refusal leaves its content unchanged.
        ofxXmlSettings fresh;
        EXPECT_EQ(fresh.loadFile("limits.xml"), c.loads) << c.what;
        if (!c.loads) {
            EXPECT_FALSE(xml.loadFile("limits.xml")) << c.what;
            EXPECT_EQ(savedText(xml), before) << c.what;
        }
    }
}

// A FIFO or a device in a file's place must not block the reader, and is named once.
TEST_F(XmlSettingsTest, NodesThatAreNotRegularFilesAreRefusedWithOneLine) {
    // Opening a FIFO for reading would block until a writer appears, and /dev/zero never ends. The
    // check must reject them by node type before reading.
    ASSERT_EQ(mkfifo((folder / "fifo.xml").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "zero.xml");
    fs::create_directory(folder / "folder.xml");
    for (const char* name : {"fifo.xml", "zero.xml", "folder.xml"}) {
        ofxXmlSettings xml;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(xml.loadFile(name)) << name;
        std::string log = testing::internal::GetCapturedStderr();
        // Exactly one newline means exactly one log line per refused file.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find((folder / name).string() + " is not a regular file"), std::string::npos) << log;
    }
}

// A settings file kept elsewhere through a link stays linked; a FIFO in its place is not written.
TEST_F(XmlSettingsTest, SavesGoThroughALinkIntoItsFileButNeverIntoAFifo) {
    writeFile("elsewhere.xml", "<a>1</a>");
    fs::create_symlink(folder / "elsewhere.xml", folder / "linked.xml");
    ASSERT_EQ(mkfifo((folder / "fifo.xml").c_str(), 0600), 0);
    ofxXmlSettings xml;
    xml.setValue("a", 2);
    // The save must write into the link's target and leave the link itself in place.
    ASSERT_TRUE(xml.saveFile("linked.xml"));
    EXPECT_TRUE(fs::is_symlink(folder / "linked.xml"));
    EXPECT_EQ(readFile("elsewhere.xml"), "<a>2</a>\n");
    // A FIFO in the file's place is refused and stays a FIFO, not replaced by a regular file.
    EXPECT_FALSE(xml.saveFile("fifo.xml"));
    EXPECT_TRUE(fs::is_fifo(folder / "fifo.xml"));
}

// A byte that is not UTF-8 in a file with an XML declaration (UTF-8 or none named) is kept as it is:
// the element after it is read, and saves of what was loaded give the same file every time.
TEST_F(XmlSettingsTest, BytesThatAreNotUtf8NeitherHideElementsNorGrowTheFile) {
    struct encodingCase {
        const char* what;
        std::string declaration;
        std::string stray;
    };
    const encodingCase cases[] = {
        {"a lead byte without its continuation, UTF-8 declared",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "\xC2"},
        {"a three-byte sequence cut short, declaration without an encoding", "<?xml version=\"1.0\"?>\n", "\xE2\x82"},
        {"a surrogate, UTF-8 declared", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n", "\xED\xA0\x80"},
    };
    for (const encodingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The stray bytes sit before and after the val_0 element and alone inside b, so both
        // element lookup and text round trip are tested.
        writeFile("odd.xml", c.declaration + "<a>" + c.stray + "<val_0>5</val_0>" + c.stray + "\n</a>\n<b>" +
                                 c.stray + "</b>\n");
        ofxXmlSettings xml;
        ASSERT_TRUE(xml.loadFile("odd.xml"));
        EXPECT_EQ(xml.getValue("a:val_0", 0), 5);
        const std::string saved = savedText(xml);
        EXPECT_NE(saved.find("<b>" + c.stray + "</b>"), std::string::npos) << saved;
        ofxXmlSettings again;
        ASSERT_TRUE(again.loadFile("snapshot.xml"));
        // Saving what was loaded from the first save gives the same text again, so the stray bytes
        // are neither escaped nor expanded on each pass.
        EXPECT_EQ(savedText(again), saved);
    }

    // Well-formed UTF-8 is read as characters, as before.
    writeFile("utf8.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!-- r\xC3\xA9gl\xC3\xA9 \xE2\x82\xAC -->\n<a>\xF0\x9F\x99\x82</a>\n");
    ofxXmlSettings utf8;
    ASSERT_TRUE(utf8.loadFile("utf8.xml"));
    EXPECT_EQ(utf8.getValue("a", std::string()), "\xF0\x9F\x99\x82");
    // The declaration is printed back with a space before "?>", while the comment and the
    // four-byte character are kept byte for byte.
    EXPECT_EQ(savedText(utf8),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<!-- r\xC3\xA9gl\xC3\xA9 \xE2\x82\xAC -->\n<a>\xF0\x9F\x99\x82</a>\n");
}

TEST_F(XmlSettingsTest, FileNamesResolveInTheDataFolderAndAbsoluteOnesStay) {
    ofxXmlSettings xml;
    xml.setValue("a", 1);
    ASSERT_TRUE(xml.saveFile("relative.xml"));
    EXPECT_TRUE(fs::exists(folder / "relative.xml"));
    const fs::path absolute = folder / "sub" / "absolute.xml";
    fs::create_directory(folder / "sub");
    // An absolute path is used as given and is not put under the data root.
    ASSERT_TRUE(xml.saveFile(absolute.string()));
    EXPECT_TRUE(fs::exists(absolute));

    // saveFile() writes to the last name used, including a load that failed.
    ofxXmlSettings fresh;
    // A fresh object has no remembered name, so a save without a name fails.
    EXPECT_FALSE(fresh.saveFile());
    // Even though the load fails, the name later.xml is remembered for the argument-less save
    // below.
    EXPECT_FALSE(fresh.loadFile("later.xml"));
    fresh.setValue("b", 2);
    ASSERT_TRUE(fresh.saveFile());
    EXPECT_EQ(readFile("later.xml"), "<b>2</b>\n");
}

TEST_F(XmlSettingsTest, SavesThatCannotWriteReturnFalse) {
    ofxXmlSettings xml;
    xml.setValue("a", 1);
    writeFile("plain-file", "x");
    fs::create_directory(folder / "a-folder.xml");
    // The cases are: the parent folder is missing, the parent is a plain file, the target is a
    // folder, and the name is empty.
    for (const std::string& name : {std::string("no-such-folder/s.xml"), std::string("plain-file/s.xml"),
                                    std::string("a-folder.xml"), std::string("")}) {
        EXPECT_FALSE(xml.saveFile(name)) << name;
    }
    if (geteuid() != 0) {  // root writes into read-only folders anyway
        fs::create_directory(folder / "locked");
        // Read and execute only, so no file can be created inside. The mode is restored afterwards
        // so TearDown can remove the folder.
        chmod((folder / "locked").c_str(), 0500);
        EXPECT_FALSE(xml.saveFile("locked/s.xml"));
        chmod((folder / "locked").c_str(), 0700);
    }
}

TEST_F(XmlSettingsTest, AFailedWriteKeepsTheOldFileWhole) {
    writeFile("keep.xml", "<old>1</old>\n");
    ofxXmlSettings xml;
    // Each value is written as 0.333333, so a hundred elements go well past the 256-byte limit
    // below.
    for (int i = 0; i < 100; ++i) xml.setValue("big" + std::to_string(i) + ":val_0", 1.0 / 3.0);

    // A file size limit makes the write fail part way, as a full disk would.
    struct rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    struct rlimit small = previous;
    small.rlim_cur = 256;
    // Going past the size limit raises SIGXFSZ, which by default ends the process. Ignoring it
    // turns the limit into a failed write instead.
    void (*previousHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved = xml.saveFile("keep.xml");
    // The limit and handler are restored before any checks, so later writes in the test run are
    // not cut short.
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile("keep.xml"), "<old>1</old>\n");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    // Only keep.xml may remain in the folder.
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

TEST_F(XmlSettingsTest, SavingKeepsTheFilePermissions) {
    writeFile("mode.xml", "<a>1</a>");
    chmod((folder / "mode.xml").c_str(), 0640);
    ofxXmlSettings xml;
    ASSERT_TRUE(xml.loadFile("mode.xml"));
    xml.setValue("a", 2);
    ASSERT_TRUE(xml.saveFile("mode.xml"));
    struct stat info;
    ASSERT_EQ(stat((folder / "mode.xml").c_str(), &info), 0);
    // Masking with 0777 drops the file-type bits, leaving the permission bits to compare with the
    // 0640 set above.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(readFile("mode.xml"), "<a>2</a>\n");
}

}  // namespace
