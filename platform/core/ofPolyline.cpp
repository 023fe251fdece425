/*
 * Implements ofPolyline's geometry: neighbour-weighted smoothing, iterative Douglas–Peucker
 * simplification, perimeter, resampling by spacing or by count, nearest-point search and
 * immediate-mode drawing. A closed line treats last-to-first as one more segment wherever segments
 * are walked. closestOnSegment projects a point onto a segment and serves both simplify and
 * getClosestPoint. LineWalker moves forward along the line once per resampling call, so its
 * queries must come in increasing distance.
 */
#include "ofPolyline.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// The point of segment a-b nearest to p, and its position along the segment (0 at a, 1 at b).
ofPoint closestOnSegment(const ofPoint& a, const ofPoint& b, const ofPoint& p, float* along) {
    ofPoint ab = b - a;
    float lengthSquared = ab.lengthSquared();
    // A zero-length segment projects every point onto a, giving t = 0.
    float t = lengthSquared > 0 ? (p - a).dot(ab) / lengthSquared : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    if (along) *along = t;
    return a + ab * t;
}
}  // namespace

ofPolyline ofPolyline::getSmoothed(int smoothingSize, float smoothingShape) const {
    ofPolyline result(*this);
    const int n = int(points.size());
    // The window is limited to the point count; a size of 1 or less returns the copy unchanged.
    int size = std::min(smoothingSize, n);
    if (size <= 1) return result;
    float shape = std::clamp(smoothingShape, 0.0f, 1.0f);

    // On a closed line offsets up to size - 1 < n wrap around once at most.
    for (int i = 0; i < n; ++i) {
        ofPoint sum = points[i];
        float weightSum = 1;
        for (int offset = 1; offset < size; ++offset) {
            // Weights fall linearly with offset. With size 4 and shape 0, offsets 1, 2 and 3 weigh
            // 0.75, 0.5 and 0.25; shape 1 weighs every neighbour 1.
            float weight = 1 - (1 - shape) * float(offset) / float(size);
            int left = i - offset;
            int right = i + offset;
            if (bClosed) {
                if (left < 0) left += n;
                if (right >= n) right -= n;
            }
            // On an open line, neighbours past an end are skipped and weightSum counts only the
            // neighbours used, so end points are averaged over fewer neighbours.
            if (left >= 0) {
                sum += points[left] * weight;
                weightSum += weight;
            }
            if (right < n) {
                sum += points[right] * weight;
                weightSum += weight;
            }
        }
        // Sums read the original points, not result, so no point is smoothed from already smoothed
        // neighbours.
        result.points[i] = sum / weightSum;
    }
    return result;
}

void ofPolyline::simplify(float tolerance) {
    const size_t n = points.size();
    if (n < 3) return;
    std::vector<bool> keep(n, false);
    // The end points are kept whatever the tolerance.
    keep.front() = keep.back() = true;

    // Iterative rather than recursive: long outlines must not exhaust the stack.
    std::vector<std::pair<size_t, size_t>> spans{{0, n - 1}};
    while (!spans.empty()) {
        auto [first, last] = spans.back();
        spans.pop_back();
        // A span with no interior points has nothing to test.
        if (last - first < 2) continue;
        float farthest = -1;
        size_t farthestIndex = first;
        for (size_t i = first + 1; i < last; ++i) {
            float distance = closestOnSegment(points[first], points[last], points[i], nullptr).distance(points[i]);
            if (distance > farthest) {
                farthest = distance;
                farthestIndex = i;
            }
        }
        // Distance is to the segment, not the infinite line. A point past the tolerance is kept
        // and both halves are examined; otherwise every interior point of the span is dropped.
        if (farthest > tolerance) {
            keep[farthestIndex] = true;
            spans.push_back({first, farthestIndex});
            spans.push_back({farthestIndex, last});
        }
    }

    std::vector<ofPoint> kept;
    for (size_t i = 0; i < n; ++i)
        if (keep[i]) kept.push_back(points[i]);
    points = std::move(kept);
}

