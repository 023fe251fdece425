/*
 * Implements the grey image's conversions and per-pixel arithmetic. Each one writes only this
 * image's ROI through a roiView header and then marks the texture stale. Conversions from other
 * types use prepareFrom, so an empty image takes the source's ROI size. The arithmetic uses
 * checkSameSize, so both images must already be allocated with ROIs of one size.
 */
#include "ofxCvGrayscaleImage.h"

#include "ofLog.h"
#include "ofxCvColorImage.h"
#include "ofxCvFloatImage.h"

ofxCvGrayscaleImage& ofxCvGrayscaleImage::operator=(const ofxCvGrayscaleImage& mom) {
    copyFrom(mom, "operator=");
    return *this;
}

ofxCvGrayscaleImage& ofxCvGrayscaleImage::operator=(const ofxCvColorImage& mom) {
    if (!prepareFrom(mom, "operator=")) return *this;
    cv::Mat target = roiView();
    // OpenCV's RGB weights are 0.299, 0.587 and 0.114.
    cv::cvtColor(roiOf(mom), target, cv::COLOR_RGB2GRAY);
    flagImageChanged();
    return *this;
}

ofxCvGrayscaleImage& ofxCvGrayscaleImage::operator=(const ofxCvFloatImage& mom) {
    if (!prepareFrom(mom, "operator=")) return *this;
    // The inverse of the float image's grey mapping. With range 0 to 1, scale is 255, so 0.25
    // becomes 63.75, which convertTo rounds to 64; values outside the range clamp to 0 or 255.
    double scale = 255.0 / (double(mom.getNativeScaleMax()) - mom.getNativeScaleMin());
    cv::Mat target = roiView();
    roiOf(mom).convertTo(target, CV_8U, scale, -double(mom.getNativeScaleMin()) * scale);
    flagImageChanged();
    return *this;
}

ofxCvGrayscaleImage& ofxCvGrayscaleImage::operator=(const unsigned char* pixels) {
    if (!checkAllocated("operator=")) return *this;
    setFromPixels(pixels, cvImage.cols, cvImage.rows);
    return *this;
}

ofxCvGrayscaleImage& ofxCvGrayscaleImage::operator-=(const ofxCvGrayscaleImage& mom) {
    if (!checkSameSize(mom, "operator-=")) return *this;
    cv::Mat target = roiView();
    // subtract saturates on 8 bits, so 10 - 30 gives 0, not 236.
    cv::subtract(target, mom.roiView(), target);
    flagImageChanged();
    return *this;
}

void ofxCvGrayscaleImage::threshold(int value) {
    if (!checkAllocated("threshold")) return;
    cv::Mat target = roiView();
    cv::threshold(target, target, value, 255, cv::THRESH_BINARY);
    flagImageChanged();
}

void ofxCvGrayscaleImage::absDiff(const ofxCvGrayscaleImage& mom) {
    if (!checkSameSize(mom, "absDiff")) return;
    cv::Mat target = roiView();
    cv::absdiff(target, mom.roiView(), target);
    flagImageChanged();
}

void ofxCvGrayscaleImage::absDiff(const ofxCvGrayscaleImage& mom, const ofxCvGrayscaleImage& dad) {
    // prepareFrom may allocate this image at mom's ROI size before dad is checked against it.
    if (!prepareFrom(mom, "absDiff") || !checkSameSize(dad, "absDiff")) return;
    cv::Mat target = roiView();
    cv::absdiff(mom.roiView(), dad.roiView(), target);
    flagImageChanged();
}
