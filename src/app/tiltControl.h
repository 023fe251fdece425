#pragma once

class ofControlPanel;
class strivex;

// Keeps the person in view with the Kinect's tilt motor, in tenths of its -30..30 degree
// range. Runs once per new frame: after 30 seconds without a person it sends the idle tilt
// of 12 degrees; within 5 seconds of the last accepted arm it steps the tilt so that the
// top of the person stays between "kinectTopPt" and "kinectBotPt" (fractions of the image
// height), tilting down only while the tilt is above "kinectBotMax". Commands are paced
// by nextTiltTime: 7 seconds after the idle tilt, 3 after a step.
class tiltControl {
public:
    static const float idleAngle;  // 12 degrees: 0.7 of the range

    // One step at time `now`. targetAngle is the motor's last requested angle. Updates
    // the tracker's lastPersonSeenTime and nextTiltTime; returns true when `angle` is to
    // be sent to the motor (at most one command per step).
    static bool step(float now, strivex& tracker, float targetAngle, float& nextTiltTime, ofControlPanel& gui,
                     float& angle);
};
