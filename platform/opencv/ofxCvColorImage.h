#pragma once

#include "ofxCvImage.h"

// 8-bit RGB image (red first), as movies and cameras deliver their frames.
class ofxCvColorImage : public ofxCvImage {
public:
    ofxCvColorImage() : ofxCvImage(CV_8UC3) {}
    ofxCvColorImage(const ofxCvColorImage& mom) : ofxCvImage(mom) {}

    // Copies the source's ROI into this image's ROI; an unallocated image is
    // first allocated at that size, a mismatched one is refused.
    ofxCvColorImage& operator=(const ofxCvColorImage& mom);
    // Copies width x height x 3 bytes (this image's own size) from pixels.
    ofxCvColorImage& operator=(const unsigned char* pixels);

protected:
    const char* className() const override { return "ofxCvColorImage"; }
};
