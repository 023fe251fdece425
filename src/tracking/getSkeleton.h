#pragma once

#include "ofxCvGrayscaleImage.h"

// Ridge (medial-axis) image of a silhouette: 255 on the crest of its distance
// map, 0 elsewhere. The work images are shared by every caller and sized by the
// first call, so calls must not overlap.
class getSkeleton {
public:
    // Overwrites the source's pixels with the ridge image and sets the destination
    // from them (allocating it when it has width 0; it may be the source itself).
    // A pixel is a ridge pixel when its strongest line response exceeds threshold
    // and markValue is 1 or more.
    static void doFromImage(ofxCvGrayscaleImage& source, ofxCvGrayscaleImage& destination, int threshold,
                            int markValue);
};
