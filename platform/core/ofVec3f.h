/*
 * A 3D float vector, also named ofPoint, with component-wise and scalar arithmetic, length, dot
 * and cross products, normalising, scaling, limiting and interpolation. Most operations come in
 * pairs: a getter that returns a new vector, and a mutating form that assigns that result to *this
 * and returns a reference, so calls can be chained. Division by zero, whether by a scalar or per
 * component, leaves the affected components unchanged, and normalising a zero vector leaves it
 * zero.
 */
#pragma once

#include <cmath>
#include <ostream>

// Only a forward declaration; the converting constructor from ofVec2f is defined in ofVec2f.h, so
// code that uses it must include that header.
class ofVec2f;

// A point or direction in space; image code leaves z at 0.
class ofVec3f {
public:
    float x = 0, y = 0, z = 0;

    ofVec3f() = default;
    ofVec3f(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so an ofVec2f converts silently, with z 0, wherever an ofVec3f is expected.
    ofVec3f(const ofVec2f& v);

    void set(float x_, float y_, float z_ = 0) { x = x_; y = y_; z = z_; }
    void set(const ofVec3f& v) { *this = v; }

    // 0 is x, 1 is y, any other index z.
    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    const float& operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }

    bool operator==(const ofVec3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const ofVec3f& v) const { return !(*this == v); }
    bool match(const ofVec3f& v, float tolerance = 0.0001f) const {
        // The tolerance applies to each component separately, a box rather than a sphere, and the
        // test is strict, so a difference equal to the tolerance fails.
        return std::fabs(x - v.x) < tolerance && std::fabs(y - v.y) < tolerance && std::fabs(z - v.z) < tolerance;
    }

    ofVec3f operator+(const ofVec3f& v) const { return {x + v.x, y + v.y, z + v.z}; }
    ofVec3f operator-(const ofVec3f& v) const { return {x - v.x, y - v.y, z - v.z}; }
    ofVec3f operator*(const ofVec3f& v) const { return {x * v.x, y * v.y, z * v.z}; }
    ofVec3f operator/(const ofVec3f& v) const {
        // A zero component in the divisor leaves that numerator as it is: (4, 6, 8) / (2, 0, 4)
        // gives (2, 6, 2).
        return {v.x != 0 ? x / v.x : x, v.y != 0 ? y / v.y : y, v.z != 0 ? z / v.z : z};
    }
    ofVec3f operator+(float f) const { return {x + f, y + f, z + f}; }
    ofVec3f operator-(float f) const { return {x - f, y - f, z - f}; }
    ofVec3f operator*(float f) const { return {x * f, y * f, z * f}; }
    ofVec3f operator/(float f) const {
        if (f == 0) return *this;
        return {x / f, y / f, z / f};
    }
    ofVec3f operator-() const { return {-x, -y, -z}; }

    ofVec3f& operator+=(const ofVec3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    ofVec3f& operator-=(const ofVec3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    ofVec3f& operator*=(const ofVec3f& v) { x *= v.x; y *= v.y; z *= v.z; return *this; }
    ofVec3f& operator/=(const ofVec3f& v) { return *this = *this / v; }
    ofVec3f& operator+=(float f) { x += f; y += f; z += f; return *this; }
    ofVec3f& operator-=(float f) { x -= f; y -= f; z -= f; return *this; }
    ofVec3f& operator*=(float f) { x *= f; y *= f; z *= f; return *this; }
    ofVec3f& operator/=(float f) { return *this = *this / f; }

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float lengthSquared() const { return x * x + y * y + z * z; }
    float distance(const ofVec3f& v) const { return (*this - v).length(); }
    float squareDistance(const ofVec3f& v) const { return (*this - v).lengthSquared(); }
    float dot(const ofVec3f& v) const { return x * v.x + y * v.y + z * v.z; }

    ofVec3f getCrossed(const ofVec3f& v) const {
        // Right-handed: (1, 0, 0) crossed with (0, 1, 0) gives (0, 0, 1).
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    ofVec3f& cross(const ofVec3f& v) { return *this = getCrossed(v); }

    // A zero vector stays zero.
    ofVec3f getNormalized() const {
        float len = length();
        if (len > 0) return {x / len, y / len, z / len};
        return *this;
    }
    ofVec3f& normalize() { return *this = getNormalized(); }

    // Normalises first, so a zero vector stays zero at any requested length.
    ofVec3f getScaled(float len) const { return getNormalized() * len; }
    ofVec3f& scale(float len) { return *this = getScaled(len); }
    ofVec3f getLimited(float maxLength) const {
        float len = length();
        // Scales down only when the vector is longer than maxLength: (3, 4, 0) limited to 2 has
        // length 5 and scale 0.4, giving (1.2, 1.6, 0).
        return len > maxLength && len > 0 ? *this * (maxLength / len) : *this;
    }
    ofVec3f& limit(float maxLength) { return *this = getLimited(maxLength); }

    // t 0 gives this vector and t 1 gives v; values outside 0 to 1 extrapolate along the same
    // line.
    ofVec3f getInterpolated(const ofVec3f& v, float t) const { return *this * (1 - t) + v * t; }
    ofVec3f& interpolate(const ofVec3f& v, float t) { return *this = getInterpolated(v, t); }
    ofVec3f getMiddle(const ofVec3f& v) const { return (*this + v) * 0.5f; }
    ofVec3f& middle(const ofVec3f& v) { return *this = getMiddle(v); }

    // Angle between two directions in degrees (0 to 180).
    float angle(const ofVec3f& v) const;
    // Rotation by an angle in degrees about an axis through the origin.
    ofVec3f getRotated(float angleDeg, const ofVec3f& axis) const;
    ofVec3f& rotate(float angleDeg, const ofVec3f& axis) { return *this = getRotated(angleDeg, axis); }
};

inline ofVec3f operator+(float f, const ofVec3f& v) { return v + f; }
inline ofVec3f operator*(float f, const ofVec3f& v) { return v * f; }

inline std::ostream& operator<<(std::ostream& os, const ofVec3f& v) {
    return os << v.x << ", " << v.y << ", " << v.z;
}

using ofPoint = ofVec3f;
