/*
 * Finds a thumb in a hand region of a grey image and measures its angle. updateAlt2 is the entry
 * point and runs each step in order: it checks the input, cuts a square around the centre,
 * thresholds that square just above the centre's average grey, and scales it into a half-size
 * mask. It then fills the largest blob, smooths that blob's outline, and walks the outline's tips
 * and valleys for a tip–valley–tip triple. makeHandMask must run before the contour searches,
 * because they read the handReach it leaves. The angle and confidence are smoothed across calls.
 * When frontScore is high and no thumb is found, a second pass looks for a front-facing thumb in
 * frontCrop; draw then shows the stored state.
 */
#include "handTracker.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "cvUtils.h"
#include "lineUtils.h"
#include "ofControlPanel.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofUtils.h"
#include "panelValues.h"

namespace {

// Direction from `from` to `to` in degrees.
float directionOf(const ofVec3f& from, const ofVec3f& to) {
    // atan2 takes y first, and image y grows downward, so a target straight below gives 90 and one
    // straight above gives -90.
    return float(std::atan2(to.y - from.y, to.x - from.x) * RAD_TO_DEG);
}

bool isListed(const std::vector<char>& flags, int index) { return flags[size_t(index)] != 0; }

// Turns an index list into a per-outline-index lookup; indices outside [0, count) are dropped and
// duplicates just set the same flag. Example: {2, 7, -1} with count 5 gives [0,0,1,0,0].
std::vector<char> flagsOf(const std::vector<int>& indices, size_t count) {
    std::vector<char> flags(count, 0);
    for (int i : indices) {
        if (i >= 0 && size_t(i) < count) flags[size_t(i)] = 1;
    }
    return flags;
}

bool isOutlineIndex(int index, const ofPolyline& outline) { return index >= 0 && size_t(index) < outline.size(); }

}  // namespace

handTracker::handTracker()
    : frontTilt(0),
      firstTipAngle(0),
      secondTipAngle(0),
      frontScore(0),
      bFrontMode(false),
      bFrontThumb(false),
      bThumbFound(false),
      thumbConfidence(0),
      thumbAngleRaw(0),
      thumbAngleSmoothed(0) {}

handTracker::~handTracker() = default;

float handTracker::getHeight() { return frontImage.getHeight(); }

float handTracker::getWidth() { return frontImage.getWidth(); }

bool handTracker::passesEntryGuard(ofxCvGrayscaleImage& image, ofVec3f centre, float size) {
    const float W = image.getWidth();
    const float H = image.getHeight();
    // Written as negations so that a NaN size or width also fails.
    if (!(size > 8) || !(W > 0)) return false;
    // Example: with width 640, size must lie strictly between 8 and 384.
    if (!(double(size) < 0.6 * double(W))) return false;
    if (!(centre.x > 0 && centre.x < W && centre.y > 0 && centre.y < H)) return false;
    // The half-size working images need at least one row and column.
    return int(W * 0.5) >= 1 && int(H * 0.5) >= 1;
}

void handTracker::prepareImages(ofxCvGrayscaleImage& image, int side) {
    // Allocated only once, at half the first image's size; later images of another size keep these
    // sizes.
    if (handMask.getWidth() == 0) {
        const int wm = int(image.getWidth() * 0.5);
        const int hm = int(image.getHeight() * 0.5);
        handMask.allocate(wm, hm);
        handMask.set(0);
        frontImage.allocate(wm, hm);
        frontImage.set(0);
    }
    // The crops follow every change of the region's side.
    if (handCrop.getWidth() == 0 || int(handCrop.getWidth()) != side) {
        // Cleared first so that allocate takes the new side.
        handCrop.clear();
        frontCrop.clear();
        handCrop.allocate(side, side);
        handCrop.set(0);
        frontCrop.allocate(side, side);
        frontCrop.set(0);
    }
}

void handTracker::cutHand(ofxCvGrayscaleImage& image, ofVec3f centre, int side) {
    // Centred on the truncated centre: an odd side leaves the corner half a pixel off
    // the grid, and setROI truncates it. A region cut short at an image edge is
    // stretched to the full square.
    image.setROI(ofRectangle(float(int(centre.x)) - side / 2.0f, float(int(centre.y)) - side / 2.0f, float(side),
                             float(side)));
    handCrop.scaleIntoMe(image, cv::INTER_LINEAR);
    // An unthresholded copy for the front-facing pass, since makeHandMask thresholds handCrop in
    // place.
    frontCrop = handCrop;
    image.resetROI();
}

