/*
 * Connects the control panel to the trackers: each step reads its tuning values from the panel by
 * name and passes them to the arm or hand tracker. trackArm runs on every new frame; handIsDue
 * gates trackHand, which uses the hand rectangle the arm tracking just produced.
 */
#include "trackingStep.h"

void trackingStep::trackArm(ofControlPanel& panel, strivex& tracker, ofxCvGrayscaleImage& depth,
                            ofxCvGrayscaleImage& bounds) {
    // Written into the model before update, so this frame's update uses them.
    tracker.model.elbowSmooth = panel.getValueF("elbowSmooth");
    tracker.model.shoulderSmooth = panel.getValueF("shoulderSmooth");
    tracker.model.wristSmooth = panel.getValueF("wristSmooth");
    const float maxPercentInPoly = panel.getValueF("maxPercentInPoly");
    const float minArmLength = float(panel.getValueI("minArmLength"));
    const int smoothThresh = panel.getValueI("smoothThresh");
    const int smoothAmnt = panel.getValueI("smoothAmnt");
    const int numSegments = panel.getValueI("numSegments");
    tracker.update(depth, bounds, numSegments, smoothAmnt, smoothThresh, minArmLength, maxPercentInPoly);
}

bool trackingStep::handIsDue(const strivex& tracker, float now) {
    // False while the arm is not found, and for reacquireDelay seconds after it was found.
    return tracker.bFound && now - tracker.foundSinceTime > tracker.reacquireDelay;
}

void trackingStep::trackHand(ofControlPanel& panel, strivex& tracker, handTracker& hand, ofxCvGrayscaleImage& depth) {
    const ofVec3f centre = tracker.handRect.getCenter();
    // The rectangle's width is passed as the hand size, its centre as the hand's centre.
    const float size = tracker.handRect.width;
    const float thumbLenFactor = panel.getValueF("avgThumbLen");
    const int steps = panel.getValueI("handNumPts");
    const float valleyAngle = float(panel.getValueI("thumbAngleThresh2Inner"));
    const float tipAngle = float(panel.getValueI("thumbAngleThresh2"));
    const int backCutoff = panel.getValueI("backHandCuttof");
    hand.updateAlt2(depth, tracker.model, centre, size, backCutoff, tipAngle, valleyAngle, steps, thumbLenFactor);
}
