/*
 * Formats printf-style messages into a buffer that grows when needed and writes them to standard
 * error, tagged with their level name. The threshold is one atomic shared by every thread.
 */
#include "ofLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {
// Read by any thread that logs (the capture thread included).
std::atomic<ofLogLevel> currentLevel{OF_LOG_NOTICE};

const char* levelName(ofLogLevel level) {
    switch (level) {
    case OF_LOG_VERBOSE: return "verbose";
    case OF_LOG_NOTICE: return "notice";
    case OF_LOG_WARNING: return "warning";
    case OF_LOG_ERROR: return "error";
    case OF_LOG_FATAL_ERROR: return "fatal";
    default: return "";
    }
}
}  // namespace

void ofSetLogLevel(ofLogLevel level) { currentLevel = level; }
ofLogLevel ofGetLogLevel() { return currentLevel.load(); }

void ofLog(ofLogLevel level, const char* format, ...) {
    // Levels at OF_LOG_SILENT or above are never printed, so a threshold of OF_LOG_SILENT drops
    // everything.
    if (format == nullptr || level < currentLevel.load() || level >= OF_LOG_SILENT) return;
    va_list args;
    va_start(args, format);
    std::vector<char> text(256);
    va_list copy;
    va_copy(copy, args);
    // The first pass uses a copy of the arguments, so args is still usable for the second pass.
    // For example, a 300-character message gives needed 300 and the buffer grows to 301.
    int needed = std::vsnprintf(text.data(), text.size(), format, copy);
    va_end(copy);
    if (needed >= int(text.size())) {
        text.resize(size_t(needed) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
    }
    va_end(args);
    // A formatting error (needed negative) or zero output gives an empty message.
    std::string message = needed > 0 ? std::string(text.data(), size_t(needed)) : std::string();
    // Formats may carry their own line end; every message ends with exactly one.
    while (!message.empty() && message.back() == '\n') message.pop_back();
    std::fprintf(stderr, "[%s] %s\n", levelName(level), message.c_str());
}
