#pragma once

// The platform's leveled log. Messages below the current level are dropped;
// the rest go to standard error, prefixed with their level.
enum ofLogLevel {
    OF_LOG_VERBOSE = 0,
    OF_LOG_NOTICE = 1,
    OF_LOG_WARNING = 2,
    OF_LOG_ERROR = 3,
    OF_LOG_FATAL_ERROR = 4,
    OF_LOG_SILENT = 5,
};

void ofSetLogLevel(ofLogLevel level);
ofLogLevel ofGetLogLevel();

void ofLog(ofLogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
