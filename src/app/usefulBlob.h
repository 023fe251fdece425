/*
 * A plain per-blob record with copy and move defaulted and the destructor defined out of line.
 * Every number starts at zero, the flag at false, and the containers empty.
 */
#pragma once

#include <vector>

#include "ofPolyline.h"
#include "ofRectangle.h"

// What the tracker manager keeps of one blob followed over time.
class usefulBlob {
public:
    usefulBlob() = default;
    usefulBlob(const usefulBlob&) = default;
    usefulBlob(usefulBlob&&) = default;
    usefulBlob& operator=(const usefulBlob&) = default;
    usefulBlob& operator=(usefulBlob&&) = default;
    ~usefulBlob();

    int id = 0;
    float area = 0;
    ofRectangle boundingRect;
    std::vector<float> areaHistory;
    std::vector<ofPolyline> outlines;
    float firstSeenTime = 0;
    float lastSeenTime = 0;
    std::vector<int> neighbourIds;
    bool bMatched = false;
    ofPolyline track;
    ofRectangle lastRect;
    float speed = 0;
};