float ofPolyline::getPerimeter() const {
    // Summed in double to limit rounding over long outlines.
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += points[i - 1].distance(points[i]);
    if (bClosed && points.size() > 1) length += points.back().distance(points.front());
    return float(length);
}

namespace {
// Walks a line and hands out the points at given distances from its start, in increasing order.
class LineWalker {
public:
    LineWalker(const std::vector<ofPoint>& points, bool closed) : points(points), closed(closed) {}

    ofPoint pointAt(double distance) {
        // Callers guarantee at least one point; the closed line's last segment wraps to the first
        // point through the modulo below.
        size_t segments = closed ? points.size() : points.size() - 1;
        while (segment < segments) {
            const ofPoint& a = points[segment];
            const ofPoint& b = points[(segment + 1) % points.size()];
            double length = a.distance(b);
            // segment and segmentStart persist between calls, so each query resumes where the
            // previous one stopped.
            if (distance < segmentStart + length) {
                float t = float((distance - segmentStart) / length);
                return a + (b - a) * t;
            }
            segmentStart += length;
            ++segment;
        }
        // A distance at or past the end gives the end point, which on a closed line is the first
        // point.
        return closed ? points.front() : points.back();
    }

private:
    const std::vector<ofPoint>& points;
    bool closed;
    size_t segment = 0;
    double segmentStart = 0;
};
}  // namespace

ofPolyline ofPolyline::getResampledBySpacing(float spacing) const {
    ofPolyline result;
    result.bClosed = bClosed;
    // The negated test also rejects a NaN spacing.
    if (points.empty() || !(spacing > 0)) return result;
    double perimeter = getPerimeter();
    LineWalker walker(points, bClosed);
    result.addVertex(points.front());
    // Positions strictly below the perimeter avoid repeating the end. For example, perimeter 10
    // and spacing 3 sample at 0, 3, 6 and 9.
    for (double k = 1; k * spacing < perimeter; ++k) result.addVertex(walker.pointAt(k * spacing));
    return result;
}

ofPolyline ofPolyline::getResampledByCount(int count) const {
    ofPolyline result;
    result.bClosed = bClosed;
    if (points.empty() || count < 1) return result;
    double perimeter = getPerimeter();
    LineWalker walker(points, bClosed);
    // Samples sit at equal fractions of the perimeter from the first point, and k/count stays
    // below 1. For example, an open line of length 10 with count 4 gives 0, 2.5, 5 and 7.5, and
    // the last vertex is not included.
    for (int k = 0; k < count; ++k) result.addVertex(walker.pointAt(perimeter * k / count));
    return result;
}

ofPoint ofPolyline::getClosestPoint(const ofPoint& target, unsigned int* nearestIndex) const {
    if (nearestIndex) *nearestIndex = 0;
    const size_t n = points.size();
    if (n == 0) return ofPoint();
    if (n == 1) return points.front();

    size_t segments = bClosed ? n : n - 1;
    ofPoint nearest;
    float nearestDistance = 0;
    size_t nearestVertex = 0;
    for (size_t i = 0; i < segments; ++i) {
        size_t next = (i + 1) % n;
        float along = 0;
        ofPoint candidate = closestOnSegment(points[i], points[next], target, &along);
        float distance = candidate.squareDistance(target);
        // The first segment always sets the starting candidate; on a tie the earlier segment wins.
        if (i == 0 || distance < nearestDistance) {
            nearest = candidate;
            nearestDistance = distance;
            // The reported index is the segment end nearer the projection: past the midpoint it is
            // next.
            nearestVertex = along > 0.5f ? next : i;
        }
    }
    if (nearestIndex) *nearestIndex = static_cast<unsigned int>(nearestVertex);
    return nearest;
}

void ofPolyline::draw() const {
    if (points.empty()) return;
    // A closed line is drawn as GL_LINE_LOOP, so OpenGL joins the last point to the first.
    glBegin(bClosed ? GL_LINE_LOOP : GL_LINE_STRIP);
    for (const ofPoint& p : points) glVertex3f(p.x, p.y, p.z);
    glEnd();
}