void handTracker::makeHandMask(int cut) {
    handCrop.threshold(cut);
    handCrop.blur(panelI("skelHandBlur"));
    handMask.scaleIntoMe(handCrop, cv::INTER_LINEAR);
    // The blur softens the cut crop; after scaling, this second threshold makes the mask binary
    // again.
    const int postBlurThresh = panelI("handPostBlurThresh");
    handMask.threshold(postBlurThresh);
    // Beyond the reach of the crop's non-zero pixels the mask is 0 (unless a negative threshold
    // made it 255): the searches in it need only that part.
    const cv::Mat& crop = handCrop.getCvMat();
    const cv::Mat& mask = handMask.getCvMat();
    // Example: a 100-pixel crop with box (40,40,20,20) into a 320x240 mask gives sx 3.2 and sy
    // 2.4. That yields x from floor(38*3.2)=121 to ceil(62*3.2)=199 and y from 91 to 149, so the
    // reach is (121,91,78,58). An all-zero crop gives an empty reach, so the whole mask is
    // searched.
    handReach = postBlurThresh < 0 ? cv::Rect(cv::Point(0, 0), mask.size())
                                   : cvUtils::reachOfScaling(cv::boundingRect(crop), crop.size(), mask.size());
}

void handTracker::fillLargestBlob() {
    // Closes holes inside the hand.
    if (cvUtils::findContoursWithin(fillFinder, handMask, handReach, 0, 10000000, 3, false, false) == 0) return;
    // The finder sorts blobs by area, so blob 0 is the largest.
    const std::vector<ofPoint>& pts = fillFinder.blobs[0].pts;
    std::vector<cv::Point> polygon;
    polygon.reserve(pts.size());
    for (const ofPoint& p : pts) polygon.emplace_back(int(p.x), int(p.y));
    cv::fillPoly(handMask.getCvMat(), std::vector<std::vector<cv::Point>>{polygon}, cv::Scalar(255));
    handMask.flagImageChanged();
}

void handTracker::followOutline(const ofxCvBlob& blob) {
    handOutline.addVertices(blob.pts);
    handOutline.close();
    // A smoothing size beyond the outline's length would read past its ends.
    int smoothing = std::min(panelI("handContourSmooth"), int(handOutline.size()));
    handOutline = handOutline.getSmoothed(smoothing, 0.5f);
}

void handTracker::removeTipsAtRightEdge() {
    // Example: a 320-wide mask drops the tips at x ≥ 307.2.
    const float edge = 0.96f * handMask.getWidth();
    tipIndices.erase(std::remove_if(tipIndices.begin(), tipIndices.end(),
                                    [&](int i) { return handOutline[size_t(i)].x >= edge; }),
                     tipIndices.end());
}

// Walks the outline from index 0: tip1 is the last tip before the first valley that
// follows a tip, tip2 the first tip after it, the valley the middle of the valleys met.
bool handTracker::findThumbTriple(ofVec3f& tip1, ofVec3f& valley, ofVec3f& tip2) const {
    enum class walk { none, tip, valley };
    const size_t n = handOutline.size();
    const std::vector<char> isTip = flagsOf(tipIndices, n);
    const std::vector<char> isValley = flagsOf(valleyIndices, n);
    std::vector<int> valleys;
    walk state = walk::none;
    // A tip seen after a valley ends the walk; until then each new tip replaces tip1. Example:
    // tips {1,3,8} and valleys {5,6} give tip1 = point 3, valleys [5,6], and tip2 = point 8 with
    // valley = point 6. An index listed as both tip and valley ends the walk at once with that
    // point as tip2, and also as tip1 if no valley came before.
    for (int k = 0; size_t(k) < n; k++) {
        if ((state == walk::none || state == walk::tip) && isListed(isTip, k)) {
            tip1 = handOutline[size_t(k)];
            state = walk::tip;
        }
        if ((state == walk::tip || state == walk::valley) && isListed(isValley, k)) {
            valleys.push_back(k);
            if (isListed(isTip, k)) {
                tip2 = handOutline[size_t(k)];
                valley = handOutline[size_t(valleys[valleys.size() / 2])];
                return true;
            }
            state = walk::valley;
        } else if (state == walk::valley && isListed(isTip, k)) {
            tip2 = handOutline[size_t(k)];
            valley = handOutline[size_t(valleys[valleys.size() / 2])];
            return true;
        }
    }
    return false;
}

