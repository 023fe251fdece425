#pragma once

#include <vector>

#include "ofRectangle.h"
#include "trueVectorField.h"
#include "usefulBlob.h"

// Blob records, blob summaries and a vector field over one tracking area.
class trackerManager {
public:
    // One blob as found in a frame.
    struct blobRecord {
        int id = 0;
        float area = 0;
        ofRectangle rect;
        float centreX = 0;
        float centreY = 0;
        std::vector<float> depths;
        float foundTime = 0;
        bool bMatched = false;
    };

    // Empties both lists, then lays a 96 by 42 vector field over a w by h area.
    void setup(float w, float h);

    int frameCount = 0;
    float lastMatchTime = 0;    // -1 after setup: no match yet
    float maxMatchDistance = 0;  // 200 after setup
    int nextBlobId = 0;
    int numBlobs = 0;
    int numUsefulBlobs = 0;
    trueVectorField vectorField;
    int numMatched = 0;
    int numLost = 0;
    float areaWidth = 0;
    float areaHeight = 0;
    std::vector<blobRecord> blobRecords;
    std::vector<usefulBlob> usefulBlobs;
};
