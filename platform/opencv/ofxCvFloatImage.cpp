/*
 * Converts between float pixels and 8-bit grey through the native range. Grey g comes in as g /
 * toByteScale + scaleMin, and a float v goes out as v * toByteScale + toByteOffset, clamped to 0
 * to 255. Whole-image writes go through prepareFor, which allocates an empty image at the given
 * size and refuses any other size. ROI copies go through the base's prepareFrom, which sizes an
 * empty image from the source's ROI.
 */
#include "ofxCvFloatImage.h"

#include <cmath>
#include <cstring>

#include "ofLog.h"
#include "ofxCvGrayscaleImage.h"

void ofxCvFloatImage::setNativeScale(float min, float max) {
    if (!(min < max) || !std::isfinite(min) || !std::isfinite(max)) {
        ofLog(OF_LOG_ERROR, "%s::setNativeScale: invalid range %g to %g", className(), min, max);
        return;
    }
    scaleMin = min;
    scaleMax = max;
}

ofxCvFloatImage& ofxCvFloatImage::operator=(const ofxCvFloatImage& mom) {
    copyFrom(mom, "operator=");
    return *this;
}

ofxCvFloatImage& ofxCvFloatImage::operator=(const ofxCvGrayscaleImage& mom) {
    if (!prepareFrom(mom, "operator=")) return *this;
    cv::Mat target = roiView();
    // Example: with range -1 to 1, toByteScale is 127.5, so grey 255 becomes 255 / 127.5 - 1 = 1
    // and grey 0 becomes -1.
    roiOf(mom).convertTo(target, CV_32F, 1.0 / toByteScale(), scaleMin);
    flagImageChanged();
    return *this;
}

float* ofxCvFloatImage::getPixelsAsFloats() {
    if (!checkAllocated("getPixelsAsFloats")) return nullptr;
    return cvImage.ptr<float>();
}

unsigned char* ofxCvFloatImage::getPixels() {
    if (!checkAllocated("getPixels")) return nullptr;
    // convertTo saturates to 8 bits, so values below scaleMin give 0 and values above scaleMax
    // give 255.
    cvImage.convertTo(bytes, CV_8U, toByteScale(), toByteOffset());
    return bytes.data;
}

bool ofxCvFloatImage::prepareFor(int w, int h, const char* operation) {
    if (!isAllocated()) allocate(w, h);
    if (!isAllocated()) return false;
    if (w != cvImage.cols || h != cvImage.rows) {
        ofLog(OF_LOG_ERROR, "%s::%s: size %d x %d does not match the %d x %d image", className(), operation, w, h,
              cvImage.cols, cvImage.rows);
        return false;
    }
    return true;
}

void ofxCvFloatImage::setFromPixels(const unsigned char* pixels, int w, int h) {
    if (pixels == nullptr) {
        ofLog(OF_LOG_ERROR, "%s::setFromPixels: no pixels given", className());
        return;
    }
    if (!prepareFor(w, h, "setFromPixels")) return;
    cv::Mat source(h, w, CV_8UC1, const_cast<unsigned char*>(pixels));
    // Writes the whole image and ignores the ROI, with the same mapping as assignment from a grey
    // image.
    source.convertTo(cvImage, CV_32F, 1.0 / toByteScale(), scaleMin);
    flagImageChanged();
}

void ofxCvFloatImage::setFromPixels(const float* pixels, int w, int h) {
    if (pixels == nullptr) {
        ofLog(OF_LOG_ERROR, "%s::setFromPixels: no pixels given", className());
        return;
    }
    if (!prepareFor(w, h, "setFromPixels")) return;
    // The caller may hand back the array getPixelsAsFloats gave it.
    if (pixels != cvImage.ptr<float>()) std::memcpy(cvImage.data, pixels, cvImage.total() * sizeof(float));
    flagImageChanged();
}