bool handTracker::measureThumb(const ofVec3f& tip1, const ofVec3f& valley, const ofVec3f& tip2, float minThumbLen) {
    // The mean distance from the valley to each tip. Equal tips, as in the both-listed case, give
    // 0 and are refused.
    const float armLength = ((tip1 - valley).length() + (tip2 - valley).length()) / 2;
    if (armLength <= 0 || armLength <= minThumbLen) return false;
    thumbTriple = {tip1, valley, tip2};
    firstTipAngle = directionOf(valley, tip1);
    secondTipAngle = directionOf(valley, tip2);
    // The signed turn from the second tip's direction to the first, wrapped into (-180, 180].
    // Example: first -150 and second 150 give 60, which passes.
    thumbAngleRaw = -ofAngleDifferenceDegrees(firstTipAngle, secondTipAngle);
    // The fingers may not leave the valley upward and to the right.
    const bool firstTipAllowed = !(firstTipAngle > -120 && firstTipAngle < 0);
    return thumbAngleRaw > 0 && thumbAngleRaw < 160 && firstTipAllowed;
}

void handTracker::updateAlt2(ofxCvGrayscaleImage& image, armModel& model, ofVec3f centre, float size, int backCutoff,
                             float tipAngle, float valleyAngle, int steps, float thumbLenFactor) {
    if (!passesEntryGuard(image, centre, size)) return;

    const int side = int(size);
    prepareImages(image, side);
    cutHand(image, centre, side);

    // The window is half the side across, centred on the point in the full image, since the ROI is
    // reset by now.
    const float radius = side * 0.25f;
    const float maxDepth = cvUtils::getMaxPixelColor(image, centre, radius);
    const float avgDepth = cvUtils::getAveragePixelColor(image, centre, radius);

    // Example: average 120 and backCutoff 10 cut at 130.
    makeHandMask(int(backCutoff + avgDepth));
    fillLargestBlob();

    handOutline.clear();
    thumbTriple.clear();
    bThumbFound = false;
    bFrontThumb = false;
    const float wm = handMask.getWidth();
    const float hm = handMask.getHeight();
    // Example: a 320-wide mask and a factor of 0.1 need arms longer than 32.
    const float minThumbLen = wm * thumbLenFactor;
    // Drops 8% each call.
    frontScore *= 0.92f;

    bool thumb = false;
    // 56% of the mask; for 320x240 this is 43008.
    const int maxArea = int(double(hm) * 0.7 * double(wm) * 0.8);
    if (cvUtils::findContoursWithin(handFinder, handMask, handReach, 10, maxArea, 3, false, false) > 0) {
        const ofxCvBlob& blob = handFinder.blobs[0];
        // forearmAngle takes its step only on calls that find a hand blob.
        model.followForearm();

        // Pointing straight left with a hand not much wider than tall: no thumb to see.
        const bool pointing = std::fabs(ofAngleDifferenceDegrees(model.forearmAngle, 0)) < 30 &&
                              blob.boundingRect.height / blob.boundingRect.width > 0.9f;
        if (pointing) {
            thumbAngleRaw = 0;
            thumbAngleSmoothed = ofLerp(thumbAngleSmoothed, 0, 0.2f);
        }

        followOutline(blob);
        tipIndices = lineUtils::getPeaks(handOutline, tipAngle, steps, false, true,
                                         panelI("peakSkipAllowedForHand"));
        valleyIndices = lineUtils::getPeaks(handOutline, valleyAngle, steps, true, true,
                                            panelI("peakSkipAllowedForHand"));
        removeTipsAtRightEdge();

        ofVec3f tip1, valley, tip2;
        if (tipIndices.size() >= 2 && !valleyIndices.empty() && findThumbTriple(tip1, valley, tip2)) {
            // Even when refused, measureThumb may have set the triple and angles; the triple stays
            // for drawing.
            thumb = measureThumb(tip1, valley, tip2, minThumbLen) && !pointing;
        }
    }

    if (thumb) {
        bThumbFound = true;
        // Example: smoothed 0 and raw 60 give 12.
        thumbAngleSmoothed = ofLerp(thumbAngleSmoothed, thumbAngleRaw, 0.2f);
        thumbConfidence = ofLerp(thumbConfidence, 1, 0.1f);
    } else {
        bThumbFound = false;
        thumbAngleRaw = 0;
        thumbAngleSmoothed = ofLerp(thumbAngleSmoothed, 0, 0.2f);
        // Confidence falls to 0 on any miss but rises only 10% of the gap per hit: 0.1, then 0.19.
        thumbConfidence = 0;
    }

    bFrontMode = frontScore >= 0.5f && !bThumbFound;
    // Example: max 200 and average 120 give a level of 149.6, cut at 149.
    if (bFrontMode) findFrontFacingThumb(float(0.37 * maxDepth + 0.63 * avgDepth));
}

