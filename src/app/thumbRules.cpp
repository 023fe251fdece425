/*
 * Updates the arm model's thumb angle, and in front mode its pitch, hand angle and hand point,
 * from one hand-tracking result, easing each value toward a target with ofLerpDegrees.
 */
#include "thumbRules.h"

#include <cmath>

#include "armModel.h"
#include "handTracker.h"
#include "ofMath.h"

namespace {
// 60 degrees of the tracker's 0..140 range, mapped onto 0..90.
const float frontThumbAngle = 270.0f / 7.0f;
}  // namespace

void thumbRules::apply(armModel& model, const handTracker& hand) {
    if (hand.bFrontMode) {
        applyFrontMode(model);
        if (hand.bFrontThumb) {
            // 0.85 of the way to 270/7, about 38.6 degrees; the follow rule is then skipped.
            model.thumbAngle = ofLerpDegrees(model.thumbAngle, frontThumbAngle, 0.85f);
            return;
        }
    }
    followThumb(model, hand.thumbConfidence, hand.thumbAngleSmoothed);
}

void thumbRules::applyFrontMode(armModel& model) {
    model.depthPitch = ofLerpDegrees(model.depthPitch, 90, 0.16f);
    model.handAngle = ofLerpDegrees(model.handAngle, 180, 0.2f);
    const double a = model.handAngle * DEG_TO_RAD;
    const float length = (model.hand - model.wrist).length();
    // The hand keeps its distance from the wrist, at the new hand angle and the wrist's depth.
    model.hand = ofVec3f(float(model.wrist.x + length * std::cos(a)), float(model.wrist.y + length * std::sin(a)), model.wrist.z);
}

void thumbRules::followThumb(armModel& model, float thumbConfidence, float thumbAngleSmoothed) {
    // In single precision: a confidence of exactly 0.4 is not above it.
    if (thumbConfidence > 0.4f) {
        // Clamped: 70 maps to 45, 200 to 90.
        const float target = ofMap(thumbAngleSmoothed, 0, 140, 0, 90, true);
        model.thumbAngle = ofLerpDegrees(model.thumbAngle, target, 0.85f);
    } else {
        model.thumbAngle = ofLerpDegrees(model.thumbAngle, 0, 0.65f);
    }
}
