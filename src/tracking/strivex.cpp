/*
 * Finds one arm in a depth image each frame and feeds its joints to an arm model. update runs a
 * fixed pipeline: a thresholded body mask, the first person blob, the half-size skeleton of that
 * mask, and the leftmost long skeleton line inside the person, trimmed of leg points and closed
 * into an outline. The shoulder is the outline point nearest the body centroid; the tip starts
 * half-way round the outline. A stage that fails stores a text in reason and returns, and after
 * findPerson this leaves bFound false. Elbow, tip, wrist, person top and arm length are smoothed
 * against earlier frames, so member state carries over between calls.
 */
#include "strivex.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cvUtils.h"
#include "getSkeleton.h"
#include "lineUtils.h"
#include "ofControlPanel.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofUtils.h"
#include "panelValues.h"

namespace {

// Tuning values, looked up by name every frame. Plain texts: nothing to destroy at exit
// while the main thread may still be tracking (another thread may end the process).
const char* const kFilterWhitePixels = "bFilterWhitePixels";
const char* const kMaxBlobSizePct = "maxBlobSizePct";
const char* const kMinBlobSizePct = "minBlobSizePct";
// removeLegs reads these three as fractions of the full height and of the leg cutoff.
const char* const kLegRemoveYStartPct = "LegRemoveYStartPct";
const char* const kLegRemoveYEndPct = "LegRemoveYEndPct";
const char* const kLegRemoveYReducePct = "LegRemoveYReducePct";
const char* const kPeakSkipAllowedForArm = "peakSkipAllowedForArm";
const char* const kBlurBoundsThresh = "blur_bounds_thresh";

// Smallest x among a blob's outline points; 100000 for a blob without points.
float leftmostX(const std::vector<ofPoint>& pts, float scale) {
    // The sentinel stays when pts is empty, so such blobs sort after all others.
    float best = 100000;
    bool any = false;
    for (const ofPoint& p : pts) {
        float x = p.x * scale;
        if (!any || x < best) best = x;
        any = true;
    }
    return best;
}

// Even-odd crossing test of a point against a closed outline; horizontal edges never count.
bool isPointInPolygon(const ofPoint& p, const std::vector<ofPoint>& q) {
    const size_t N = q.size();
    if (N == 0) return false;
    int count = 0;
    ofPoint a = q[0];
    // i runs up to N so that the last edge joins q[N-1] back to q[0].
    for (size_t i = 1; i <= N; i++) {
        const ofPoint& b = q[i % N];
        // An edge counts when p.y lies in its half-open span (lower end excluded, upper end
        // included) and p is not right of both ends. A ray through a shared vertex is therefore
        // counted once.
        if (p.y > std::min(a.y, b.y) && p.y <= std::max(a.y, b.y) && p.x <= std::max(a.x, b.x) && a.y != b.y) {
            // A vertical edge counts directly; otherwise the crossing x at height p.y decides.
            // Example: edge (0,0)-(10,10) and point (3,5) give a crossing x of 5, and 3 <= 5
            // counts.
            if (a.x == b.x || p.x <= (p.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x) count++;
        }
        a = b;
    }
    return count % 2 == 1;
}

// Distance in the image plane only.
float planeDistance(const ofVec3f& a, const ofVec3f& b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// Takes both blobs by value, so each comparison copies their outlines.
bool sortContoursLeft(ofxCvBlob a, ofxCvBlob b) { return leftmostX(a.pts, 1) < leftmostX(b.pts, 1); }

// The arm-length average starts at 200, not 0: the first frame's average is 184 plus 8% of its
// length, so a short first outline does not fail measureArm's check at once.
strivex::strivex()
    : bFound(false),
      bFoundPrev(false),
      tipSource(0),
      personTopY(0),
      foundSinceTime(0),
      reacquireDelay(1.5f),
      lastFoundTime(0),
      lastPersonSeenTime(0),
      percentInPoly(0),
      armAngle(0),
      bodyXLimit(0),
      bodyLeftX(0),
      depthHand(0),
      depthShoulder(0),
      armLength(0),
      smoothedArmLength(200) {}

strivex::~strivex() = default;

void strivex::draw(float x, float y) { draw(x, y, getWidth(), getHeight()); }

// The debug view over the depth image's own pixel space. Drawing it is not free of
// effects: while a person blob is held it refreshes lastPersonSeenTime (the tilt
// control's idle test reads it), and while the arm is accepted it moves the model's
// forearmAngle (the hand tracker reads it).
void strivex::draw(float x, float y, float w, float h) {
    // depthCopy has no size until the first update allocates it.
    const float W = depthCopy.getWidth();
    const float H = depthCopy.getHeight();
    if (W == 0) return;

    ofPushStyle();
    ofPushMatrix();
    ofSetColor(255);
    ofTranslate(x, y);
    // Everything below is drawn in depth-image pixels; the half-size skeleton image is stretched
    // to W x H.
    ofScale(w / W, h / H);

    depthCopy.draw(0, 0, W, H);
    ofEnableAlphaBlending();
    ofSetColor(255, 255, 255, 100);
    skeletonImage.draw(0, 0, W, H);

    if (!bodyFinder.blobs.empty()) {
        lastPersonSeenTime = ofGetElapsedTimef();
        drawBodyMarkers(H);
        if (bFound) drawAcceptedArm();
        drawTipAndShoulder();
        ofPushStyle();
        boundsFinder.draw(0, 0, W, H);
        ofPopStyle();
        drawTexts();
    }

    ofPopMatrix();
    ofEnableAlphaBlending();
    ofPopStyle();
}

void strivex::drawBodyMarkers(float H) {
    ofSetColor(90, 90, 90, 255);
    // personTopY is a fraction of the mask height, so it is scaled back to pixels here.
    ofLine(0, personTopY * bodyMask.getHeight(), bodyMask.getWidth(), personTopY * bodyMask.getHeight());
    ofSetColor(230, 120, 50);
    ofCircle(bodyCentroid, 8);
    ofSetColor(10, 90, 200);
    // The leg cutoff used by removeLegs, then the left edge of the person's box.
    ofLine(bodyXLimit, 0, bodyXLimit, H);
    ofLine(bodyLeftX, 0, bodyLeftX, H);
}

void strivex::drawAcceptedArm() {
    // One bar per score along the bottom edge, 20 pixels apart: the half-way tip's score first,
    // then each remaining peak's.
    if (!tipScores.empty()) {
        const float base = bodyFinder.getHeight();
        ofSetColor(255);
        for (size_t i = 0; i < tipScores.size(); i++) {
            const float x = 10 + 20 * float(i);
            ofLine(x, base, x, base - tipScores[i]);
        }
    }

    ofFill();
    // Orange when a peak replaced the half-way tip (tipSource 1 or 2), green when it was kept.
    if (tipSource != 0) {
        ofSetColor(255, 100, 30);
    } else {
        ofSetColor(0, 255, 0);
    }
    ofCircle(tip, 10);
    ofCircle(tip, 3);

    ofSetColor(0, 100, 230);
    ofNoFill();
    for (int i : peakIndices) {
        if (i >= 0 && size_t(i) < armLine.size()) ofCircle(armLine[size_t(i)], 7);
    }

    ofSetColor(255, 255, 0);
    ofSetLineWidth(3);
    // The arm outline is drawn twice, the second copy 20 pixels lower.
    armLine.draw();
    ofPushMatrix();
    ofTranslate(0, 20);
    ofSetLineWidth(2);
    armLine.draw();
    ofPopMatrix();

    ofFill();
    ofSetColor(0, 255, 0);
    for (const indexPoint& p : peakPoints) ofCircle(p.point, 6);

    ofNoFill();
    ofSetColor(190, 100, 30);
    ofRect(handRect);

    ofSetColor(255);
    // The joints are drawn 50 pixels higher so they do not hide the outline.
    ofPushMatrix();
    ofTranslate(0, -50);
    ofLine(shoulder, elbow);
    ofCircle(elbow, 4);
    model.followForearm();
    ofDrawBitmapString(ofToString(model.forearmAngle, 0), elbow.x, elbow.y - 10);
    ofLine(elbow, wrist);
    ofCircle(wrist, 4);
    ofLine(elbow, wrist);
    ofCircle(tip, 4);
    ofLine(tip, wrist);
    ofPopMatrix();

    // findWrist's points: magenta for the chosen side point and its nearest outline vertex, green
    // and blue for the two candidates.
    ofSetColor(255, 0, 255);
    ofCircle(wristChoice, 5);
    ofCircle(wristOnLine, 12);
    ofCircle(wristOnLine, 2);
    ofSetColor(0, 255, 0);
    ofCircle(wristSideA, 5);
    ofCircle(wristSideB, 5);
    ofSetColor(0, 100, 255);
    ofCircle(wristSideA, 3);
    ofCircle(wristSideB, 3);

    drawModel();
}

// The model's own joints, 100 pixels higher; a red circle at the origin flags a degenerate model.
void strivex::drawModel() {
    ofPushMatrix();
    ofTranslate(0, -100);
    ofSetColor(50, 80, 215);
    ofLine(model.shoulder, model.elbow);
    ofSetColor(70, 100, 235);
    ofLine(model.elbow, model.wrist);
    ofSetColor(90, 120, 255);
    ofLine(model.wrist, model.hand);
    ofSetColor(200, 200, 255);
    ofLine(model.wrist, model.filteredHand);
    ofSetColor(240, 240, 255);
    ofLine(model.palm, model.thumbTip);
    ofDrawBitmapString(ofToString(model.elbowAngle, 0), model.elbow.x, model.elbow.y - 20);
    if (model.bDegenerate) {
        ofSetColor(255, 50, 40);
        ofCircle(0, 0, 40);
    }
    ofPopMatrix();
}

void strivex::drawTipAndShoulder() {
    ofNoFill();
    // The colours here differ from drawAcceptedArm's: 0 orange, 1 blue, 2 pink.
    switch (tipSource) {
        case 0: ofSetColor(255, 100, 30); break;
        case 1: ofSetColor(0, 100, 255); break;
        case 2: ofSetColor(255, 100, 255); break;
        default: break;
    }
    ofCircle(tip, 30);
    ofCircle(tip, 3);
    ofSetColor(100, 100, 0);
    ofCircle(shoulder, 10);
    ofCircle(shoulder, 3);
    // A 100-pixel ray from the shoulder along findDirection's mean heading, with y growing
    // downward.
    const double a = armAngle * (PI / 180);
    ofLine(shoulder.x, shoulder.y, float(shoulder.x + 100 * std::cos(a)), float(shoulder.y + 100 * std::sin(a)));
}

void strivex::drawTexts() {
    ofSetColor(100, 100, 0);
    if (bFound) {
        ofDrawBitmapString("depth shoulder = " + ofToString(depthShoulder) + "\nDepth hand = " + ofToString(depthHand),
                           10, 20);
        ofDrawBitmapString("Length = " + ofToString(armLength, 2) + "\nSmoothed Len: " + ofToString(smoothedArmLength, 2),
                           10, 58);
    } else {
        // reason is never cleared, so it shows the latest failure whenever this frame's arm was
        // not accepted.
        ofDrawBitmapString(reason, 10, 20);
    }
    // percentInPoly keeps its last value on frames where the bounds test ends before measuring.
    ofDrawBitmapString("percentInPoly = " + ofToString(double(percentInPoly) * 100, 0), 10, 100);
}

float strivex::getHeight() { return depthCopy.getHeight(); }
float strivex::getWidth() { return depthCopy.getWidth(); }

void strivex::update(ofxCvGrayscaleImage& depth, ofxCvGrayscaleImage& bounds, int numSegments, int smoothAmnt,
                     int smoothThresh, float minArmLength, float maxPercentInPoly) {
    // peakPoints is cleared before the empty-image return, peakIndices only after it; findPeaks
    // refills both.
    peakPoints.clear();
    if (depth.getWidth() == 0) return;
    // The first non-empty frame sizes every working image from the input and sets up the model.
    if (depthCopy.getWidth() == 0) setupFirstFrame(depth);
    // This changes the caller's image before it is copied, so the caller sees the removed pixels
    // too.
    filterWhitePixels(depth);

    peakIndices.clear();
    depthCopy = depth;

    makeBodyMask(smoothAmnt, smoothThresh);
    findPerson(depth.getHeight());
    if (bodyFinder.nBlobs == 0) {
        reason = " REASON: No person in range ";
        return;
    }
    updatePersonTop();

    // The ridge lines come from the half-size mask, so chooseLine doubles their coordinates.
    skeletonImage.scaleIntoMe(bodyMask, cv::INTER_LINEAR);
    getSkeleton::doFromImage(skeletonImage, skeletonImage, 8, 1);

    updateBodyLimits();

    // The search is limited to ridgeReach, where ridge pixels can be.
    cvUtils::findContoursWithin(lineFinder, skeletonImage, ridgeReach(), 30, 10000000, 100, false, false);
    if (lineFinder.nBlobs == 0) {
        reason = " REASON: no skeleton found ";
        return;
    }
    if (!chooseLine()) {
        reason = "REASON: all lines were too short";
        return;
    }

    removeLegs();
    findPeaks();
    // passesBoundsTest stores its own reason.
    if (!passesBoundsTest(depth, bounds, maxPercentInPoly)) return;

    int s = 0, t = 0;
    // An empty outline passes measureArm with s and t at 0; findDirection then gives angle 0, 180
    // degrees off, and the check below rejects the frame.
    if (!measureArm(s, t, minArmLength)) return;

    float angleDiff1 = findDirection(s);
    tipSource = 0;
    tipScores.clear();

    // Runs before the angle check, so the elbow moves even on frames rejected below. It reads the
    // paths of the last accepted frame, because keepPaths comes later.
    findElbow();

    // The arm must point left. Example: a mean heading of 150 degrees is 30 off and passes; 95
    // degrees is 85 off and fails.
    if (std::fabs(angleDiff1) >= 80) {
        reason = " REASON: doesn't match angle - angleDiff1 is " + ofToString(angleDiff1, 2);
        return;
    }
    acceptArm();

    removePeaksNearJoints();
    // chooseTip may move t to the chosen peak's index; findWrist starts from it.
    chooseTip(t);
    keepPaths(numSegments);
    findWrist(t);
    // The model is fed only once the arm has been held longer than reacquireDelay since it was
    // found again.
    if (ofGetElapsedTimef() - foundSinceTime > reacquireDelay) feedModel();
}

void strivex::setupFirstFrame(ofxCvGrayscaleImage& depth) {
    int w = int(depth.getWidth());
    int h = int(depth.getHeight());
    depthCopy.setUseTexture(true);
    bodyMask.setUseTexture(true);
    bodySmall.setUseTexture(true);
    skeletonImage.setUseTexture(true);
    depthCopy.allocate(w, h);
    bodyMask.allocate(w, h);
    // bodySmall is a third of the input size, skeletonImage half; depthCopy and bodyMask match the
    // input.
    bodySmall.allocate(int(w / 3.0), int(h / 3.0));
    skeletonImage.allocate(int(w * 0.5), int(h * 0.5));
    model.setup();
}

void strivex::filterWhitePixels(ofxCvGrayscaleImage& depth) {
    // Pixels of 255 become 0 in the caller's image, so the body threshold of 2 drops them.
    if (!panelB(kFilterWhitePixels)) return;
    int w = int(depth.getWidth());
    int h = int(depth.getHeight());
    unsigned char* pixels = depth.getPixels();
    const int count = int(depth.getWidth() * depth.getHeight());
    for (int i = 0; i < count; i++) {
        if (pixels[i] == 255) pixels[i] = 0;
    }
    depth.setFromPixels(pixels, w, h);
    depth.flagImageChanged();
}

void strivex::makeBodyMask(int smoothAmnt, int smoothThresh) {
    // The third-size copy is made binary, blurred and eroded before it is scaled back up.
    bodySmall.scaleIntoMe(depthCopy, cv::INTER_LINEAR);
    bodySmall.threshold(2);
    bodySmall.blur(smoothAmnt);
    bodySmall.erode();
    const cv::Mat& small = bodySmall.getCvMat();
    cv::Mat& full = bodyMask.getCvMat();
    const cv::Rect box = cv::boundingRect(small);
    // Beyond the reach of the small mask's non-zero pixels the full-size mask is 0 (unless a
    // negative threshold made it 255): the person search needs only that part.
    bodyReach = smoothThresh < 0 ? cv::Rect(cv::Point(0, 0), full.size())
                                 : cvUtils::reachOfScaling(box, small.size(), full.size());

    // factor is the whole vertical scale, e.g. 480 rows over 160 gives 3; a size with a remainder
    // takes the full-image path below.
    const int factor = small.rows > 0 ? full.rows / small.rows : 0;
    if (smoothThresh < 0 || box.empty() || factor * small.rows != full.rows) {
        bodyMask.scaleIntoMe(bodySmall, cv::INTER_LINEAR);
        bodyMask.threshold(smoothThresh);
        return;
    }
    // Only the rows that the small mask's non-zero rows reach. With a whole vertical factor the
    // band of source rows scales onto its own rows with the weights the whole image gets; one
    // zero row beyond each end of the box gives the band's edge rows what the whole image reads.
    const int r0 = std::max(0, box.y - 1);
    const int r1 = std::min(small.rows, box.y + box.height + 1);
    // Example: box rows 40 to 99 in a 160-row mask give source rows 39 to 100 and, with factor 3,
    // target rows 117 to 302.
    bodySmall.setROI(0, r0, small.cols, r1 - r0);
    bodyMask.setROI(0, factor * r0, full.cols, factor * (r1 - r0));
    bodyMask.scaleIntoMe(bodySmall, cv::INTER_LINEAR);
    bodyMask.threshold(smoothThresh);
    bodyMask.resetROI();
    bodySmall.resetROI();
    // Rows outside the band still hold the previous frame's mask, so they are zeroed.
    full.rowRange(0, factor * r0).setTo(0);
    full.rowRange(factor * r1, full.rows).setTo(0);
}

void strivex::findPerson(float depthHeight) {
    const float h = depthHeight;
    const float big = 0.7f * h;
    const float small = 0.2f * h;
    // The limits are panel fractions of squares of 0.7 and 0.2 times the height; e.g. height 480
    // and maxBlobSizePct 1 allow up to 336 x 336 = 112896 pixels.
    int maxArea = int(big * big * panelF(kMaxBlobSizePct));
    int minArea = int(small * small * panelF(kMinBlobSizePct));
    cvUtils::findContoursWithin(bodyFinder, bodyMask, bodyReach, minArea, maxArea, 3, false, true);

    bFoundPrev = bFound;
    // bFound is cleared every frame; only acceptArm sets it true again.
    bFound = false;
    if (!bFoundPrev) {
        // The longer the arm was lost, the longer it must be held before it counts.
        reacquireDelay = ofMap(ofGetElapsedTimef() - lastFoundTime, 0.5f, 5.0f, 0.0f, 1.1f, true);
    }
}

void strivex::updatePersonTop() {
    const ofxCvBlob& person = bodyFinder.blobs[0];
    float kept = float(0.96 * personTopY);
    // Averages 4% per frame toward a height near the box top, pulled slightly toward the centroid,
    // as a fraction of the mask height.
    personTopY = float(kept + 0.04 * (0.85 * person.boundingRect.y + 0.15 * person.centroid.y) / bodyMask.getHeight());
}

cv::Rect strivex::ridgeReach() const {
    // The ridge lies within the ridge detector's reach of two pixels of the half-size body, which
    // lies within the reach of the full-size one.
    const cv::Size full = bodyMask.getCvMat().size(), half = skeletonImage.getCvMat().size();
    const cv::Rect body = cvUtils::reachOfScaling(bodyReach, full, half);
    if (body.empty()) return body;
    // Grown two pixels on every side, then clipped to the half-size image.
    return cv::Rect(body.x - 2, body.y - 2, body.width + 4, body.height + 4) & cv::Rect(cv::Point(0, 0), half);
}

void strivex::updateBodyLimits() {
    const ofxCvBlob& person = bodyFinder.blobs[0];
    const ofRectangle& box = person.boundingRect;
    // Mixes a point just left of the box's middle with the centroid: box x 100, width 200 and
    // centroid x 220 give 0.75 x 194 + 0.25 x 220 = 200.5.
    bodyXLimit = float(0.75 * (box.x + 0.47 * box.width) + 0.25 * person.centroid.x);
    bodyLeftX = box.x;
    bodyCentroid = person.centroid;
}

bool strivex::chooseLine() {
    // The ridge lines are found at half size; their outlines count at full size.
    const float scale = 2;

    // The working list refers to the finder's blobs, which stay as found.
    std::vector<std::pair<float, const ofxCvBlob*>> lines;
    lines.reserve(lineFinder.blobs.size());
    for (const ofxCvBlob& blob : lineFinder.blobs) lines.emplace_back(leftmostX(blob.pts, scale), &blob);

    // Many lines: the largest third are the body's own ridges, not an arm.
    if (lines.size() >= 7) lines.erase(lines.begin(), lines.begin() + lines.size() / 3);

    // Leftmost first, so the first line that is long enough and has its middle point inside the
    // person wins.
    std::sort(lines.begin(), lines.end(),
              [](const std::pair<float, const ofxCvBlob*>& a, const std::pair<float, const ofxCvBlob*>& b) {
                  return a.first < b.first;
              });

    const std::vector<ofPoint>& personOutline = bodyFinder.blobs[0].pts;
    if (personOutline.size() <= 2) return false;
    // More than an eighth of the image width in points, e.g. over 80 points for width 640.
    const float minPoints = 0.125f * depthCopy.getWidth();
    for (const auto& entry : lines) {
        const std::vector<ofPoint>& pts = entry.second->pts;
        const size_t n = pts.size();
        if (!(float(n) > minPoints)) continue;
        if (!isPointInPolygon(pts[n / 2] * scale, personOutline)) continue;

        chosenLine.clear();
        for (const ofPoint& p : pts) chosenLine.addVertex(p * scale);
        chosenLine.setClosed(false);
        return true;
    }
    return false;
}

void strivex::removeLegs() {
    armLine.clear();
    // H is the full-size height.
    const float H = 2 * skeletonImage.getHeight();
    const float start = panelF(kLegRemoveYStartPct);
    const float end = panelF(kLegRemoveYEndPct);
    const float reduce = panelF(kLegRemoveYReducePct);
    const float yStart = H * start;
    const float yEnd = H * end;
    for (size_t i = 0; i < chosenLine.size(); i++) {
        const ofPoint& p = chosenLine[i];
        // Above yStart the cutoff is bodyXLimit; it shrinks linearly to reduce times that by yEnd
        // and stays there below. Example: limit 200, reduce 0.5, a point half-way down keeps x up
        // to 150.
        float factor = ofMap(p.y, yStart, yEnd, 1, reduce, true);
        if (p.x <= bodyXLimit * factor) armLine.addVertex(p);
    }
    // The kept points close into a loop, so the line becomes an outline walked out to the tip and
    // back.
    armLine.setClosed(true);
    armLine = armLine.getSmoothed(9, 0.5f);
}

void strivex::findPeaks() {
    // Tips that stick out at least 15 degrees over 19 points on each side, each run merged into
    // one index.
    peakIndices = lineUtils::getPeaks(armLine, 15, 20, false, true, panelI(kPeakSkipAllowedForArm));
    for (int i : peakIndices) peakPoints.push_back(indexPoint{armLine[size_t(i)], i});
}

bool strivex::passesBoundsTest(ofxCvGrayscaleImage& depth, ofxCvGrayscaleImage& bounds, float maxPercentInPoly) {
    // An unallocated bounds image has no body box to test against.
    if (bounds.getWidth() == 0) return true;
    // The caller's bounds image is thresholded in place.
    bounds.threshold(panelI(kBlurBoundsThresh));

    const float bw = bounds.getWidth();
    const float bh = bounds.getHeight();
    const float side = 0.2f * bh;
    int minArea = int(side * side);
    int maxArea = int(bw * bh * 0.5f);
    boundsFinder.findContours(bounds, minArea, maxArea, 10, false, true);
    // Without a body blob there is nothing to test, and the arm passes.
    if (boundsFinder.nBlobs == 0) return true;

    // The body's box at full size, extended upward by a third of its height.
    const float sx = depth.getWidth() / bw;
    const float sy = depth.getHeight() / bh;
    const ofRectangle& box = boundsFinder.blobs[0].boundingRect;
    ofRectangle R;
    R.x = sx * box.x;
    // The box is moved up by a third of its height and grown by the same amount, so its bottom
    // stays put.
    R.y = sy * box.y - sy * box.height / 3;
    R.width = sx * box.width;
    R.height = sy * box.height + sy * box.height / 3;

    const size_t n = armLine.size();
    size_t inside = 0;
    for (size_t i = 0; i < n; i++) {
        if (R.inside(armLine[i])) inside++;
    }
    // Example: 30 of 120 outline points inside gives 0.25, which fails when maxPercentInPoly is
    // 0.25 or less.
    percentInPoly = n == 0 ? 0.0f : float(inside) / float(n);
    if (percentInPoly >= maxPercentInPoly) {
        reason = " REASON: not in poly ";
        return false;
    }
    return true;
}

bool strivex::measureArm(int& s, int& t, float minArmLength) {
    const int n = int(armLine.size());
    if (n == 0) return true;

    // The shoulder is the outline point nearest the body's centre; the tip lies
    // half-way around the outline from it.
    s = 0;
    float nearest = armLine[0].distance(bodyCentroid);
    for (int i = 1; i < n; i++) {
        float d = armLine[size_t(i)].distance(bodyCentroid);
        if (d < nearest) {
            nearest = d;
            s = i;
        }
    }
    // Example: 100 points with the shoulder at 90 put the tip at 40.
    t = (n / 2 + s) % n;
    shoulder = armLine[size_t(s)];
    tip = armLine[size_t(t)];

    armPath.clear();
    // armPath walks forward from shoulder to tip, both included, wrapping past the last index.
    for (int i = s;; i = (i + 1) % n) {
        armPath.addVertex(armLine[size_t(i)]);
        if (i == t) break;
    }
    armLength = 0;
    for (size_t i = 1; i < armPath.size(); i++) armLength += armPath[i].distance(armPath[i - 1]);

    // An 8% per frame average: an average of 200 and an arm of 100 give 192.
    float kept = float(0.92 * smoothedArmLength);
    smoothedArmLength = float(kept + 0.08 * armLength);
    if (minArmLength > smoothedArmLength) {
        reason = " REASON: arm length changed too quickly ";
        bFound = false;
        return false;
    }
    return true;
}

float strivex::findDirection(int s) {
    const int n = int(armLine.size());
    if (n > 1) {
        ofVec3f sum;
        const int half = n / 2;
        // The mean unit step over the half of the outline walked forward from the shoulder; its
        // heading, y down, is armAngle.
        for (int i = 0; i < half; i++) {
            int k = (s + i) % n;
            int before = k == 0 ? n - 1 : k - 1;
            sum += (armLine[size_t(k)] - armLine[size_t(before)]).getNormalized();
        }
        ofVec3f mean = sum / float(half);
        armAngle = float(std::atan2(mean.y, mean.x) * RAD_TO_DEG);
    } else {
        armAngle = 0;
    }
    return ofAngleDifferenceDegrees(armAngle, 180);
}

void strivex::findElbow() {
    if (simplifiedPath.size() <= 1) return;

    // The sharpest bend near the shoulder end of the last accepted path.
    const size_t m = resampledPath.size();
    if (m > 0) {
        // Only bends at points 1 to 4 within about the first half of the path are tried; b stays
        // 0, the shoulder end, when none turns.
        const size_t count = std::min(m, m / 2 + 2);
        float best = 0;
        size_t b = 0;
        for (size_t i = 1; i + 2 <= count && i <= 4; i++) {
            ofVec3f in = (resampledPath[i] - resampledPath[i - 1]).getNormalized();
            ofVec3f out = (resampledPath[i + 1] - resampledPath[i]).getNormalized();
            float turn = float(std::acos(std::clamp(double(in.dot(out)), -1.0, 1.0)) * RAD_TO_DEG);
            if (turn > best) {
                best = turn;
                b = i;
            }
        }
        elbow = resampledPath[b];
    }

    // Pulled toward the lowest point of the middle third of this frame's path.
    ofVec3f q;
    const size_t np = armPath.size();
    // q starts at the origin, so only a point with y above 0 is taken; with none, the bend point
    // stays the elbow.
    for (size_t i = np / 3 + 1; double(i) < 2.0 * double(np) / 3.0; i++) {
        if (armPath[i].y > q.y) q = armPath[i];
    }
    // Example: elbow (100,100) and q (120,200) give (114,170).
    if (q.y != 0) elbow = elbow * 0.3f + q * 0.7f;
}

void strivex::acceptArm() {
    bFound = true;
    float now = ofGetElapsedTimef();
    // foundSinceTime marks the start of an unbroken run of accepted frames; lastFoundTime the
    // latest one, which findPerson uses to size reacquireDelay.
    if (!bFoundPrev) foundSinceTime = now;
    lastFoundTime = now;
}

void strivex::removePeaksNearJoints() {
    auto nearJoint = [this](const indexPoint& p) {
        // Peaks within 60 pixels of shoulder or elbow cannot become the tip.
        return planeDistance(p.point, shoulder) < 60 || planeDistance(p.point, elbow) < 60;
    };
    peakPoints.erase(std::remove_if(peakPoints.begin(), peakPoints.end(), nearJoint), peakPoints.end());
}

void strivex::chooseTip(int& t) {
    if (peakPoints.empty()) return;

    // Far from the shoulder and, more so, from the elbow.
    auto score = [this](const ofVec3f& p) { return 0.4f * p.distance(shoulder) + 0.6f * p.distance(elbow); };
    const float tipScore = score(tip);
    // The half-way tip's score goes first, then one per peak, for the bar graph.
    tipScores.push_back(tipScore);

    float best = 0, second = 0;
    const indexPoint* bestPeak = nullptr;
    const indexPoint* secondPeak = nullptr;
    for (const indexPoint& peak : peakPoints) {
        float v = score(peak.point);
        tipScores.push_back(v);
        // With >=, a later peak of equal score takes the lead.
        if (v >= best) {
            second = best;
            secondPeak = bestPeak;
            best = v;
            bestPeak = &peak;
        } else if (v > second) {
            second = v;
            secondPeak = &peak;
        }
    }

    // The half-way tip is kept unless some peak scores higher.
    if (best > tipScore) {
        const indexPoint* choice = bestPeak;
        tipSource = 1;
        // A close runner-up that stays near the last tip avoids a jump.
        if (secondPeak != nullptr && second > 0.7f * tipScore && bFoundPrev &&
            bestPeak->point.distance(prevTip) > secondPeak->point.distance(prevTip)) {
            choice = secondPeak;
            tipSource = 2;
        }
        tip.set(choice->point.x, choice->point.y, 0);
        t = choice->index;
    }

    // Example: smoothed length 300 and width 640 give a side of 150, centred half-way between the
    // tip and the previous frame's wrist.
    const float side = std::min(0.5f * smoothedArmLength, 0.25f * depthCopy.getWidth());
    handRect.setFromCenter(tip.getMiddle(wrist), side, side);
    prevTip = tip;
}

void strivex::keepPaths(int numSegments) {
    simplifiedPath = armPath;
    // The tolerance is an eighth of a segment's length: length 400 and 5 segments give 10.
    if (numSegments > 0) simplifiedPath.simplify(armLength / (numSegments * 8));
    // A path of zero length has nothing to resample; it stays as it is.
    if (armLength > 0) {
        // Ten points spread along the path, which findElbow reads on the next frame.
        resampledPath = armPath.getResampledByCount(10);
    } else {
        resampledPath = armPath;
    }
}

void strivex::findWrist(int t) {
    if (simplifiedPath.size() <= 1) return;
    const int n = int(armLine.size());

    // A twentieth of the arm length, counted in outline points: length 400 gives 20 points either
    // side of the tip.
    const int d = int(armLength / 10 * 0.5);
    wristSideA = armLine[size_t(lineUtils::wrapIndex(t + d, n))];
    wristSideB = armLine[size_t(lineUtils::wrapIndex(t - d, n))];
    // The side nearer the previous wrist is taken, so the wrist stays on one side of the hand.
    wristChoice = wristSideB.distance(wrist) < wristSideA.distance(wrist) ? wristSideB : wristSideA;

    unsigned int index = 0;
    armLine.getClosestPoint(wristChoice, &index);
    wristOnLine = armLine[index];

    // The target lies an eighth of the arm length from the tip toward that outline point.
    ofVec3f target = tip + (wristOnLine - tip).getNormalized() * (0.125f * armLength);
    float dist = target.distance(wrist);
    // Small moves are smoothed strongly; a jump is followed almost at once.
    float k = dist <= 8 ? 0.78f : ofMap(dist, 8, 20, 0.78f, 0.1f, true);
    // Example: a jump of 14 gives k 0.44, so the wrist moves 56% of the way.
    wrist = wrist * k + target * (1 - k);
}

void strivex::feedModel() {
    depthShoulder = cvUtils::getAveragePixelColor(depthCopy, shoulder, 20);
    depthHand = cvUtils::getAveragePixelColor(depthCopy, tip, 20);
    // The hand's average depth minus the shoulder's, clamped to -20..40, is averaged 10% per frame
    // into the model's pitch before the joints go to update.
    float pitch = ofClamp(depthHand - depthShoulder, -20, 40);
    float kept = float(0.9 * model.depthPitch);
    model.depthPitch = float(kept + 0.1 * pitch);
    model.update(shoulder, elbow, wrist, tip, 0.5f);
}
