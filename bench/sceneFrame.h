#pragma once

#include <opencv2/core.hpp>

#include "handTracker.h"
#include "ofControlPanel.h"
#include "ofxCvGrayscaleImage.h"
#include "strivex.h"

// One frame as the program hands it to the trackers: the full-size depth image and
// the small body mask made from it, and the tracking calls with the panel's values.
class sceneFrame {
public:
    // Copies an 8-bit depth frame in and makes a fresh bounds mask from it.
    void load(const cv::Mat& depth8);
    // The arm tracker's step of the frame loop (trackingStep::trackArm) on this frame.
    void track(strivex& tracker, ofControlPanel& panel);
    // The hand step that follows it, once trackingStep::handIsDue at the clock's time
    // (trackingStep::trackHand on this frame's depth image). Returns whether it ran.
    bool trackHand(strivex& tracker, handTracker& hand, ofControlPanel& panel);

    ofxCvGrayscaleImage depth;
    ofxCvGrayscaleImage current;  // the depth frame's two-level mask, working copy
    ofxCvGrayscaleImage bounds;
};
