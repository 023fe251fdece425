#pragma once

#include "depthScene.h"

#include <opencv2/core.hpp>

namespace scenes {

// One rendered frame, all 640 x 480 and as the program sees the frame (not mirrored).
struct renderedFrame {
    cv::Mat raw;    // CV_16UC1: 11-bit disparity as the Kinect reports it; 2047 = no reading
    cv::Mat depth;  // CV_8UC1: the Kinect layer's grey of `raw` at 80..180 cm; 0 = nothing in range
    cv::Mat parts;  // CV_8UC1: the bodyPart each pixel shows (before any sensor fault)
};

// Points of the hand that the hand tracker measures its thumb angle from.
struct handLandmarks {
    cv::Point2f fingerTip;  // end of the fingers (the scene's hand point)
    cv::Point2f thumbTip;
    cv::Point2f crotch;     // where the thumb's inner edge leaves the fingers' edge
    bool thumbOut = false;  // the thumb stands clear of the hand's outline
};

// Horizontal and vertical reach of the person's outline in image pixels.
struct personExtent {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class sceneRenderer {
public:
    static renderedFrame render(const depthScene& scene);
    // Only the 8-bit depth image (what the movie holds).
    static cv::Mat renderDepth(const depthScene& scene);

    static handLandmarks landmarks(const depthScene& scene);
    static personExtent extent(const depthScene& scene);
};

}  // namespace scenes
