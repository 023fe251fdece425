/*
 * Assigns RGB images: another image goes through the base's ROI copy, a byte array through
 * setFromPixels at this image's own size.
 */
#include "ofxCvColorImage.h"

ofxCvColorImage& ofxCvColorImage::operator=(const ofxCvColorImage& mom) {
    copyFrom(mom, "operator=");
    return *this;
}

ofxCvColorImage& ofxCvColorImage::operator=(const unsigned char* pixels) {
    if (!checkAllocated("operator=")) return *this;
    setFromPixels(pixels, cvImage.cols, cvImage.rows);
    return *this;
}
