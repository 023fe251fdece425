#pragma once

#include <string>

// Relative names resolve inside the "data" folder beside the executable;
// absolute names are returned unchanged.
std::string ofToDataPath(const std::string& path, bool makeAbsolute = false);
// Moves the data folder (tests point it at a temporary folder).
void ofSetDataPathRoot(const std::string& root);
std::string ofGetDataPathRoot();
