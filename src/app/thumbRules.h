#pragma once

class armModel;
class handTracker;

// What the application makes of one hand-tracking result: in front mode the hand is
// turned toward the camera and, with a front thumb, the thumb angle goes to its front
// value; otherwise the thumb angle follows the tracker's smoothed angle (0..140 mapped
// onto 0..90) while its confidence is above 0.4, and closes toward 0 while it is not.
class thumbRules {
public:
    static void apply(armModel& model, const handTracker& hand);

    static void applyFrontMode(armModel& model);
    static void followThumb(armModel& model, float thumbConfidence, float thumbAngleSmoothed);
};
