#pragma once

#include "ofVec3f.h"
#include "ofxCvContourFinder.h"
#include "ofxCvGrayscaleImage.h"

class cvUtils {
public:
    // Mean grey of the non-zero pixels in the square window of side 2 * radius
    // that starts radius above and left of the centre (moved inward at the low
    // edges, cut short at the high ones); 0 when the window holds none.
    static float getAveragePixelColor(ofxCvGrayscaleImage& image, ofVec3f centre, float radius);
    // Largest grey in that same window; 0 when it holds no non-zero pixel.
    static float getMaxPixelColor(ofxCvGrayscaleImage& image, ofVec3f centre, float radius);
    // Where a linear scaling of an image of size `from`, non-zero only inside `box`, can be
    // non-zero in its target of size `to`, with a ring of zero pixels around that (clamped to
    // the target): a contour search or a threshold of that part alone sees the whole target.
    // Empty for an empty box.
    static cv::Rect reachOfScaling(const cv::Rect& box, cv::Size from, cv::Size to);
    // ofxCvContourFinder::findContours on the image's part `reach` alone (the whole image when
    // it is empty), which gives the same blobs when the image is 0 beyond it and on its edge.
    static int findContoursWithin(ofxCvContourFinder& finder, ofxCvGrayscaleImage& image, const cv::Rect& reach,
                                  int minArea, int maxArea, int nConsidered, bool bFindHoles, bool bUseApproximation);
};