bool handTracker::findFrontFacingThumb(float level) {
    bFrontThumb = false;
    // Grey dilation spreads the brighter pixels, closing small dark gaps before the threshold.
    frontCrop.dilate();
    frontCrop.dilate();
    frontCrop.threshold(int(level));
    frontCrop.blur(panelI("skelHandBlur"));
    frontCrop.threshold(panelI("handPostBlurThresh"));
    frontImage.scaleIntoMe(frontCrop, cv::INTER_LINEAR);

    const int maxArea = int(getWidth() * getHeight() * 0.4f);
    // The finder is reused here, so the fill pass's blobs are replaced.
    if (fillFinder.findContours(frontImage, 30, maxArea, 10, false, true) == 0) return false;

    const ofRectangle& box = fillFinder.blobs[0].boundingRect;
    // A height/width ratio of 1 maps to 0 degrees and 1.8 to 70 (clamped). Example: 1.4 gives a
    // target of 35, approached by 24% per call.
    frontTilt = ofLerpDegrees(frontTilt, ofMap(box.height / box.width, 1, 1.8f, 0, 70, true), 0.24f);
    if (fillFinder.nBlobs < 2) return false;

    frontCentreA = fillFinder.blobs[0].centroid;
    frontCentreB = fillFinder.blobs[1].centroid;
    // The second blob below the first, and not far to its side.
    bFrontThumb = 0.8f * box.width > std::fabs(frontCentreA.x - frontCentreB.x) && frontCentreB.y > frontCentreA.y;
    return bFrontThumb;
}

void handTracker::draw(float x, float y) { draw(x, y, getWidth(), getHeight()); }

void handTracker::draw(float x, float y, float w, float h) {
    ofPushStyle();
    ofPushMatrix();
    ofTranslate(x, y);
    // Before the first analysis the sizes are 0; this avoids dividing by them.
    if (getWidth() > 0 && getHeight() > 0) {
        // Everything below is drawn in mask coordinates and scaled to w by h.
        ofScale(w / getWidth(), h / getHeight(), 1);

        ofSetColor(255);
        frontImage.draw(0, 0, getWidth(), getHeight());

        if (bFrontMode) {
            ofSetColor(0, 255, 0);
            ofCircle(getWidth() - 35, 35, 15);
        }
        if (bFrontThumb) {
            ofSetColor(70, 190, 255);
            ofCircle(getWidth() - 35, 75, 15);
            ofLine(frontCentreA, frontCentreB);
            ofCircle(frontCentreA, 4);
            ofCircle(frontCentreB, 4);
        }

        ofTranslate(0, -10);
        ofSetColor(100, 190, 100);
        handOutline.draw();
        if (!tipIndices.empty()) drawOutlineMarks();

        ofTranslate(-4, 15);
        ofSetColor(255, 100, 100);
        ofNoFill();
        if (bThumbFound) {
            ofDrawBitmapString("ANGLE IS " + ofToString(thumbAngleRaw, 2), 20, 20);
            ofDrawBitmapString("ANGLE 1 " + ofToString(firstTipAngle, 2), 20, 40);
            ofDrawBitmapString("ANGLE 2 " + ofToString(secondTipAngle, 2), 20, 60);
        }
    }
    ofPopMatrix();
    ofPopStyle();
}

// The outline's start, its tips and valleys, and the thumb triple. After an analysis
// without a hand blob the outline is empty while the index lists keep their old
// values, so every index is checked against the outline.
void handTracker::drawOutlineMarks() {
    if (!handOutline.size()) return;
    ofSetColor(250, 100, 0);
    ofCircle(handOutline[0], 10);
    ofSetColor(100, 100, 200);
    for (int i : tipIndices) {
        if (isOutlineIndex(i, handOutline)) ofCircle(handOutline[size_t(i)], 3.5f);
    }
    ofSetColor(250, 100, 100);
    for (int i : valleyIndices) {
        if (isOutlineIndex(i, handOutline)) ofCircle(handOutline[size_t(i)], 2.5f);
    }
    // Holds all three points only after measureThumb passed the length check; index 2 is the
    // second tip.
    if (thumbTriple.size() > 2) {
        ofPushStyle();
        ofNoFill();
        ofSetColor(255, 255, 255);
        ofPolyline(thumbTriple).draw();
        ofCircle(thumbTriple[2], 2.5f);
        ofPopStyle();
    }
}
