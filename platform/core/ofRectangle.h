/*
 * An axis-aligned rectangle stored as its top-left corner plus width and height. setFromCenter
 * converts a centre point to that corner, and getCenter converts back, always with z at 0.
 */
#pragma once

#include <ostream>

#include "ofVec3f.h"

// Position and size; the position is the top-left corner.
class ofRectangle {
public:
    float x = 0, y = 0, width = 0, height = 0;

    ofRectangle() = default;
    ofRectangle(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    void set(float x_, float y_, float w, float h) { x = x_; y = y_; width = w; height = h; }
    // Half the size is subtracted so that the centre lands on (cx, cy): setFromCenter(10, 10, 4,
    // 6) stores x 8 and y 7.
    void setFromCenter(float cx, float cy, float w, float h) { set(cx - w / 2, cy - h / 2, w, h); }
    void setFromCenter(const ofVec3f& c, float w, float h) { setFromCenter(c.x, c.y, w, h); }

    ofVec3f getCenter() const { return {x + width / 2, y + height / 2, 0}; }

    // Strict on all four sides: a point on an edge is outside.
    bool inside(float px, float py) const {
        // With a negative width or height the far edge lies before the near one, so no point is
        // inside.
        return px > x && py > y && px < x + width && py < y + height;
    }
    bool inside(const ofVec3f& p) const { return inside(p.x, p.y); }

    bool operator==(const ofRectangle& r) const {
        // Exact float comparison with no tolerance.
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    bool operator!=(const ofRectangle& r) const { return !(*this == r); }
};

inline std::ostream& operator<<(std::ostream& os, const ofRectangle& r) {
    return os << r.x << ", " << r.y << ", " << r.width << ", " << r.height;
}
