#pragma once

#include <string>
#include <vector>

#include "ofVec3f.h"

// Files dropped onto the window, and where. The GLUT window delivers no drops.
class ofDragInfo {
public:
    std::vector<std::string> files;
    ofPoint position;
};
