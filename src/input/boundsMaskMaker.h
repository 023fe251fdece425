#pragma once

#include "ofxCvGrayscaleImage.h"

// The small body mask that the arm tracking tests against: the frame's two-level
// mask (grey above 3), its left 630 by 480 pixels shrunk to one eighth with linear
// interpolation, then softened with a 17 by 17 box blur.
class boundsMaskMaker {
public:
    // current: a copy of the depth frame; it is thresholded in place and keeps the
    // full-size two-level mask. bounds: receives the mask; an unallocated one is
    // allocated at one eighth of current's size (integer division).
    static void make(ofxCvGrayscaleImage& current, ofxCvGrayscaleImage& bounds);
};
