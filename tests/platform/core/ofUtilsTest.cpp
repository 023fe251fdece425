/*
 * Tests the text, path, clock and date helpers. Number formatting and parsing are checked under a
 * global locale whose decimal point is a comma, to show that they keep the classic format, and
 * white space is checked to be the six ASCII blanks and nothing else. Data paths resolve beside
 * the running executable unless another root is set. The elapsed clock counts from program start
 * and can be pinned to an override value. Date parts and the timestamp are compared with the C
 * library's local time in a fixed zone, and each comparison is retried if the second changes
 * during the read.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <locale>
#include <string>
#include <thread>
#include <vector>

#include "ofUtils.h"

namespace {
// A locale that writes and reads a decimal comma, to show the text functions ignore it.
struct CommaDecimal : std::numpunct<char> {
    // Streams and locale-aware parsing that use this facet write and read ',' as the decimal
    // point.
    char do_decimal_point() const override { return ','; }
};

// Installs a global locale and restores the previous one on destruction, so the comma locale
// cannot leak into later tests even if a test returns early.
class GlobalLocale {
public:
    // std::locale::global returns the locale it replaces, which is kept for the destructor.
    explicit GlobalLocale(const std::locale& locale) : previous(std::locale::global(locale)) {}
    ~GlobalLocale() { std::locale::global(previous); }

private:
    std::locale previous;
};
}  // namespace

TEST(ofUtilsToString, DefaultAndFixedFormatting) {
    struct Case { std::string actual, expected; };
    // Without a precision, six significant digits are written, as a stream does by default:
    // 123456.7 gives 123457 and 1234567 gives 1.23457e+06. With a precision, exactly that many
    // decimals follow the point; 0 rounds 0.6666667 to 1, and -3 formats 2.5 as 2.
    const Case cases[] = {
        {ofToString(0.1f), "0.1"},
        {ofToString(123456.7f), "123457"},
        {ofToString(1234567.0f), "1.23457e+06"},
        {ofToString(0.25 * 100), "25"},
        {ofToString(-7), "-7"},
        {ofToString(std::string("text")), "text"},
        {ofToString(47.123f, 2), "47.12"},
        {ofToString(-5.0f, 2), "-5.00"},
        {ofToString(95.5f, 2), "95.50"},
        {ofToString(-100.25f, 2), "-100.25"},
        {ofToString(180.0f, 2), "180.00"},
        {ofToString(0.5f, 7), "0.5000000"},
        {ofToString(0.6666667, 0), "1"},
        {ofToString(12, 0), "12"},
        {ofToString(true, 0), "1"},
        {ofToString(false, 0), "0"},
        {ofToString(2.5f, -3), "2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(ofUtilsToString, TextIgnoresTheGlobalLocale) {
    // The locale takes ownership of the facet allocated with new.
    GlobalLocale comma(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(ofToString(1.5f), "1.5");
    EXPECT_EQ(ofToString(1.5f, 2), "1.50");
    EXPECT_FLOAT_EQ(ofToFloat("1.5"), 1.5f);
}

TEST(ofUtilsToNumber, LeadingNumberOrZero) {
    struct IntCase { const char* text; int expected; };
    // Only the leading integer counts: "3.7" gives 3 and "12abc" gives 12. Text with no number,
    // and "99999999999", which is beyond int, both give 0.
    const IntCase ints[] = {
        {"42", 42}, {"  17 ", 17}, {"-3", -3}, {"3.7", 3}, {"12abc", 12},
        {"abc", 0}, {"", 0}, {"99999999999", 0}, {"+8", 8},
    };
    for (const IntCase& c : ints) EXPECT_EQ(ofToInt(c.text), c.expected) << '"' << c.text << '"';

    struct FloatCase { const char* text; float expected; };
    // NaN, infinity, and 1e99, which is beyond float, all give 0, not a non-finite value.
    const FloatCase floats[] = {
        {"2.5", 2.5f}, {" -0.125", -0.125f}, {"1e3", 1000}, {"7", 7}, {"0.3x", 0.3f},
        {"x", 0}, {"", 0}, {"nan", 0}, {"inf", 0}, {"1e99", 0},
    };
    for (const FloatCase& c : floats) EXPECT_FLOAT_EQ(ofToFloat(c.text), c.expected) << '"' << c.text << '"';
}

// The six blanks and nothing else, whatever the global locale says: a byte above 127 or a
// zero byte is never white space, so trimming stops at them.
TEST(ofUtilsWhiteSpace, SixBlanksAreTrimmedAndNothingElse) {
    GlobalLocale comma(std::locale(std::locale::classic(), new CommaDecimal));
    // Starting at -128 tests the bytes above 127 as the negative chars they are where char is
    // signed.
    for (int c = -128; c < 128; c++) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
        EXPECT_EQ(ofIsWhiteSpace(char(c)), blank) << "byte " << c;
    }
    struct Case {
        const char* name;
        std::string text, expected;
    };
    const Case cases[] = {
        {"both ends", " \t\n\v\f\rx y\r\f\v\n\t ", "x y"},
        {"nothing to trim", "abc", "abc"},
        {"only blanks", " \t\r\n", ""},
        {"empty", "", ""},
        {"no-break space and a zero byte stay", std::string("\xa0x\0", 3), std::string("\xa0x\0", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(ofTrim(c.text), c.expected) << c.name;
}

TEST(ofUtilsSplitString, WholeDelimiterTrimAndEmptyPieces) {
    using Pieces = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string text, delimiter;
        bool ignoreEmpty, trim;
        Pieces expected;
    };
    // The delimiter is matched whole, and matches do not overlap: "aaa" split on "aa" gives "" and
    // "a". Trimming happens before the empty check, so blank pieces are dropped when both flags
    // are set. Empty text gives one empty piece unless empty pieces are dropped, and an empty
    // delimiter keeps the whole text as one piece.
    const Case cases[] = {
        {"plain", "a,b,,c", ",", false, false, {"a", "b", "", "c"}},
        {"empty pieces dropped", "a,b,,c", ",", true, false, {"a", "b", "c"}},
        {"delimiters at both ends", ",a,", ",", false, false, {"", "a", ""}},
        {"whole delimiter only", "one--two-three", "--", false, false, {"one", "two-three"}},
        {"no overlap", "aaa", "aa", false, false, {"", "a"}},
        {"trim all six blanks", " a \t| b\n|\r\v\f", "|", false, true, {"a", "b", ""}},
        {"trim then drop", " a \t| b\n|\r\v\f", "|", true, true, {"a", "b"}},
        {"blank piece kept without trim", "a| |b", "|", true, false, {"a", " ", "b"}},
        {"inner blanks stay", "  x y  ", ",", false, true, {"x y"}},
        {"empty text", "", ",", false, false, {""}},
        {"empty text dropped", "", ",", true, true, {}},
        {"empty delimiter", " whole ", "", false, true, {"whole"}},
        {"no delimiter found", "abc", ";", true, true, {"abc"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ofSplitString(c.text, c.delimiter, c.ignoreEmpty, c.trim), c.expected) << c.name;

    // Command output split at "broadcast": the second piece runs to the next one, line breaks included.
    const std::string ifconfig =
        "        inet 127.0.0.1  netmask 255.0.0.0\n"
        "        inet 192.168.1.5  netmask 255.255.255.0  broadcast 192.168.1.255\n"
        "        inet6 fe80::1  prefixlen 64\n"
        "        inet 10.0.0.7  netmask 255.0.0.0  broadcast 10.255.255.255\n";
    // The first piece is the text before the first "broadcast". Trimming removes the blanks next
    // to each match and the final line break, but leaves the inner lines as they are.
    Pieces pieces = ofSplitString(ifconfig, "broadcast", true, true);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1], "192.168.1.255\n        inet6 fe80::1  prefixlen 64\n        inet 10.0.0.7  netmask 255.0.0.0");
    EXPECT_EQ(pieces[2], "10.255.255.255");
    // Text without the delimiter gives a single piece.
    EXPECT_EQ(ofSplitString("        inet 127.0.0.1  netmask 255.0.0.0\n", "broadcast", true, true).size(), 1u);
}

TEST(ofUtilsDataPath, ResolvesBesideTheExecutable) {
    // On Linux, /proc/self/exe links to the running executable.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    // The root ends in '/', so names are appended directly.
    std::string root = (exe.parent_path() / "data").string() + "/";
    EXPECT_EQ(ofGetDataPathRoot(), root);
    EXPECT_EQ(ofToDataPath("ip.txt"), root + "ip.txt");
    EXPECT_EQ(ofToDataPath("recordings/rec-1/f-1000000.jpg"), root + "recordings/rec-1/f-1000000.jpg");
    // Absolute names are returned unchanged. Passing true asks for an absolute path, which the
    // default root already is.
    EXPECT_EQ(ofToDataPath("/etc/hostname"), "/etc/hostname");
    EXPECT_EQ(ofToDataPath("x.xml", true), root + "x.xml");

    ofSetDataPathRoot("some/relative");
    EXPECT_EQ(ofToDataPath("a.xml"), "some/relative/a.xml");
    // With true, a relative root is made absolute against the current folder, and the "./" is
    // dropped.
    EXPECT_EQ(ofToDataPath("./a.xml", true),
              (std::filesystem::current_path() / "some/relative/a.xml").string());
    // A root that already ends in '/' does not get a second one.
    ofSetDataPathRoot("/tmp/data/");
    EXPECT_EQ(ofToDataPath("a.xml"), "/tmp/data/a.xml");
}

TEST(ofUtilsClock, ElapsedTimeIsMonotonicFromStartAndCanBeDriven) {
    float start = ofGetElapsedTimef();
    EXPECT_GE(start, 0);
    EXPECT_LT(start, 60) << "counted from program start";
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    float later = ofGetElapsedTimef();
    EXPECT_GE(later - start, 0.055f);
    // The millisecond count is read after later, so it is at least later * 1000, less 1 to allow
    // for rounding the float.
    EXPECT_GE(ofGetElapsedTimeMillis(), uint64_t(later * 1000) - 1);

    ofSetElapsedTimeOverride(12.75f);
    EXPECT_EQ(ofGetElapsedTimef(), 12.75f);
    // Under an override, the millisecond count follows the override: 12.75 s gives 12750.
    EXPECT_EQ(ofGetElapsedTimeMillis(), 12750u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ofGetElapsedTimef(), 12.75f) << "the override holds still";
    ofSetElapsedTimeOverride(13.4f);
    EXPECT_EQ(ofGetElapsedTimef(), 13.4f);
    // After the override is cleared, the real clock resumes, no earlier than the last real
    // reading.
    ofClearElapsedTimeOverride();
    EXPECT_GE(ofGetElapsedTimef(), later);
    EXPECT_LT(ofGetElapsedTimef(), 60);
}

TEST(ofUtilsClock, FrameCounters) {
    // In this test program no frame loop runs, so both counters read 0 until they are set.
    EXPECT_EQ(ofGetFrameNum(), 0);
    EXPECT_EQ(ofGetFrameRate(), 0);
    ofSetFrameNum(41);
    EXPECT_EQ(ofGetFrameNum(), 41);
    ofSetFrameRateEstimate(29.7f);
    EXPECT_FLOAT_EQ(ofGetFrameRate(), 29.7f);
}

namespace {
// Reads the date parts and a reference from the C library within one second; retries across a tick.
template <class Read>
void withinOneSecond(Read read) {
    // Up to five attempts. An attempt counts only when read reports a match and the clock is still
    // on the same second, so a tick between the two sides of the comparison cannot cause a false
    // failure.
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::time_t before = std::time(nullptr);
        bool same = read(before);
        if (same && std::time(nullptr) == before) return;
    }
    ADD_FAILURE() << "date parts never matched the C library's local time";
}
}  // namespace

TEST(ofUtilsDate, PartsAndTimestampAreLocalTime) {
    // A zone five hours east of UTC makes local time differ from UTC.
    setenv("TZ", "<+05>-5", 1);
    // tzset makes the C library read the new TZ; localtime_r alone is not required to.
    tzset();
    withinOneSecond([](std::time_t now) {
        std::tm local{};
        localtime_r(&now, &local);
        std::tm utc{};
        gmtime_r(&now, &utc);
        // Adding 24 keeps the difference non-negative: a local hour of 2 against a UTC hour of 21
        // gives (2 - 21 + 24) % 24 = 5.
        EXPECT_EQ((local.tm_hour - utc.tm_hour + 24) % 24, 5);
        return ofGetYear() == local.tm_year + 1900 && ofGetMonth() == local.tm_mon + 1 &&
               ofGetDay() == local.tm_mday && ofGetHours() == local.tm_hour && ofGetMinutes() == local.tm_min &&
               ofGetSeconds() == local.tm_sec;
    });
    withinOneSecond([](std::time_t now) {
        std::tm local{};
        localtime_r(&now, &local);
        std::string stamp = ofGetTimestampString();
        // Seven zero-padded fields: 4 digits, five times 2 digits, 3 digits.
        const std::string shape = "dddd-dd-dd-dd-dd-dd-ddd";
        EXPECT_EQ(stamp.size(), shape.size()) << stamp;
        // A stamp of the wrong length is not parsed, and the attempt counts as no match.
        if (stamp.size() != shape.size()) return false;
        for (size_t i = 0; i < shape.size(); ++i)
            EXPECT_TRUE(shape[i] == 'd' ? std::isdigit((unsigned char)stamp[i]) != 0 : stamp[i] == '-') << stamp;
        int part[7] = {};
        // Each '-' in the format matches the separator, and %d reads zero-padded fields as decimal
        // numbers.
        std::sscanf(stamp.c_str(), "%d-%d-%d-%d-%d-%d-%d", &part[0], &part[1], &part[2], &part[3], &part[4],
                    &part[5], &part[6]);
        // The last field is milliseconds, so it is below 1000.
        EXPECT_LT(part[6], 1000);
        return part[0] == local.tm_year + 1900 && part[1] == local.tm_mon + 1 && part[2] == local.tm_mday &&
               part[3] == local.tm_hour && part[4] == local.tm_min && part[5] == local.tm_sec;
    });
    // Clearing TZ and calling tzset again returns later tests to the default zone.
    unsetenv("TZ");
    tzset();
}
