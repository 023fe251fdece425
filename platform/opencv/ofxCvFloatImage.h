#pragma once

#include "ofxCvImage.h"

class ofxCvGrayscaleImage;

// 32-bit float single-channel image. Its native range (0 to 1 unless set) is
// what 8-bit grey 0 to 255 corresponds to when pixels cross between the two.
class ofxCvFloatImage : public ofxCvImage {
public:
    ofxCvFloatImage() : ofxCvImage(CV_32FC1) {}
    ofxCvFloatImage(const ofxCvFloatImage& mom)
        : ofxCvImage(mom), scaleMin(mom.scaleMin), scaleMax(mom.scaleMax) {}

    // min must be below max; otherwise the range stays as it was.
    void setNativeScale(float min, float max);
    float getNativeScaleMin() const { return scaleMin; }
    float getNativeScaleMax() const { return scaleMax; }

    // Copies the source's ROI into this image's ROI (values and native range
    // unchanged); an unallocated image is first allocated at that size.
    ofxCvFloatImage& operator=(const ofxCvFloatImage& mom);
    // Maps grey 0 to 255 onto the native range.
    ofxCvFloatImage& operator=(const ofxCvGrayscaleImage& mom);

    // The whole image as floats, rows packed; nullptr when unallocated.
    float* getPixelsAsFloats();
    // The whole image as 8-bit grey, the native range mapped onto 0 to 255
    // (clamped); valid until the next call.
    unsigned char* getPixels() override;
    // 8-bit grey, mapped onto the native range.
    void setFromPixels(const unsigned char* pixels, int w, int h) override;
    // Raw float values, rows packed; sizes as for the 8-bit form.
    void setFromPixels(const float* pixels, int w, int h);

protected:
    const char* className() const override { return "ofxCvFloatImage"; }

private:
    // Scale and offset that take native values onto 0 to 255.
    double toByteScale() const { return 255.0 / (double(scaleMax) - scaleMin); }
    double toByteOffset() const { return -double(scaleMin) * toByteScale(); }
    bool prepareFor(int w, int h, const char* operation);

    float scaleMin = 0;
    float scaleMax = 1;
    cv::Mat bytes;  // the 8-bit view that getPixels hands out
};
