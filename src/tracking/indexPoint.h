#pragma once

#include "ofVec3f.h"

// An outline peak: its position and its index in the outline.
struct indexPoint {
    ofVec3f point;
    int index = 0;
};
