#include "ofVec3f.h"

#include <algorithm>

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
}

float ofVec3f::angle(const ofVec3f& v) const {
    float lengths = length() * v.length();
    if (lengths <= 0) return 0;
    double c = std::clamp(double(dot(v)) / lengths, -1.0, 1.0);
    return float(std::acos(c) * kRadToDeg);
}

ofVec3f ofVec3f::getRotated(float angleDeg, const ofVec3f& axis) const {
    // Rodrigues' rotation formula about a unit axis.
    ofVec3f k = axis.getNormalized();
    double a = angleDeg * kDegToRad;
    float c = float(std::cos(a)), s = float(std::sin(a));
    return *this * c + k.getCrossed(*this) * s + k * (k.dot(*this) * (1 - c));
}
