/*
 * Copies each 8-bit depth frame into the frame's images and hands them to the arm and hand
 * tracking steps, so load must run before track and trackHand.
 */
#include "sceneFrame.h"

#include "boundsMaskMaker.h"
#include "ofUtils.h"
#include "trackingStep.h"

void sceneFrame::load(const cv::Mat& depth8) {
    // Only single-channel 8-bit continuous input is taken, because its data is read as one block
    // of cols by rows bytes.
    CV_Assert(depth8.type() == CV_8UC1 && depth8.isContinuous());
    if (depth.getWidth() == 0) depth.allocate(depth8.cols, depth8.rows);
    depth.setFromPixels(depth8.data, depth8.cols, depth8.rows);
    if (current.getWidth() == 0) current.allocate(depth8.cols, depth8.rows);
    current = depth;
    boundsMaskMaker::make(current, bounds);
}

void sceneFrame::track(strivex& tracker, ofControlPanel& panel) { trackingStep::trackArm(panel, tracker, depth, bounds); }

bool sceneFrame::trackHand(strivex& tracker, handTracker& hand, ofControlPanel& panel) {
    if (!trackingStep::handIsDue(tracker, ofGetElapsedTimef())) return false;
    trackingStep::trackHand(panel, tracker, hand, depth);
    return true;
}
