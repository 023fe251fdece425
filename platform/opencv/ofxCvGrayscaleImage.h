#pragma once

#include "ofxCvImage.h"

class ofxCvColorImage;
class ofxCvFloatImage;

// 8-bit single-channel image: depth frames, masks and working images.
class ofxCvGrayscaleImage : public ofxCvImage {
public:
    ofxCvGrayscaleImage() : ofxCvImage(CV_8UC1) {}
    ofxCvGrayscaleImage(const ofxCvGrayscaleImage& mom) : ofxCvImage(mom) {}

    // Copies the source's ROI into this image's ROI; an unallocated image is
    // first allocated at that size, a mismatched one is refused.
    ofxCvGrayscaleImage& operator=(const ofxCvGrayscaleImage& mom);
    // Grey from RGB: 0.299 R + 0.587 G + 0.114 B.
    ofxCvGrayscaleImage& operator=(const ofxCvColorImage& mom);
    // Maps the float image's native range onto 0 to 255 (clamped).
    ofxCvGrayscaleImage& operator=(const ofxCvFloatImage& mom);
    // Copies width x height bytes (this image's own size) from pixels.
    ofxCvGrayscaleImage& operator=(const unsigned char* pixels);
    // Per-pixel difference this - mom, saturating at 0.
    ofxCvGrayscaleImage& operator-=(const ofxCvGrayscaleImage& mom);

    // Pixels strictly greater than value become 255, all others 0.
    void threshold(int value);
    // This image becomes |this - mom|.
    void absDiff(const ofxCvGrayscaleImage& mom);
    // This image becomes |mom - dad|.
    void absDiff(const ofxCvGrayscaleImage& mom, const ofxCvGrayscaleImage& dad);

protected:
    const char* className() const override { return "ofxCvGrayscaleImage"; }
};
