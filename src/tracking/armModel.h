#pragma once

#include <vector>

#include "kalmanTracker.h"
#include "ofVec3f.h"

// The smoothed arm: four joints held to fixed segment lengths, with limited
// elbow and wrist bends. Lives inside the arm tracker and is never copied,
// because `joints` points into the object itself.
class armModel {
public:
    armModel();
    armModel(const armModel&) = delete;
    armModel& operator=(const armModel&) = delete;

    // First-frame set-up: lengths, seed joints, smoothers, factors and angles.
    void setup();
    // Feeds the detected shoulder, elbow, wrist and hand tip; t blends the
    // fitted points into the joints.
    void update(ofVec3f shoulderIn, ofVec3f elbowIn, ofVec3f wristIn, ofVec3f handIn, float t);
    // Moves forearmAngle toward the forearm's direction (elbow to wrist) minus 180
    // by the factor 1 - elbowSmooth, then brings it into range once. The hand
    // tracker and the arm tracker's debug view both take this step.
    void followForearm();

    bool bDegenerate;

    ofVec3f shoulder;
    ofVec3f elbow;
    ofVec3f wrist;
    ofVec3f hand;
    ofVec3f filteredHand;
    ofVec3f palm;
    ofVec3f thumbTip;

    float handAngle;
    float forearmAngle;
    float spareAngle;
    float elbowAngle;
    float wristAngle;
    float thumbAngle;

    float wristSmooth;
    float elbowSmooth;
    float shoulderSmooth;

    float depthPitch;

    kalmanTracker kalmanHandX;
    kalmanTracker kalmanHandY;
    kalmanTracker kalmanWristX;
    kalmanTracker kalmanWristY;

    float thumbLength;
    float upperArmLength;
    float forearmLength;
    float handLength;

    std::vector<ofVec3f*> joints;
};
