/*
 * Decides at most one Kinect tilt command per frame from how long ago a person was seen and found,
 * where the person's top sits in the image, and the motor's target.
 */
#include "tiltControl.h"

#include "ofControlPanel.h"
#include "ofMath.h"
#include "strivex.h"

namespace {
const float minAngle = -30;
const float maxAngle = 30;
const float stepFraction = 0.1f;
const float idleAfter = 30;
const float steerWithin = 5;
const float idlePause = 7;
const float stepPause = 3;

// Fractions 0..1 to -30..30 degrees, clamped: 0.7 gives 12.
float toAngle(float fraction) { return ofMap(fraction, 0, 1, minAngle, maxAngle, true); }
}  // namespace

const float tiltControl::idleAngle = toAngle(0.7f);

bool tiltControl::step(float now, strivex& tracker, float targetAngle, float& nextTiltTime, ofControlPanel& gui,
                       float& angle) {
    bool send = false;
    if (now - tracker.lastPersonSeenTime > idleAfter) {
        if (now > nextTiltTime) {
            angle = idleAngle;
            send = true;
            nextTiltTime = now + idlePause;
        }
        // Reset even when the pause holds the command back, so the idle tilt comes only after
        // another 30 seconds without a person.
        tracker.lastPersonSeenTime = now;
    }

    if (!(now - tracker.lastFoundTime < steerWithin)) return send;

    // The motor's target as a fraction: 0 degrees is 0.5, and a step up from it sends 0.6, that is
    // 6 degrees.
    float t = ofMap(targetAngle, minAngle, maxAngle, 0, 1, true);
    const float y = tracker.personTopY;

    // The person's top is too high in the image: tilt up.
    if (gui.getValueF("kinectTopPt") > y) {
        t += stepFraction;
        if (now > nextTiltTime) {
            angle = toAngle(t);
            send = true;
            nextTiltTime = now + stepPause;
        }
    }
    // Too low: tilt down, but not below kinectBotMax.
    if (y > gui.getValueF("kinectBotPt") && t > gui.getValueF("kinectBotMax")) {
        if (now > nextTiltTime) {
            angle = toAngle(t - stepFraction);
            send = true;
            nextTiltTime = now + stepPause;
        }
    }
    return send;
}
