#pragma once

#include <vector>

#include "ofRectangle.h"
#include "ofVec3f.h"

// One contour found by ofxCvContourFinder, in pixels of the searched image.
class ofxCvBlob {
public:
    float area = 0;    // absolute area enclosed by the outline
    float length = 0;  // perimeter of the closed outline
    ofRectangle boundingRect;
    ofPoint centroid;
    bool hole = false;  // the outline of a hole inside a blob
    std::vector<ofPoint> pts;  // the outline points, z = 0
    int nPts = 0;
};
