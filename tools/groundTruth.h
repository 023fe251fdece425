#pragma once

#include "depthScene.h"

#include <opencv2/core.hpp>

#include <string>

namespace scenes {

// What the tracking should report for one frame. Points are image pixels of the frame as the
// program sees it; directions and angles are degrees.
struct groundTruthRow {
    int frame = 0;
    double time = 0.0;             // seconds, frame / 30
    bool present = false;          // some of the person is in view
    bool whole = false;            // the whole person is in view (left to right; the legs run out at the bottom)
    cv::Point2f shoulder, elbow, wrist, hand;
    // Directions as the OSC message states them (see groundTruth::oscDirection).
    float upperArmDirection = 0, forearmDirection = 0, handDirection = 0;
    float thumbOpening = 0;        // the scene's angle between fingers and thumb, in image pixels
    float thumbAngle = 0;          // the same as the hand tracker measures it (its thumbAngleRaw), 0 = no thumb
    float thumbOsc = 0;            // thumbAngle mapped 0..140 -> 0..90 and clamped: where the OSC value settles
};

class groundTruth {
public:
    // atan2 of the y and x differences in degrees, minus 180, brought into -180..180:
    // left 0, down -90, up 90, right -180.
    static float oscDirection(cv::Point2f from, cv::Point2f to);

    // The thumb angle the hand tracker reports for this hand: the angle at the crotch from the
    // thumb tip to the finger tip, measured in its hand mask, which stretches the square hand
    // region to 4:3 (y counts 3/4 of x). 0 when the thumb is closed or the tracker's own tests
    // (0 < angle < 160, finger direction not between -120 and 0) would reject it.
    static float trackerThumbAngle(const depthScene& scene);

    static groundTruthRow of(const depthScene& scene, double time);

    static std::string csvHeader();          // column names, no line end
    static std::string csvLine(const groundTruthRow& row);  // no line end
    // Reads a line that csvLine wrote; false when it has not the right number of fields.
    static bool parseCsvLine(const std::string& line, groundTruthRow& row);
};

}  // namespace scenes
