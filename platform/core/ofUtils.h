#pragma once

#include <cstdint>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

// ---- Data folder ----

// Relative names resolve inside the "data" folder beside the executable;
// absolute names are returned unchanged.
std::string ofToDataPath(const std::string& path, bool makeAbsolute = false);
// Moves the data folder (tests point it at a temporary folder).
void ofSetDataPathRoot(const std::string& root);
std::string ofGetDataPathRoot();

// ---- Text ----

// Default stream formatting: at most 6 significant digits for floating point values.
template <class T>
std::string ofToString(const T& value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// Fixed notation with exactly `precision` digits after the point (a negative precision
// counts as 0); integers are written as plain digits.
template <class T>
std::string ofToString(const T& value, int precision) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(precision < 0 ? 0 : precision) << value;
    return out.str();
}

// The number at the start of the text (after white space); 0 when there is none.
int ofToInt(const std::string& text);
float ofToFloat(const std::string& text);

// Space, tab, LF, VT, FF or CR, whatever the locale: the white space that ofTrim removes.
bool ofIsWhiteSpace(char c);
// The text without its leading and trailing white space.
std::string ofTrim(const std::string& text);

// Splits at every occurrence of the whole delimiter. With trim each piece loses its
// leading and trailing white space (space, tab, LF, VT, FF, CR); with ignoreEmpty the
// pieces that are then empty are dropped. An empty delimiter leaves the text whole.
std::vector<std::string> ofSplitString(const std::string& source, const std::string& delimiter,
                                       bool ignoreEmpty = false, bool trim = false);

// ---- Clock and frame counters ----

// Seconds since the program started, from a monotonic clock.
float ofGetElapsedTimef();
uint64_t ofGetElapsedTimeMillis();
// Tests drive the clock: while an override is set both readings above report it.
void ofSetElapsedTimeOverride(float seconds);
void ofClearElapsedTimeOverride();

// The window loop advances the frame number once per frame; tests set it.
int ofGetFrameNum();
void ofSetFrameNum(int frameNum);

// The window loop's smoothed frames-per-second estimate; 0 before it writes one.
float ofGetFrameRate();
void ofSetFrameRateEstimate(float framesPerSecond);

// ---- Wall clock, local time ----

// "YYYY-MM-DD-hh-mm-ss-mmm": year, month, day, hour, minute, second and millisecond,
// zero-padded so that the texts sort in time order.
std::string ofGetTimestampString();
int ofGetYear();     // four digits
int ofGetMonth();    // 1 to 12
int ofGetDay();      // day of the month, 1 to 31
int ofGetHours();    // 0 to 23
int ofGetMinutes();  // 0 to 59
int ofGetSeconds();  // 0 to 60 (a leap second)
