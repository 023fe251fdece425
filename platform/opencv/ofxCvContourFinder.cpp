#include "ofxCvContourFinder.h"

#include <algorithm>
#include <cmath>

#include "ofGraphics.h"
#include "ofLog.h"

namespace {
ofxCvBlob blobFromContour(const std::vector<cv::Point>& contour, double area, bool isHole) {
    ofxCvBlob blob;
    blob.area = float(area);
    blob.length = float(cv::arcLength(contour, true));
    cv::Rect box = cv::boundingRect(contour);
    blob.boundingRect.set(float(box.x), float(box.y), float(box.width), float(box.height));
    cv::Moments m = cv::moments(contour);
    if (m.m00 != 0) {
        blob.centroid.set(float(m.m10 / m.m00), float(m.m01 / m.m00));
    } else {
        // An outline that encloses nothing (a line): the mean of its points.
        cv::Scalar mean = cv::mean(contour);
        blob.centroid.set(float(mean[0]), float(mean[1]));
    }
    blob.hole = isHole;
    blob.pts.reserve(contour.size());
    for (const cv::Point& p : contour) blob.pts.emplace_back(float(p.x), float(p.y), 0.0f);
    blob.nPts = int(blob.pts.size());
    return blob;
}
}  // namespace

int ofxCvContourFinder::findContours(const ofxCvGrayscaleImage& input, int minArea, int maxArea, int nConsidered,
                                     bool bFindHoles, bool bUseApproximation) {
    blobs.clear();
    nBlobs = 0;
    if (!input.isAllocated()) {
        ofLog(OF_LOG_ERROR, "ofxCvContourFinder::findContours: image not allocated");
        return 0;
    }
    searchedWidth = input.getCvMat().cols;
    searchedHeight = input.getCvMat().rows;
    ofRectangle roi = input.getROI();
    cv::Rect region(int(roi.x), int(roi.y), int(roi.width), int(roi.height));

    // The old contour tracer treated the one-pixel frame of the image as background, so a
    // blob touching the edge ended one pixel inside it; OpenCV 4 traces along the edge pixels
    // instead. Searching only the inside of the frame keeps the old areas and outlines, which
    // the tracking's size limits were tuned on: OpenCV pads what it searches with zeros (on a
    // copy of its own; the input is not changed).
    if (region.width > 2 && region.height > 2) {
        const cv::Rect inside(region.x + 1, region.y + 1, region.width - 2, region.height - 2);
        // Two levels (outer outlines and the holes in them) tell a hole by its parent.
        int mode = bFindHoles ? cv::RETR_CCOMP : cv::RETR_EXTERNAL;
        int method = bUseApproximation ? cv::CHAIN_APPROX_SIMPLE : cv::CHAIN_APPROX_NONE;
        cv::findContours(input.getCvMat()(inside), contours, hierarchy, mode, method, inside.tl());
    } else {
        contours.clear();
        hierarchy.clear();
    }

    for (size_t i = 0; i < contours.size(); i++) {
        double area = std::fabs(cv::contourArea(contours[i]));
        if (area > minArea && area < maxArea) blobs.push_back(blobFromContour(contours[i], area, hierarchy[i][3] >= 0));
    }
    std::stable_sort(blobs.begin(), blobs.end(),
                     [](const ofxCvBlob& a, const ofxCvBlob& b) { return a.area > b.area; });
    if (int(blobs.size()) > std::max(nConsidered, 0)) blobs.resize(size_t(std::max(nConsidered, 0)));
    nBlobs = int(blobs.size());
    return nBlobs;
}

void ofxCvContourFinder::draw(float x, float y) { draw(x, y, getWidth(), getHeight()); }

// Each blob's bounding box, then its outline, scaled from the searched image into the
// rectangle; the caller's style and transformation are left as they were.
void ofxCvContourFinder::draw(float x, float y, float w, float h) {
    if (searchedWidth <= 0 || searchedHeight <= 0) return;
    ofPushStyle();
    ofPushMatrix();
    ofTranslate(x, y);
    ofScale(w / searchedWidth, h / searchedHeight);
    ofNoFill();
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofSetColor(255, 0, 170);
    for (const ofxCvBlob& blob : blobs) ofRect(blob.boundingRect);
    ofSetColor(0, 200, 255);
    for (const ofxCvBlob& blob : blobs) {
        ofBeginShape();
        for (const ofPoint& p : blob.pts) ofVertex(p);
        ofEndShape(true);
    }
    ofPopMatrix();
    ofPopStyle();
}
