/*
 * Provides a data-folder root that relative names are joined onto, text parsing and splitting that
 * ignore the global locale, a monotonic elapsed-time clock that tests can override, frame counters
 * written by the window loop, and local wall-clock readings. The data root and the program start
 * time are function-local statics, built on first use and shared by every caller. The counters and
 * the override are atomics, so one thread can read them while another writes.
 */
#include "ofUtils.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// ---- Data folder ----

namespace {
std::string executableFolder() {
    std::error_code ec;
    // On Linux /proc/self/exe links to the running binary; when it cannot be read, the current
    // working folder is used as the executable folder.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec).string();
    return exe.parent_path().string();
}

// Never destroyed, so a thread that ends the process leaves it to the main thread intact.
std::string& dataRoot() {
    // Built once, on the first call, as <executable folder>/data/; the trailing slash lets
    // ofToDataPath join names by plain concatenation.
    static std::string* root = new std::string((fs::path(executableFolder()) / "data").string() + "/");
    return *root;
}
}  // namespace

void ofSetDataPathRoot(const std::string& root) {
    dataRoot() = root;
    // Restores the trailing slash that the join in ofToDataPath relies on, so "/tmp/x" becomes
    // "/tmp/x/". An empty root stays empty, and names then resolve against the working folder.
    if (!dataRoot().empty() && dataRoot().back() != '/') dataRoot() += '/';
}

std::string ofGetDataPathRoot() { return dataRoot(); }

std::string ofToDataPath(const std::string& path, bool makeAbsolute) {
    // A leading slash marks an absolute path, which skips the root entirely, even when
    // makeAbsolute is set.
    if (!path.empty() && path.front() == '/') return path;
    std::string full = dataRoot() + path;
    if (!makeAbsolute) return full;
    std::error_code ec;
    fs::path absolute = fs::absolute(full, ec);
    // lexically_normal folds "." and ".." without touching the disk; if fs::absolute fails, the
    // joined text is returned as it is.
    return ec ? full : absolute.lexically_normal().string();
}

// ---- Text ----

namespace {
template <class Number>
Number numberFromText(const std::string& text) {
    std::istringstream in(text);
    // The classic locale keeps '.' as the decimal point and turns off digit grouping, whatever the
    // global locale is.
    in.imbue(std::locale::classic());
    Number value = 0;
    in >> value;
    // A text that does not start with a number, or one out of range, reads as 0.
    return in.fail() ? Number(0) : value;
}

}  // namespace

bool ofIsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string ofTrim(const std::string& text) {
    // Two indices close in from both ends; an all-white-space text makes them meet and gives an
    // empty string.
    size_t begin = 0, end = text.size();
    while (begin < end && ofIsWhiteSpace(text[begin])) ++begin;
    while (end > begin && ofIsWhiteSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

int ofToInt(const std::string& text) { return numberFromText<int>(text); }
float ofToFloat(const std::string& text) { return numberFromText<float>(text); }

std::vector<std::string> ofSplitString(const std::string& source, const std::string& delimiter,
                                       bool ignoreEmpty, bool trim) {
    std::vector<std::string> pieces;
    auto keep = [&](std::string piece) {
        if (trim) piece = ofTrim(piece);
        if (ignoreEmpty && piece.empty()) return;
        pieces.push_back(std::move(piece));
    };
    if (delimiter.empty()) {
        keep(source);
        return pieces;
    }
    size_t start = 0;
    // Each search starts just past the previous delimiter, so the pieces never overlap: "a,,b"
    // split at "," gives "a", "" and "b".
    for (size_t found = source.find(delimiter); found != std::string::npos;
         found = source.find(delimiter, start)) {
        keep(source.substr(start, found - start));
        start = found + delimiter.size();
    }
    // The tail after the last delimiter is always offered to keep, so a trailing delimiter yields
    // a final empty piece unless ignoreEmpty drops it.
    keep(source.substr(start));
    return pieces;
}

// ---- Clock and frame counters ----

namespace {
using Clock = std::chrono::steady_clock;

const Clock::time_point& programStart() {
    static const Clock::time_point start = Clock::now();
    return start;
}
// Taken while the program starts, before main, not at the first reading.
const Clock::time_point& startTaken = programStart();

// The value is stored before the flag, so a reader that sees the flag set reads that value or a
// later one.
std::atomic<bool> overrideSet{false};
std::atomic<float> overrideSeconds{0};
std::atomic<int> frameNum{0};
std::atomic<float> frameRate{0};

double elapsedSeconds() {
    if (overrideSet.load()) return overrideSeconds.load();
    // The steady clock is used, so changes to the wall clock do not move the reading.
    return std::chrono::duration<double>(Clock::now() - programStart()).count();
}
}  // namespace

float ofGetElapsedTimef() { return float(elapsedSeconds()); }

uint64_t ofGetElapsedTimeMillis() {
    double seconds = elapsedSeconds();
    // A negative override gives 0 instead of wrapping around in the unsigned conversion.
    return seconds > 0 ? uint64_t(seconds * 1000.0) : 0;
}

void ofSetElapsedTimeOverride(float seconds) {
    overrideSeconds.store(seconds);
    overrideSet.store(true);
}

void ofClearElapsedTimeOverride() { overrideSet.store(false); }

int ofGetFrameNum() { return frameNum.load(); }
void ofSetFrameNum(int value) { frameNum.store(value); }

float ofGetFrameRate() { return frameRate.load(); }
void ofSetFrameRateEstimate(float framesPerSecond) { frameRate.store(framesPerSecond); }

// ---- Wall clock, local time ----

namespace {
std::tm localNow(int* milliseconds = nullptr) {
    auto now = std::chrono::system_clock::now();
    auto whole = std::chrono::floor<std::chrono::seconds>(now);
    // The sub-second part is what floor cut off, 0 to 999 ms.
    if (milliseconds) *milliseconds = int(std::chrono::duration_cast<std::chrono::milliseconds>(now - whole).count());
    std::time_t seconds = std::chrono::system_clock::to_time_t(whole);
    std::tm parts{};
    // localtime_r fills a struct owned by the caller, so concurrent callers do not share the
    // static buffer that localtime uses.
    localtime_r(&seconds, &parts);
    return parts;
}
}  // namespace

std::string ofGetTimestampString() {
    int milliseconds = 0;
    std::tm t = localNow(&milliseconds);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d-%02d-%02d-%02d-%03d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, milliseconds);
    return text;
}

int ofGetYear() { return localNow().tm_year + 1900; }
int ofGetMonth() { return localNow().tm_mon + 1; }
int ofGetDay() { return localNow().tm_mday; }
int ofGetHours() { return localNow().tm_hour; }
int ofGetMinutes() { return localNow().tm_min; }
int ofGetSeconds() { return localNow().tm_sec; }
