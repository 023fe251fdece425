#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "ofBaseTypes.h"
#include "ofRectangle.h"
#include "ofTexture.h"
#include "ofVec3f.h"

// Shared base of the grey, colour and float images: one OpenCV matrix with a
// region of interest (ROI). Filters, copies, scaling and warps read and write
// only the ROI, which is the whole image unless setROI narrows it; the pixel
// array (getPixels, setFromPixels) always covers the whole image, rows packed.
// Misuse (an unallocated or mismatched image, a bad size) logs an error line and
// leaves the image as it was.
class ofxCvImage : public ofBaseDraws {
public:
    ~ofxCvImage() override = default;

    // New pixels are 0; the ROI becomes the whole image. A size below 1 logs an error.
    void allocate(int w, int h);
    // Releases the pixels; the image is unallocated again (width and height 0).
    void clear();
    bool isAllocated() const { return !cvImage.empty(); }

    float getWidth() override { return float(cvImage.cols); }
    float getHeight() override { return float(cvImage.rows); }

    void setUseTexture(bool bUse) { bUseTexture = bUse; }
    bool getUseTexture() const { return bUseTexture; }
    // Marks the pixels as changed since the last upload for drawing.
    void flagImageChanged() { bTextureDirty = true; }
    bool isImageChanged() const { return bTextureDirty; }

    // The rectangle is truncated to whole pixels and clamped into the image; a
    // rectangle with nothing inside the image is refused.
    void setROI(int x, int y, int w, int h);
    void setROI(const ofRectangle& rect);
    ofRectangle getROI() const;
    void resetROI();

    // The whole image, rows packed without gaps; nullptr when unallocated.
    virtual unsigned char* getPixels();
    // Copies w by h pixels (rows packed) into the whole image. An unallocated
    // image is allocated at w by h; an allocated one must already have that size.
    virtual void setFromPixels(const unsigned char* pixels, int w, int h);

    // Every ROI pixel (every channel) becomes value.
    void set(float value);
    // One 3 by 3 minimum filter; beyond the edge counts as not eroding.
    void erode();
    // One 3 by 3 maximum filter; beyond the edge counts as not dilating.
    void dilate();
    // value by value mean (box) filter, an even value raised by one; the border is replicated.
    void blur(int value = 3);
    // Upside down when bFlipVertically, left-right when bFlipHorizontally.
    void mirror(bool bFlipVertically, bool bFlipHorizontally);

    // Resizes the source's ROI into this image's ROI. interpolationMethod takes
    // OpenCV's codes: 0 nearest, 1 linear, 2 cubic, 3 area, 4 Lanczos.
    void scaleIntoMe(const ofxCvImage& mom, int interpolationMethod = cv::INTER_NEAREST);
    // Perspective warp of the source's ROI into this image's ROI, taking the four
    // source corners onto the four destination corners; linear interpolation,
    // pixels that come from outside the source become 0.
    void warpIntoMe(const ofxCvImage& mom, const ofPoint srcPoints[4], const ofPoint dstPoints[4]);

    // The underlying matrix of the whole image, for OpenCV calls of one's own
    // (call flagImageChanged after writing to it).
    cv::Mat& getCvMat() { return cvImage; }
    const cv::Mat& getCvMat() const { return cvImage; }

    // The whole image stretched into the rectangle, in the current colour. The pixels
    // go to the texture again only when the image changed since the last draw.
    using ofBaseDraws::draw;
    void draw(float x, float y) override;
    void draw(float x, float y, float w, float h) override;

protected:
    explicit ofxCvImage(int cvType) : imageType(cvType) {}
    ofxCvImage(const ofxCvImage& mom);
    ofxCvImage& operator=(const ofxCvImage&) = delete;

    virtual const char* className() const = 0;

    // Logs an error naming the operation when the image holds no pixels.
    bool checkAllocated(const char* operation) const;
    // Both images allocated; logs the reason otherwise.
    bool checkSource(const ofxCvImage& mom, const char* operation) const;
    // Both allocated with ROIs of one size.
    bool checkSameSize(const ofxCvImage& mom, const char* operation) const;
    bool checkSameType(const ofxCvImage& mom, const char* operation) const;
    // Allocates an unallocated image at the source's ROI size, then checkSameSize.
    bool prepareFrom(const ofxCvImage& mom, const char* operation);
    // Copies the source's ROI into this image's ROI, allocating an unallocated
    // image at the source's ROI size first.
    void copyFrom(const ofxCvImage& mom, const char* operation);
    cv::Mat roiView() const { return cvImage(roi); }
    static cv::Mat roiOf(const ofxCvImage& image) { return image.roiView(); }
    // Stores a result computed into scratch back into the ROI.
    void storeScratch();

    const int imageType;
    cv::Mat cvImage;
    cv::Mat scratch;  // reused work buffer, so filters allocate once
    cv::Rect roi;
    bool bUseTexture = true;
    bool bTextureDirty = false;
    ofTexture tex;  // what draw shows; a copied image fills its own
};
