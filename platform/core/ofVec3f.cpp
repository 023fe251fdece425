/*
 * Computes the angle between two vectors and the rotation about an axis, both in degrees, for
 * ofVec3f.
 */
#include "ofVec3f.h"

#include <algorithm>

#include "ofConstants.h"


float ofVec3f::angle(const ofVec3f& v) const {
    float lengths = length() * v.length();
    if (lengths <= 0) return 0;
    // Rounding can push the cosine just past ±1, where acos returns NaN; clamping keeps parallel
    // vectors at 0 or 180.
    double c = std::clamp(double(dot(v)) / lengths, -1.0, 1.0);
    return float(std::acos(c) * RAD_TO_DEG);
}

ofVec3f ofVec3f::getRotated(float angleDeg, const ofVec3f& axis) const {
    // Rodrigues' rotation formula about a unit axis.
    ofVec3f k = axis.getNormalized();
    double a = angleDeg * DEG_TO_RAD;
    float c = float(std::cos(a)), s = float(std::sin(a));
    return *this * c + k.getCrossed(*this) * s + k * (k.dot(*this) * (1 - c));
}
