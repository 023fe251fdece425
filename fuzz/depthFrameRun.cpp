/*
 * Drives the trackers frame by frame from a decoded script and checks every output they leave. run
 * draws each scripted frame once and shows it repeat times, moving the overridden clock on by the
 * frame's step each time. After each showing it checks the arm model. When the hand step runs, it
 * then checks the hand, the model after the thumb rules and the OSC message, and last the tilt
 * command. The trackers, the tilt angle and the next tilt time carry over from frame to frame, and
 * the counters add up over every call.
 */
#include "depthFrameRun.h"

#include <cmath>
#include <initializer_list>

#include "armMessage.h"
#include "fuzzCheck.h"
#include "handTracker.h"
#include "ofControlPanel.h"
#include "ofUtils.h"
#include "ofxOscMessage.h"
#include "sceneFrame.h"
#include "strivex.h"
#include "thumbRules.h"
#include "tiltControl.h"

namespace {

bool finite(const ofVec3f& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool finite(const ofRectangle& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// Every model joint and angle must be finite on every frame. The accepted arm's points and hand
// region are checked only while bFound is set.
void checkArm(const strivex& tracker) {
    const armModel& m = tracker.model;
    for (const ofVec3f* p : {&m.shoulder, &m.elbow, &m.wrist, &m.hand, &m.filteredHand, &m.palm, &m.thumbTip}) {
        fuzzCheck::require(finite(*p), "the arm model holds a joint that is not finite");
    }
    for (float a : {m.handAngle, m.forearmAngle, m.elbowAngle, m.wristAngle, m.thumbAngle, m.depthPitch}) {
        fuzzCheck::require(std::isfinite(a), "the arm model holds an angle that is not finite");
    }
    fuzzCheck::require(std::isfinite(tracker.personTopY), "the person's top is not finite");
    if (tracker.bFound) {
        fuzzCheck::require(finite(tracker.handRect), "the accepted arm's hand region is not finite");
        for (const ofVec3f* p : {&tracker.shoulder, &tracker.elbow, &tracker.wrist, &tracker.tip}) {
            fuzzCheck::require(finite(*p), "the accepted arm holds a point that is not finite");
        }
    }
}

void checkHand(const handTracker& hand) {
    fuzzCheck::require(std::isfinite(hand.thumbAngleSmoothed), "the smoothed thumb angle is not finite");
    fuzzCheck::require(hand.thumbConfidence >= 0 && hand.thumbConfidence <= 1, "the thumb confidence is outside 0..1");
}

// Builds the message the program would send and requires four values: three segment directions
// within -180..180 and a finite thumb angle.
void checkMessage(const armModel& model) {
    ofxOscMessage message;
    armMessage::build(model, message);
    fuzzCheck::require(message.getNumArgs() == 4, "the message does not hold four values");
    for (int i = 0; i < 3; i++) {
        float direction = message.getArgAsFloat(i);
        fuzzCheck::require(direction >= -180 && direction <= 180, "a segment direction is outside -180..180");
    }
    fuzzCheck::require(std::isfinite(message.getArgAsFloat(3)), "the message's thumb angle is not finite");
}

}  // namespace

void depthFrameRun::run(const frameScript& script, ofControlPanel& panel) {
    script.applyPanelValues(panel);
    strivex tracker;
    handTracker hand;
    sceneFrame frame;
    // The clock starts at 10 s. tiltAngle and nextTiltTime hold the tilt step's state between
    // frames.
    float now = 10;
    float tiltAngle = 0;
    float nextTiltTime = 0;
    for (const scriptedFrame& scripted : script.frames) {
        const cv::Mat depth = script.draw(scripted);
        for (int shown = 0; shown < scripted.repeat; shown++) {
            ofSetElapsedTimeOverride(now);
            frame.load(depth);
            frame.track(tracker, panel);
            checkArm(tracker);
            framesShown++;
            if (tracker.bFound) armsAccepted++;
            if (frame.trackHand(tracker, hand, panel)) {
                handsTracked++;
                if (hand.bThumbFound) thumbsFound++;
                if (hand.thumbConfidence > 0.4f) confidentThumbs++;
                checkHand(hand);
                // The thumb rules change the model, so the arm is checked again before the message
                // is built from it.
                thumbRules::apply(tracker.model, hand);
                checkArm(tracker);
                checkMessage(tracker.model);
            }
            float angle = 0;
            // tiltAngle follows a command only when the step issues one.
            if (tiltControl::step(now, tracker, tiltAngle, nextTiltTime, panel, angle)) {
                fuzzCheck::require(angle >= -30 && angle <= 30, "a tilt command is outside -30..30 degrees");
                tiltAngle = angle;
            }
            now += scripted.step;
        }
    }
    ofClearElapsedTimeOverride();
}
