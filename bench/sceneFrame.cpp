#include "sceneFrame.h"


#include "boundsMaskMaker.h"
#include "ofUtils.h"

void sceneFrame::load(const cv::Mat& depth8) {
    CV_Assert(depth8.type() == CV_8UC1 && depth8.isContinuous());
    if (depth.getWidth() == 0) depth.allocate(depth8.cols, depth8.rows);
    depth.setFromPixels(depth8.data, depth8.cols, depth8.rows);
    if (current.getWidth() == 0) current.allocate(depth8.cols, depth8.rows);
    current = depth;
    boundsMaskMaker::make(current, bounds);
}

void sceneFrame::track(strivex& tracker, ofControlPanel& panel) {
    tracker.model.elbowSmooth = panel.getValueF("elbowSmooth");
    tracker.model.shoulderSmooth = panel.getValueF("shoulderSmooth");
    tracker.model.wristSmooth = panel.getValueF("wristSmooth");
    float maxPercentInPoly = panel.getValueF("maxPercentInPoly");
    float minArmLength = float(panel.getValueI("minArmLength"));
    int smoothThresh = panel.getValueI("smoothThresh");
    int smoothAmnt = panel.getValueI("smoothAmnt");
    int numSegments = panel.getValueI("numSegments");
    tracker.update(depth, bounds, numSegments, smoothAmnt, smoothThresh, minArmLength, maxPercentInPoly);
}

bool sceneFrame::trackHand(strivex& tracker, handTracker& hand, ofControlPanel& panel) {
    if (!tracker.bFound || !(ofGetElapsedTimef() - tracker.foundSinceTime > tracker.reacquireDelay)) return false;
    float thumbLenFactor = panel.getValueF("avgThumbLen");
    int steps = panel.getValueI("handNumPts");
    float valleyAngle = float(panel.getValueI("thumbAngleThresh2Inner"));
    float tipAngle = float(panel.getValueI("thumbAngleThresh2"));
    int backCutoff = panel.getValueI("backHandCuttof");
    hand.updateAlt2(depth, tracker.model, tracker.handRect.getCenter(), tracker.handRect.width, backCutoff, tipAngle,
                    valleyAngle, steps, thumbLenFactor);
    return true;
}
