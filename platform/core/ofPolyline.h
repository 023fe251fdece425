#pragma once

#include <cstddef>
#include <vector>

#include "ofVec3f.h"

// An ordered list of points, open or closed (a closed line also joins its last
// point to its first). Every operation accepts lines of 0 or 1 points.
class ofPolyline {
public:
    ofPolyline() = default;
    explicit ofPolyline(const std::vector<ofPoint>& vertices) : points(vertices) {}

    // Back to a new, empty, open line.
    void clear() {
        points.clear();
        bClosed = false;
    }
    void addVertex(const ofPoint& point) { points.push_back(point); }
    void addVertex(float x, float y, float z = 0) { points.emplace_back(x, y, z); }
    void addVertices(const std::vector<ofPoint>& vertices) { points.insert(points.end(), vertices.begin(), vertices.end()); }
    void addVertices(const ofPoint* vertices, size_t count) { points.insert(points.end(), vertices, vertices + count); }

    size_t size() const { return points.size(); }
    // Unchecked, like a vector: 0 <= index < size().
    ofPoint& operator[](size_t index) { return points[index]; }
    const ofPoint& operator[](size_t index) const { return points[index]; }
    std::vector<ofPoint>& getVertices() { return points; }
    const std::vector<ofPoint>& getVertices() const { return points; }

    void setClosed(bool closed) { bClosed = closed; }
    void close() { bClosed = true; }
    bool isClosed() const { return bClosed; }

    // A copy with the same number of points and the same closed flag. Each point becomes the
    // weighted mean of itself (weight 1) and its neighbours at offsets 1 to smoothingSize - 1
    // on each side, whose weights fall linearly from 1 toward smoothingShape (0 to 1) as the
    // offset grows toward smoothingSize. A closed line wraps around; an open line uses the
    // neighbours it has. A size of 1 or less changes nothing; a size beyond the point count
    // counts as the point count, so no neighbour lies beyond a single wrap.
    ofPolyline getSmoothed(int smoothingSize, float smoothingShape = 0) const;

    // Douglas-Peucker reduction in place: the end points stay, and a point survives when it
    // lies farther than tolerance from the chord that would replace it.
    void simplify(float tolerance = 0.3f);

    // Copies with points every `spacing` along the line (the closing segment included on a
    // closed line), linearly interpolated, starting at the first point; the closed flag is kept.
    // A zero-length line gives its first point alone; a spacing that is not above 0 gives an
    // empty line.
    ofPolyline getResampledBySpacing(float spacing) const;
    // Exactly `count` points spaced at perimeter / count (all at the first point for a
    // zero-length line); a count below 1 or an empty line gives an empty line.
    ofPolyline getResampledByCount(int count) const;

    // Length of all segments, the closing one included on a closed line.
    float getPerimeter() const;

    // The nearest point on the line's segments (the closing one included on a closed line).
    // nearestIndex receives the vertex that point belongs to: the nearer end of its segment,
    // so a target on a vertex gives that vertex. An empty line gives (0, 0, 0) and index 0.
    ofPoint getClosestPoint(const ofPoint& target, unsigned int* nearestIndex = nullptr) const;

    // Immediate-mode GL: a line strip, or a line loop when closed. Needs a current context.
    void draw() const;

private:
    std::vector<ofPoint> points;
    bool bClosed = false;
};
