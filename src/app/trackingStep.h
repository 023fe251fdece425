#pragma once

#include "handTracker.h"
#include "ofControlPanel.h"
#include "ofxCvGrayscaleImage.h"
#include "strivex.h"

// The frame loop's two tracking calls with their panel values, looked up by XML name on every
// call: the arm tracker's step on every new frame and, once the arm is held, the hand step.
// The program, the tests and the benchmark all track through these.
class trackingStep {
public:
    // The model's smoothing factors from the panel, then strivex::update on the frame's depth
    // image and small body mask (both may be changed in place, as the tracker does).
    static void trackArm(ofControlPanel& panel, strivex& tracker, ofxCvGrayscaleImage& depth,
                         ofxCvGrayscaleImage& bounds);
    // The arm is accepted and has been held longer than the tracker's reacquireDelay.
    static bool handIsDue(const strivex& tracker, float now);
    // handTracker::updateAlt2 in the tracker's hand region, with the tracker's arm model.
    static void trackHand(ofControlPanel& panel, strivex& tracker, handTracker& hand, ofxCvGrayscaleImage& depth);
};
