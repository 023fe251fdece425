/*
 * A 2D float vector with component-wise arithmetic, length and distance, normalising, and signed
 * angles and rotations in degrees converted through RAD_TO_DEG and DEG_TO_RAD. It converts both
 * ways with ofVec3f: explicitly from 3D by dropping z, and implicitly into 3D through the ofVec3f
 * constructor defined at the end, which sets z to 0.
 */
#pragma once

#include <cmath>
#include <ostream>

#include "ofConstants.h"
#include "ofVec3f.h"

// A point or direction in the plane.
class ofVec2f {
public:
    float x = 0, y = 0;

    ofVec2f() = default;
    ofVec2f(float x_, float y_) : x(x_), y(y_) {}
    explicit ofVec2f(const ofVec3f& v) : x(v.x), y(v.y) {}

    void set(float x_, float y_) { x = x_; y = y_; }

    // 0 is x, any other index y.
    float& operator[](int i) { return i == 0 ? x : y; }
    const float& operator[](int i) const { return i == 0 ? x : y; }

    bool operator==(const ofVec2f& v) const { return x == v.x && y == v.y; }
    bool operator!=(const ofVec2f& v) const { return !(*this == v); }

    ofVec2f operator+(const ofVec2f& v) const { return {x + v.x, y + v.y}; }
    ofVec2f operator-(const ofVec2f& v) const { return {x - v.x, y - v.y}; }
    // Component-wise product, not a dot product; dot gives that.
    ofVec2f operator*(const ofVec2f& v) const { return {x * v.x, y * v.y}; }
    ofVec2f operator*(float f) const { return {x * f, y * f}; }
    ofVec2f operator/(float f) const {
        // Dividing by zero returns the vector unchanged instead of producing infinities.
        if (f == 0) return *this;
        return {x / f, y / f};
    }
    ofVec2f operator-() const { return {-x, -y}; }
    ofVec2f& operator+=(const ofVec2f& v) { x += v.x; y += v.y; return *this; }
    ofVec2f& operator-=(const ofVec2f& v) { x -= v.x; y -= v.y; return *this; }
    ofVec2f& operator*=(float f) { x *= f; y *= f; return *this; }
    ofVec2f& operator/=(float f) { return *this = *this / f; }

    float length() const { return std::sqrt(x * x + y * y); }
    float lengthSquared() const { return x * x + y * y; }
    float distance(const ofVec2f& v) const { return (*this - v).length(); }
    float squareDistance(const ofVec2f& v) const { return (*this - v).lengthSquared(); }
    float dot(const ofVec2f& v) const { return x * v.x + y * v.y; }

    // A zero vector stays zero.
    ofVec2f getNormalized() const {
        float len = length();
        if (len > 0) return {x / len, y / len};
        return *this;
    }
    ofVec2f& normalize() { return *this = getNormalized(); }
    ofVec2f getPerpendicular() const {
        ofVec2f n = getNormalized();
        // The unit normal turned 90 degrees counter-clockwise: (3, 0) normalises to (1, 0) and
        // gives (0, 1); a zero vector gives zero.
        return {-n.y, n.x};
    }

    // Signed angle from this direction to v in degrees (-180 to 180).
    float angle(const ofVec2f& v) const {
        // atan2 of the cross and dot products keeps the sign: from (1, 0) to (0, 1) the cross
        // product is 1 and the dot product 0, giving 90.
        return std::atan2(x * v.y - y * v.x, x * v.x + y * v.y) * float(RAD_TO_DEG);
    }
    // Rotation counter-clockwise in the maths sense by an angle in degrees.
    ofVec2f getRotated(float angleDeg) const {
        float a = angleDeg * float(DEG_TO_RAD);
        float c = std::cos(a), s = std::sin(a);
        return {x * c - y * s, x * s + y * c};
    }
    ofVec2f& rotate(float angleDeg) { return *this = getRotated(angleDeg); }
};

inline ofVec2f operator*(float f, const ofVec2f& v) { return v * f; }

inline std::ostream& operator<<(std::ostream& os, const ofVec2f& v) { return os << v.x << ", " << v.y; }

// Defined here because ofVec3f.h only forward-declares ofVec2f, and this body needs its members.
inline ofVec3f::ofVec3f(const ofVec2f& v) : x(v.x), y(v.y), z(0) {}
