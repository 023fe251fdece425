#pragma once

#include "ofVec3f.h"
#include "ofxCvGrayscaleImage.h"

class cvUtils {
public:
    // Mean grey of the non-zero pixels in the square window of side 2 * radius
    // that starts radius above and left of the centre (moved inward at the low
    // edges, cut short at the high ones); 0 when the window holds none.
    static float getAveragePixelColor(ofxCvGrayscaleImage& image, ofVec3f centre, float radius);
    // Largest grey in that same window; 0 when it holds no non-zero pixel.
    static float getMaxPixelColor(ofxCvGrayscaleImage& image, ofVec3f centre, float radius);
};
