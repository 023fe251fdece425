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
    // The arm tracker's step of the frame loop: the model's smoothing factors and the
    // tracker's arguments from the panel, then strivex::update on this frame.
    void track(strivex& tracker, ofControlPanel& panel);
    // The hand step that follows it: once the arm is accepted and held longer than the
    // tracker's reacquireDelay, handTracker::updateAlt2 in the tracker's hand region with
    // the panel's values. Returns whether it ran.
    bool trackHand(strivex& tracker, handTracker& hand, ofControlPanel& panel);

    ofxCvGrayscaleImage depth;
    ofxCvGrayscaleImage current;  // the depth frame's two-level mask, working copy
    ofxCvGrayscaleImage bounds;
};
