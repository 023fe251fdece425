/*
 * Implements the shared image base. Most operations first pass a check (checkAllocated,
 * checkSource, checkSameSize or checkSameType); a failed check logs and returns false, so the
 * pixels stay untouched. Filters write their result into the scratch matrix, and storeScratch
 * copies it back into the ROI. Writes end with flagImageChanged, which draw reads to decide
 * whether to upload the pixels to the texture again. roiView returns a header on cvImage's memory,
 * so writing through it changes the image itself.
 */
#include "ofxCvImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ofLog.h"

namespace {
// The filters treat the ROI as an image of its own: its edge is the border.
constexpr int kReplicateBorder = cv::BORDER_REPLICATE | cv::BORDER_ISOLATED;
// With constant padding, OpenCV's morphologyDefaultBorderValue stands in for the outside pixels.
// It is a value that never wins the minimum or the maximum.
constexpr int kMorphologyBorder = cv::BORDER_CONSTANT | cv::BORDER_ISOLATED;

bool isFinite(const ofPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Fails when any three of the four corners are collinear. For each left-out corner it takes the
// cross product of the remaining triangle's two edges (twice its area) and fails below 1e-6.
// Example: for (0,0), (1,0), (2,0), (0,1), leaving out the last gives 1 * 0 - 0 * 2 = 0.
bool spansQuad(const cv::Point2f corners[4]) {
    for (int skip = 0; skip < 4; skip++) {
        cv::Point2f t[3];
        for (int i = 0, n = 0; i < 4; i++)
            if (i != skip) t[n++] = corners[i];
        double cross = double(t[1].x - t[0].x) * (t[2].y - t[0].y) - double(t[1].y - t[0].y) * (t[2].x - t[0].x);
        if (std::fabs(cross) < 1e-6) return false;
    }
    return true;
}
}  // namespace

// Deep copy: clone gives the new image its own pixels, while scratch and tex start empty, so
// bTextureDirty makes the first draw upload.
ofxCvImage::ofxCvImage(const ofxCvImage& mom)
    : ofBaseDraws(mom),
      imageType(mom.imageType),
      cvImage(mom.cvImage.clone()),
      roi(mom.roi),
      bUseTexture(mom.bUseTexture),
      bTextureDirty(true) {}

void ofxCvImage::allocate(int w, int h) {
    if (w < 1 || h < 1) {
        ofLog(OF_LOG_ERROR, "%s::allocate: invalid size %d x %d", className(), w, h);
        return;
    }
    // create() keeps the buffer when the size is unchanged; a fresh one is continuous.
    cvImage.create(h, w, imageType);
    // Zeroing is needed because create() keeps the old contents when the size and type are
    // unchanged.
    cvImage.setTo(cv::Scalar::all(0));
    roi = cv::Rect(0, 0, w, h);
    flagImageChanged();
}

// The texture and its dirty flag are left as they are; draw skips an unallocated image.
void ofxCvImage::clear() {
    cvImage.release();
    scratch.release();
    roi = cv::Rect();
}

bool ofxCvImage::checkAllocated(const char* operation) const {
    if (isAllocated()) return true;
    ofLog(OF_LOG_ERROR, "%s::%s: image not allocated", className(), operation);
    return false;
}

bool ofxCvImage::checkSource(const ofxCvImage& mom, const char* operation) const {
    if (!checkAllocated(operation)) return false;
    if (!mom.isAllocated()) {
        ofLog(OF_LOG_ERROR, "%s::%s: source image not allocated", className(), operation);
        return false;
    }
    return true;
}

// Compares ROI sizes, not whole-image sizes: a 640 x 480 image with a 100 x 100 ROI matches a 100
// x 100 image.
bool ofxCvImage::checkSameSize(const ofxCvImage& mom, const char* operation) const {
    if (!checkSource(mom, operation)) return false;
    if (mom.roi.size() != roi.size()) {
        ofLog(OF_LOG_ERROR, "%s::%s: images need to match in size (%d x %d into %d x %d)", className(),
              operation, mom.roi.width, mom.roi.height, roi.width, roi.height);
        return false;
    }
    return true;
}

bool ofxCvImage::checkSameType(const ofxCvImage& mom, const char* operation) const {
    if (mom.imageType == imageType) return true;
    ofLog(OF_LOG_ERROR, "%s::%s: source is a %s, pixel types differ", className(), operation, mom.className());
    return false;
}

// A fresh allocation's ROI is the whole image, so its size equals the source's ROI. An unallocated
// source is left for checkSameSize to report.
bool ofxCvImage::prepareFrom(const ofxCvImage& mom, const char* operation) {
    if (!isAllocated() && mom.isAllocated()) allocate(mom.roi.width, mom.roi.height);
    return checkSameSize(mom, operation);
}

void ofxCvImage::copyFrom(const ofxCvImage& mom, const char* operation) {
    if (&mom == this) return;
    if (!prepareFrom(mom, operation) || !checkSameType(mom, operation)) return;
    cv::Mat target = roiView();
    mom.roiView().copyTo(target);
    flagImageChanged();
}

// Callers must have put a result of exactly the ROI's size and type into scratch. Otherwise copyTo
// would give target new memory and the image would stay as it was.
void ofxCvImage::storeScratch() {
    cv::Mat target = roiView();
    scratch.copyTo(target);
    flagImageChanged();
}

void ofxCvImage::setROI(int x, int y, int w, int h) {
    if (!checkAllocated("setROI")) return;
    // Example: the intersection turns 600, 400, 100 x 100 on a 640 x 480 image into 600, 400, 40 x
    // 80.
    cv::Rect clamped = cv::Rect(x, y, w, h) & cv::Rect(0, 0, cvImage.cols, cvImage.rows);
    if (w < 1 || h < 1 || clamped.empty()) {
        ofLog(OF_LOG_ERROR, "%s::setROI: region %d, %d, %d x %d lies outside the %d x %d image", className(), x,
              y, w, h, cvImage.cols, cvImage.rows);
        return;
    }
    roi = clamped;
}

void ofxCvImage::setROI(const ofRectangle& rect) {
    setROI(int(rect.x), int(rect.y), int(rect.width), int(rect.height));
}

ofRectangle ofxCvImage::getROI() const {
    return ofRectangle(float(roi.x), float(roi.y), float(roi.width), float(roi.height));
}

// On an unallocated image this gives an empty ROI.
void ofxCvImage::resetROI() { roi = cv::Rect(0, 0, cvImage.cols, cvImage.rows); }

unsigned char* ofxCvImage::getPixels() {
    if (!checkAllocated("getPixels")) return nullptr;
    return cvImage.data;
}

void ofxCvImage::setFromPixels(const unsigned char* pixels, int w, int h) {
    if (pixels == nullptr) {
        ofLog(OF_LOG_ERROR, "%s::setFromPixels: no pixels given", className());
        return;
    }
    if (!isAllocated()) allocate(w, h);
    if (!isAllocated()) return;
    if (w != cvImage.cols || h != cvImage.rows) {
        ofLog(OF_LOG_ERROR, "%s::setFromPixels: size %d x %d does not match the %d x %d image", className(), w, h,
              cvImage.cols, cvImage.rows);
        return;
    }
    // The caller may hand back the array getPixels gave it.
    if (pixels != cvImage.data) std::memcpy(cvImage.data, pixels, cvImage.total() * cvImage.elemSize());
    flagImageChanged();
}

void ofxCvImage::set(float value) {
    if (!checkAllocated("set")) return;
    // The value is saturated to the pixel type: 300 on an 8-bit image gives 255.
    roiView().setTo(cv::Scalar::all(value));
    flagImageChanged();
}

void ofxCvImage::erode() {
    if (!checkAllocated("erode")) return;
    // The empty kernel with anchor -1, -1 is OpenCV's 3 by 3 square centred on each pixel.
    cv::erode(roiView(), scratch, cv::Mat(), cv::Point(-1, -1), 1, kMorphologyBorder,
              cv::morphologyDefaultBorderValue());
    storeScratch();
}

void ofxCvImage::dilate() {
    if (!checkAllocated("dilate")) return;
    cv::dilate(roiView(), scratch, cv::Mat(), cv::Point(-1, -1), 1, kMorphologyBorder,
               cv::morphologyDefaultBorderValue());
    storeScratch();
}

void ofxCvImage::blur(int value) {
    if (!checkAllocated("blur")) return;
    if (value < 0) {
        ofLog(OF_LOG_ERROR, "%s::blur: negative size %d", className(), value);
        return;
    }
    // Example: 4 becomes 5, and 0 becomes 1, which leaves the image unchanged.
    if (value % 2 == 0) value++;
    cv::blur(roiView(), scratch, cv::Size(value, value), cv::Point(-1, -1), kReplicateBorder);
    storeScratch();
}

void ofxCvImage::mirror(bool bFlipVertically, bool bFlipHorizontally) {
    if (!checkAllocated("mirror")) return;
    if (!bFlipVertically && !bFlipHorizontally) return;
    // OpenCV's codes: 0 flips around the x axis, 1 around the y axis, -1 both.
    int flipCode = bFlipVertically && bFlipHorizontally ? -1 : (bFlipVertically ? 0 : 1);
    cv::flip(roiView(), scratch, flipCode);
    storeScratch();
}

void ofxCvImage::scaleIntoMe(const ofxCvImage& mom, int interpolationMethod) {
    if (!checkSource(mom, "scaleIntoMe") || !checkSameType(mom, "scaleIntoMe")) return;
    // Only codes 0 to 4 are accepted; any larger value, including OpenCV flag bits, is refused.
    if (interpolationMethod < cv::INTER_NEAREST || interpolationMethod > cv::INTER_LANCZOS4) {
        ofLog(OF_LOG_ERROR, "%s::scaleIntoMe: unknown interpolation method %d", className(), interpolationMethod);
        return;
    }
    if (mom.cvImage.data == cvImage.data) {
        // Through scratch, so that an image may scale a region of itself.
        cv::resize(mom.roiView(), scratch, roi.size(), 0, 0, interpolationMethod);
        storeScratch();
        return;
    }
    // Straight into the ROI: a view of the size asked for is written in place.
    cv::Mat target = roiView();
    cv::resize(mom.roiView(), target, roi.size(), 0, 0, interpolationMethod);
    flagImageChanged();
}

void ofxCvImage::warpIntoMe(const ofxCvImage& mom, const ofPoint srcPoints[4], const ofPoint dstPoints[4]) {
    if (!checkSource(mom, "warpIntoMe") || !checkSameType(mom, "warpIntoMe")) return;
    if (srcPoints == nullptr || dstPoints == nullptr) {
        ofLog(OF_LOG_ERROR, "%s::warpIntoMe: corner points missing", className());
        return;
    }
    cv::Point2f src[4], dst[4];
    // Every corner is checked before any is used, so one NaN or infinity stops the warp and leaves
    // the image unchanged.
    for (int i = 0; i < 4; i++) {
        if (!isFinite(srcPoints[i]) || !isFinite(dstPoints[i])) {
            ofLog(OF_LOG_ERROR, "%s::warpIntoMe: corner %d is not a finite point", className(), i);
            return;
        }
        src[i] = cv::Point2f(srcPoints[i].x, srcPoints[i].y);
        dst[i] = cv::Point2f(dstPoints[i].x, dstPoints[i].y);
    }
    // Three corners on one line (or two that coincide) leave no perspective
    // transform; OpenCV would map everything onto one point or blow up.
    if (!spansQuad(src) || !spansQuad(dst)) {
        ofLog(OF_LOG_ERROR, "%s::warpIntoMe: the corners do not span a quad", className());
        return;
    }
    // Corner coordinates are relative to each ROI's top-left, since both matrices are ROI views.
    // warpPerspective applies the inverse of this homography to find, for each destination pixel,
    // its source position.
    cv::Mat transform = cv::getPerspectiveTransform(src, dst);
    cv::warpPerspective(mom.roiView(), scratch, transform, roi.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                        cv::Scalar::all(0));
    storeScratch();
}

void ofxCvImage::draw(float x, float y) { draw(x, y, getWidth(), getHeight()); }

void ofxCvImage::draw(float x, float y, float w, float h) {
    if (!bUseTexture || !isAllocated()) return;
    // Also uploads when the texture is still empty, as after a copy. The whole image goes up at
    // its own size, whatever the ROI.
    if (bTextureDirty || !tex.isAllocated()) {
        // Float images hand out their 8-bit form here.
        tex.loadData(getPixels(), cvImage.cols, cvImage.rows, cvImage.channels() == 3 ? GL_RGB : GL_LUMINANCE);
        bTextureDirty = false;
    }
    tex.draw(x, y, w, h);
}
