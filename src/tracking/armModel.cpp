#include "armModel.h"

#include <cmath>
#include <cstdio>

#include "ofMath.h"

namespace {

ofVec3f unit(const ofVec3f& v) { return v.getNormalized(); }

// Direction of a vector in degrees, from single-precision atan2.
double dir(const ofVec3f& v) { return std::atan2(v.y, v.x) * RAD_TO_DEG; }

// Brings an angle into range once: one turn off when it lies beyond 180 either way.
double wrapOnce(double a) {
    if (a > 180) return a - 360;
    if (a < -180) return a + 360;
    return a;
}

// The bend at b from the segment a-b to the segment b-c: the earlier segment's
// direction minus the later one's, each taken as direction - 180 brought into range.
float bendAt(const ofVec3f& a, const ofVec3f& b, const ofVec3f& c) {
    float earlier = float(wrapOnce(dir(b - a) - 180));
    float later = float(wrapOnce(dir(c - b) - 180));
    return ofAngleDifferenceDegrees(later, earlier);
}

// Turns p about o by phi degrees in the image plane (positive from +x toward +y).
void rotateAbout(ofVec3f& p, const ofVec3f& o, double phiDeg) {
    double phi = phiDeg * DEG_TO_RAD;
    double c = std::cos(phi), s = std::sin(phi);
    double dx = p.x - o.x, dy = p.y - o.y;
    p.x = float(o.x + dx * c - dy * s);
    p.y = float(o.y + dx * s + dy * c);
}

}  // namespace

armModel::armModel()
    : bDegenerate(false),
      handAngle(0),
      forearmAngle(0),
      spareAngle(0),
      elbowAngle(0),
      wristAngle(0),
      thumbAngle(0),
      wristSmooth(0),
      elbowSmooth(0),
      shoulderSmooth(0),
      depthPitch(0),
      thumbLength(0),
      upperArmLength(0),
      forearmLength(0),
      handLength(0),
      joints{&shoulder, &elbow, &wrist, &hand} {}

void armModel::setup() {
    std::printf(" armModel SETUP - START \n");
    std::fflush(stdout);

    upperArmLength = 80;
    forearmLength = 110;
    handLength = 40;
    thumbLength = 26;

    shoulder.set(230, 0, 0);
    elbow.set(150, 0, 0);
    wrist.set(40, 0, 0);
    hand.set(0, 0, 0);
    palm.set(18, 0, 0);
    thumbTip.set(0, 0, 0);

    kalmanHandX.setup(0.00001, 0.00001);
    kalmanHandY.setup(0.00001, 0.00001);
    kalmanWristX.setup(0.00001, 0.00001);
    kalmanWristY.setup(0.00001, 0.00001);

    kalmanHandX.setFirst(hand.x);
    kalmanHandY.setFirst(hand.y);
    kalmanWristX.setFirst(wrist.x);
    kalmanWristY.setFirst(wrist.y);

    wristSmooth = 0.4f;
    elbowSmooth = 0.4f;
    shoulderSmooth = 0.4f;

    handAngle = 180;
    forearmAngle = 180;
    spareAngle = 180;
    thumbAngle = 180;

    std::printf(" armModel SETUP - DONE \n");
    std::fflush(stdout);
}

void armModel::update(ofVec3f S, ofVec3f E, ofVec3f W, ofVec3f H, float t) {
    // The smoothers' state decays by 1/30 per step, so twice the corrected
    // value tracks the measurement.
    ofVec3f kw(float(2 * kalmanWristX.setNext(W.x)), float(2 * kalmanWristY.setNext(W.y)), W.z);

    bDegenerate = (E - S).length() == 0 || (E - kw).length() == 0 || (H - kw).length() == 0;

    // The elbow as seen from the shoulder and as seen from the wrist.
    ofVec3f e = ((S + unit(E - S) * upperArmLength) + (kw + unit(E - kw) * forearmLength)) * 0.5f;
    ofVec3f E1 = S + unit(e - S) * upperArmLength;
    ofVec3f W1 = E1 + unit(kw - e) * forearmLength;
    ofVec3f H1 = W1 + unit(H - kw) * handLength;

    ofVec3f hk(float(2 * kalmanHandX.setNext(H1.x)), float(2 * kalmanHandY.setNext(H1.y)), 0);

    float s = 1 - t;
    shoulder = shoulder * s + S * t;
    elbow = elbow * s + E1 * t;
    wrist = wrist * s + W1 * t;
    hand = hand * s + H1 * t;

    ofVec3f d = unit(hk - W1);
    filteredHand = filteredHand * 0.6f + (W1 + d * handLength) * 0.4f;

    palm = (filteredHand + wrist) * 0.5f;

    double theta = std::atan2(d.y, d.x) - thumbAngle * DEG_TO_RAD;
    thumbTip.set(float(palm.x + thumbLength * std::cos(theta)), float(palm.y + thumbLength * std::sin(theta)), 0);

    // Elbow limit: the forearm may bend between -80 and 30 degrees from the upper arm.
    elbowAngle = bendAt(shoulder, elbow, wrist);
    if (elbowAngle >= 30 || elbowAngle <= -80) {
        double turn = elbowAngle >= 30 ? elbowAngle - 30 : elbowAngle + 80;
        rotateAbout(wrist, elbow, turn);
        rotateAbout(filteredHand, elbow, turn);
        rotateAbout(hand, elbow, turn);
    }

    // Wrist limit: the hand may bend up to 90 degrees either way from the forearm.
    wristAngle = bendAt(elbow, wrist, hand);
    if (wristAngle >= 90 || wristAngle <= -90) {
        double turn = wristAngle >= 90 ? wristAngle - 90 : wristAngle + 90;
        rotateAbout(filteredHand, wrist, turn);
        rotateAbout(hand, wrist, turn);
    }
}

void armModel::followForearm() {
    float target = float(dir(wrist - elbow) - 180);
    forearmAngle = float(wrapOnce(ofLerpDegrees(forearmAngle, target, 1 - elbowSmooth)));
}
