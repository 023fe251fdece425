#pragma once

#include <vector>

#include "armModel.h"
#include "ofBaseTypes.h"
#include "ofPolyline.h"
#include "ofVec3f.h"
#include "ofxCvContourFinder.h"
#include "ofxCvGrayscaleImage.h"

// Measures the thumb inside the hand region the arm tracker found: cuts the hand
// out of the depth image, separates it from the background by a threshold relative
// to its mean depth, finds the finger tips and the valleys between them on its
// outline, and takes the angle at the first valley between two tips. The angle is
// smoothed over frames and carries a confidence that rises while a thumb is found
// frame after frame. The hand's working images live at half the input size; all
// outline coordinates are in that space.
class handTracker : public ofBaseDraws {
public:
    handTracker();
    ~handTracker() override;

    void draw(float x, float y) override;
    // The debug view: the front-facing test's image, the hand outline, its tips,
    // valleys and thumb triple, and the measured angles while a thumb is found.
    void draw(float x, float y, float w, float h) override;
    using ofBaseDraws::draw;
    // Size of frontImage; 0 until the first analysis.
    float getHeight() override;
    float getWidth() override;

    // image: full-size depth image (its ROI is set and reset, its pixels are kept).
    // model: elbow, wrist and elbowSmooth are read, forearmAngle is moved.
    // centre, size: the hand region. backCutoff is added to the hand's mean depth
    // to give the cut. tipAngle, valleyAngle and steps go to the outline searches;
    // thumbLenFactor is the shortest mean thumb-triple arm, as a fraction of the
    // mask width. A region too small, too large or not inside the image changes nothing.
    void updateAlt2(ofxCvGrayscaleImage& image, armModel& model, ofVec3f centre, float size, int backCutoff,
                    float tipAngle, float valleyAngle, int steps, float thumbLenFactor);
    // Looks for a thumb below the hand in frontCrop cut at `level`; returns bFrontThumb.
    bool findFrontFacingThumb(float level);

    ofPolyline handOutline;
    ofxCvContourFinder handFinder;
    ofxCvContourFinder fillFinder;
    ofxCvGrayscaleImage handMask;
    ofxCvGrayscaleImage handCrop;
    ofxCvGrayscaleImage frontCrop;
    ofxCvGrayscaleImage frontImage;

    std::vector<int> tipIndices;
    std::vector<int> valleyIndices;
    std::vector<ofVec3f> thumbTriple;

    float frontTilt;
    float firstTipAngle;
    float secondTipAngle;
    float frontScore;

    bool bFrontMode;
    bool bFrontThumb;
    bool bThumbFound;

    ofVec3f frontCentreA;
    ofVec3f frontCentreB;

    float thumbConfidence;
    float thumbAngleRaw;
    float thumbAngleSmoothed;

private:
    // Where handMask can be non-zero in this analysis, with a ring of zero pixels; empty when it is 0.
    cv::Rect handReach;

    bool passesEntryGuard(ofxCvGrayscaleImage& image, ofVec3f centre, float size);
    void prepareImages(ofxCvGrayscaleImage& image, int side);
    void cutHand(ofxCvGrayscaleImage& image, ofVec3f centre, int side);
    void makeHandMask(int cut);
    void fillLargestBlob();
    void followOutline(const ofxCvBlob& blob);
    void removeTipsAtRightEdge();
    bool findThumbTriple(ofVec3f& tip1, ofVec3f& valley, ofVec3f& tip2) const;
    bool measureThumb(const ofVec3f& tip1, const ofVec3f& valley, const ofVec3f& tip2, float minThumbLen);
    void drawOutlineMarks();
};
