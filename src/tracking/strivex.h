#pragma once

#include <string>
#include <vector>

#include "armModel.h"
#include "indexPoint.h"
#include "ofBaseTypes.h"
#include "ofPolyline.h"
#include "ofRectangle.h"
#include "ofVec3f.h"
#include "ofxCvContourFinder.h"
#include "ofxCvGrayscaleImage.h"

// Arm tracker: decides for every depth frame whether a person stands in range
// with one arm stretched out to the left of the body (as the image shows it),
// finds the arm's outline, its raw shoulder, elbow, wrist and tip and a hand
// region, and feeds the arm model. Rejected frames are reported only through
// bFound = false and the text in `reason`.
class strivex : public ofBaseDraws {
public:
    strivex();
    ~strivex() override;

    void draw(float x, float y) override;
    // The debug view.
    void draw(float x, float y, float w, float h) override;
    using ofBaseDraws::draw;
    float getHeight() override;
    float getWidth() override;

    // depth: full-size 8-bit depth image (white pixels may be blacked out in place).
    // bounds: the caller's 1/8-size blurred body mask (thresholded in place once an
    // arm line is chosen).
    void update(ofxCvGrayscaleImage& depth, ofxCvGrayscaleImage& bounds, int numSegments, int smoothAmnt,
                int smoothThresh, float minArmLength, float maxPercentInPoly);

    bool bFound;
    bool bFoundPrev;

    std::vector<int> peakIndices;
    std::vector<float> tipScores;
    int tipSource;

    ofxCvGrayscaleImage skeletonImage;
    ofxCvGrayscaleImage depthCopy;
    ofxCvGrayscaleImage bodySmall;
    ofxCvGrayscaleImage bodyMask;

    ofxCvContourFinder bodyFinder;
    ofxCvContourFinder lineFinder;
    ofxCvContourFinder boundsFinder;

    ofPolyline chosenLine;
    ofPolyline armLine;
    ofPolyline simplifiedPath;
    ofPolyline resampledPath;
    ofPolyline armPath;

    std::vector<indexPoint> peakPoints;

    ofVec3f bodyCentroid;
    ofVec3f wrist;
    ofVec3f elbow;

    float personTopY;

    ofVec3f wristChoice;
    ofVec3f wristOnLine;

    ofRectangle handRect;

    ofVec3f tip;
    ofVec3f shoulder;
    ofVec3f prevTip;

    float foundSinceTime;
    float reacquireDelay;
    float lastFoundTime;
    float lastPersonSeenTime;

    float percentInPoly;

    ofVec3f wristSideA, wristSideB;

    std::string reason;

    armModel model;

    float armAngle;
    float bodyXLimit;
    float bodyLeftX;
    float depthHand;
    float depthShoulder;
    float armLength;
    float smoothedArmLength;

private:
    // Where bodyMask can be non-zero this frame, with a ring of zero pixels; empty when it is 0.
    cv::Rect bodyReach;

    void setupFirstFrame(ofxCvGrayscaleImage& depth);
    void filterWhitePixels(ofxCvGrayscaleImage& depth);
    void makeBodyMask(int smoothAmnt, int smoothThresh);
    void findPerson(float depthHeight);
    void updatePersonTop();
    // Where skeletonImage can be non-zero after the ridge detector, with a ring of zero pixels.
    cv::Rect ridgeReach() const;
    void updateBodyLimits();
    bool chooseLine();
    void removeLegs();
    void findPeaks();
    bool passesBoundsTest(ofxCvGrayscaleImage& depth, ofxCvGrayscaleImage& bounds, float maxPercentInPoly);
    bool measureArm(int& s, int& t, float minArmLength);
    float findDirection(int s);
    void findElbow();
    void acceptArm();
    void removePeaksNearJoints();
    void chooseTip(int& t);
    void keepPaths(int numSegments);
    void findWrist(int t);
    void feedModel();

    void drawBodyMarkers(float H);
    void drawAcceptedArm();
    void drawModel();
    void drawTipAndShoulder();
    void drawTexts();
};

// Ridge-line order: the line reaching furthest left first; a blob without outline
// points counts as reaching x = 100000.
bool sortContoursLeft(ofxCvBlob a, ofxCvBlob b);
