/*
 * Draws a synthetic person as a 640 x 480 depth frame and reports the same geometry to the ground
 * truth. personShapes turns a scene into signed-distance shapes. render() rasterises each shape
 * over its bounding box into a centimetre buffer that keeps the nearest surface and labels its
 * body part, then converts to raw Kinect values, optionally adds seeded sensor faults and maps raw
 * values to grey. landmarks() and extent() rebuild the same hand frame, thumb and shapes without
 * rendering, so the truth follows exactly what is drawn.
 */
#include "sceneRenderer.h"

#include "depthConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace scenes {

namespace {

// A body part as a signed distance field: negative inside, in pixels.
struct shape {
    // kind selects which of the fields below distanceTo, baseDepthAt and boundsOf read; part is
    // the label written into the parts image wherever the shape is nearest.
    enum kindType { roundCone, polygon, ellipse } kind = roundCone;
    bodyPart part = bodyPart::none;
    cv::Point2f a, b;         // round cone: axis ends
    float ra = 0, rb = 0;     // round cone: radii at a and b
    std::vector<cv::Point2f> points;  // polygon corners, grown by `rounding`
    float rounding = 0;
    cv::Point2f centre;       // ellipse
    float ax = 0, ay = 0;     // ellipse semi-axes
    float cmA = 0, cmB = 0;   // depth; a round cone runs from cmA at a to cmB at b
    float rim = 1, bulge = 0; // within `rim` px of the outline the surface bends back by up to `bulge` cm
};

float dot(cv::Point2f p, cv::Point2f q) { return p.x * q.x + p.y * q.y; }
float length(cv::Point2f p) { return std::sqrt(dot(p, p)); }
float signOf(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// Distance to a capsule whose radius changes linearly from ra at a to rb at b.
float roundConeDistance(cv::Point2f p, cv::Point2f a, cv::Point2f b, float ra, float rb) {
    cv::Point2f ba = b - a;
    float l2 = dot(ba, ba);
    // A cone with both ends at one point is treated as a circle of the larger radius.
    if (l2 <= 1e-6f) return length(p - a) - std::max(ra, rb);
    float rr = ra - rb;
    float a2 = l2 - rr * rr;
    float il2 = 1.0f / l2;
    cv::Point2f pa = p - a;
    float y = dot(pa, ba);
    float z = y - l2;
    cv::Point2f xv = pa * l2 - ba * y;
    float x2 = dot(xv, xv);
    float y2 = y * y * l2;
    float z2 = z * z * l2;
    float k = signOf(rr) * rr * rr * x2;
    // The scaled squares x2, y2 and z2 compare p's position without square roots to choose the
    // nearest feature: the circle at b, the circle at a, or the straight side. Example: a (0,0), b
    // (10,0), both radii 2, p (5,1) gives y 50, z -50, x2 10000 and k 0; neither cap test holds,
    // so the side formula returns 100/100 - 2 = -1, one pixel inside.
    if (signOf(z) * a2 * z2 > k) return std::sqrt(x2 + z2) * il2 - rb;
    if (signOf(y) * a2 * y2 < k) return std::sqrt(x2 + y2) * il2 - ra;
    return (std::sqrt(x2 * a2 * il2) + y * rr) * il2 - ra;
}

// Needs at least one corner. The unsigned distance is the nearest over all edge segments. The sign
// starts positive and flips at each edge crossing found by the test, so an odd count marks p as
// inside and makes the result negative.
float polygonDistance(cv::Point2f p, const std::vector<cv::Point2f>& v) {
    float d = dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        cv::Point2f e = v[j] - v[i];
        cv::Point2f w = p - v[i];
        float t = std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
        cv::Point2f bpt = w - e * t;
        d = std::min(d, dot(bpt, bpt));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float distanceTo(const shape& s, cv::Point2f p) {
    switch (s.kind) {
    case shape::roundCone: return roundConeDistance(p, s.a, s.b, s.ra, s.rb);
    // Subtracting rounding grows the polygon outward by that many pixels and rounds its corners.
    case shape::polygon: return polygonDistance(p, s.points) - s.rounding;
    case shape::ellipse: {
        // Not an exact distance: the normalised radius minus one is scaled by the smaller
        // semi-axis, so only the sign and the zero outline are exact. With the head's 31 x 40
        // semi-axes, the centre gives -31.
        cv::Point2f q((p.x - s.centre.x) / s.ax, (p.y - s.centre.y) / s.ay);
        return (length(q) - 1.0f) * std::min(s.ax, s.ay);
    }
    }
    // Any other kind counts as outside.
    return 1.0f;
}

float baseDepthAt(const shape& s, cv::Point2f p) {
    if (s.kind != shape::roundCone) return s.cmA;
    cv::Point2f ba = s.b - s.a;
    float l2 = dot(ba, ba);
    // Only round cones vary in depth. p's projection onto the axis, clamped to 0..1, blends cmA
    // and cmB; e.g. 200 at a and 180 at b give 190 halfway. A zero-length axis uses cmA.
    float t = l2 > 0 ? std::clamp(dot(p - s.a, ba) / l2, 0.0f, 1.0f) : 0.0f;
    return s.cmA + (s.cmB - s.cmA) * t;
}

cv::Rect2f boundsOf(const shape& s) {
    float x0, y0, x1, y1;
    switch (s.kind) {
    case shape::roundCone:
        // The box of the two end circles also holds the capsule between them.
        x0 = std::min(s.a.x - s.ra, s.b.x - s.rb);
        x1 = std::max(s.a.x + s.ra, s.b.x + s.rb);
        y0 = std::min(s.a.y - s.ra, s.b.y - s.rb);
        y1 = std::max(s.a.y + s.ra, s.b.y + s.rb);
        break;
    case shape::polygon:
        x0 = y0 = std::numeric_limits<float>::max();
        x1 = y1 = std::numeric_limits<float>::lowest();
        for (const cv::Point2f& q : s.points) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        // Corners grow by the rounding, as the outline does.
        x0 -= s.rounding;
        y0 -= s.rounding;
        x1 += s.rounding;
        y1 += s.rounding;
        break;
    case shape::ellipse:
    default:
        x0 = s.centre.x - s.ax;
        x1 = s.centre.x + s.ax;
        y0 = s.centre.y - s.ay;
        y1 = s.centre.y + s.ay;
        break;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

shape cone(bodyPart part, cv::Point2f a, cv::Point2f b, float ra, float rb, float cmA, float cmB, float rim,
           float bulge) {
    shape s;
    s.kind = shape::roundCone;
    s.part = part;
    s.a = a;
    s.b = b;
    s.ra = ra;
    s.rb = rb;
    s.cmA = cmA;
    s.cmB = cmB;
    s.rim = rim;
    s.bulge = bulge;
    return s;
}

// The hand's own frame: s along wrist -> hand point, q across toward the thumb's side
// (downward in the image for a hand pointing left).
struct handFrame {
    // origin is the wrist; along and across are unit vectors; length is the wrist-to-hand distance
    // in pixels.
    cv::Point2f origin, along, across;
    float length = 0;
    cv::Point2f toImage(float s, float q) const { return origin + along * s + across * q; }
};

handFrame handFrameOf(const depthScene& scene) {
    handFrame f;
    f.origin = scene.wrist;
    cv::Point2f d = scene.hand - scene.wrist;
    f.length = length(d);
    // A zero-length hand falls back to pointing left, so the frame stays defined.
    f.along = f.length > 0 ? d * (1.0f / f.length) : cv::Point2f(-1, 0);
    f.across = {f.along.y, -f.along.x};
    return f;
}

// The hand polygon is grown by this amount, so its corners are set in by it and the outline still
// reaches the full hand width; e.g. a 40 px hand has corners at ±18.5 and its outline at ±20.
constexpr float handRounding = 1.5f;

shape handShape(const depthScene& scene, const handFrame& f) {
    const float L = f.length;
    const float half = scene.sizes.handWidth * 0.5f - handRounding;
    const float wristHalf = scene.sizes.forearmThickness * 0.5f - handRounding;
    shape s;
    s.kind = shape::polygon;
    s.part = bodyPart::hand;
    s.rounding = handRounding;
    // Seven corners: the first starts 4 px behind the wrist so the hand overlaps the forearm. The
    // outline is widest at 35 % of the length and narrows to a finger point at L minus the
    // rounding, which the rounded outline carries out to the hand point itself.
    s.points = {f.toImage(-4.0f, -wristHalf),      f.toImage(0.35f * L, -half),
                f.toImage(0.80f * L, -(half - 1.5f)), f.toImage(L - handRounding, 0.0f),
                f.toImage(0.80f * L, half - 1.5f),  f.toImage(0.35f * L, half),
                f.toImage(-4.0f, wristHalf)};
    s.cmA = scene.depthCm.hand;
    s.rim = 6.0f;
    s.bulge = 1.5f;
    return s;
}

struct thumbGeometry {
    cv::Point2f pivot, end, tip;
    float baseRadius = 0, endRadius = 0;
};

thumbGeometry thumbOf(const depthScene& scene, const handFrame& f) {
    thumbGeometry t;
    t.baseRadius = scene.sizes.thumbThickness * 0.5f;
    // endRadius is half the base radius. The axis is shortened by endRadius so the rounded end
    // reaches exactly thumbLength from the pivot, where tip lies.
    t.endRadius = t.baseRadius * 0.5f;
    float half = scene.sizes.handWidth * 0.5f;
    // Pivot inside the palm so that the closed thumb lies within the hand's outline.
    float pivotS = 0.25f * f.length;
    float pivotQ = half - t.baseRadius - 0.6f;
    // The opening turns the thumb from the along direction toward the thumb's side: at 0 it lies
    // along the fingers, at 90 straight across.
    double a = scene.thumbOpening * M_PI / 180.0;
    float cs = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
    float axis = scene.sizes.thumbLength - t.endRadius;
    t.pivot = f.toImage(pivotS, pivotQ);
    t.end = f.toImage(pivotS + axis * cs, pivotQ + axis * sn);
    t.tip = f.toImage(pivotS + scene.sizes.thumbLength * cs, pivotQ + scene.sizes.thumbLength * sn);
    return t;
}

// Without a person there are no shapes, so render draws nothing and extent returns its default.
// Depths are centimetres, and smaller means nearer.
std::vector<shape> personShapes(const depthScene& scene) {
    std::vector<shape> shapes;
    if (!scene.person) return shapes;
    const cv::Point2f c = scene.torsoCentre;
    const partDepths& cm = scene.depthCm;
    const bodySizes& size = scene.sizes;

    // Torso: shoulders wider than the waist, hips a little wider again.
    const float r = 14.0f;
    const float halfW = size.torsoWidth * 0.5f;
    const float halfH = size.torsoHeight * 0.5f;
    shape torso;
    torso.kind = shape::polygon;
    torso.part = bodyPart::torso;
    torso.rounding = r;
    // Six corners set in by the rounding r: the shoulders, a narrower waist 20 px below the
    // centre, and slightly wider hips.
    torso.points = {c + cv::Point2f(-(halfW - r), -(halfH - r)), c + cv::Point2f(halfW - r, -(halfH - r)),
                    c + cv::Point2f(halfW - 10 - r, 20),         c + cv::Point2f(halfW - 4 - r, halfH - r),
                    c + cv::Point2f(-(halfW - 4 - r), halfH - r), c + cv::Point2f(-(halfW - 10 - r), 20)};
    torso.cmA = cm.torso;
    torso.rim = 40.0f;
    torso.bulge = 6.0f;
    shapes.push_back(torso);

    shape head;
    head.kind = shape::ellipse;
    head.part = bodyPart::head;
    head.centre = c + cv::Point2f(2, -halfH - 62);
    head.ax = 31.0f;
    head.ay = 40.0f;
    head.cmA = cm.head;
    head.rim = 20.0f;
    head.bulge = 5.0f;
    shapes.push_back(head);

    // The neck starts 1 cm behind the torso, so the torso stays in front where they overlap.
    shapes.push_back(cone(bodyPart::neck, c + cv::Point2f(2, -halfH + 6), c + cv::Point2f(2, -halfH - 30), 17, 15,
                          cm.torso + 1.0f, cm.head, 10, 2));
    shapes.push_back(cone(bodyPart::leftLeg, c + cv::Point2f(-32, halfH - 30), c + cv::Point2f(-36, halfH + 210), 29,
                          24, cm.legs, cm.legs, 20, 4));
    shapes.push_back(cone(bodyPart::rightLeg, c + cv::Point2f(32, halfH - 30), c + cv::Point2f(36, halfH + 210), 29,
                          24, cm.legs, cm.legs, 20, 4));
    // The other arm hangs at the right side of the body.
    shapes.push_back(cone(bodyPart::otherArm, c + cv::Point2f(halfW - 12, -halfH + 24),
                          c + cv::Point2f(halfW + 10, -halfH + 205), 16, 12, cm.otherArm, cm.otherArm, 10, 2));
    shapes.push_back(cone(bodyPart::otherArm, c + cv::Point2f(halfW + 10, -halfH + 205),
                          c + cv::Point2f(halfW + 14, -halfH + 255), 12, 9, cm.otherArm, cm.otherArm, 8, 1.5f));

    // The reaching arm.
    shapes.push_back(cone(bodyPart::upperArm, scene.shoulder, scene.elbow, size.upperArmThickness * 0.5f,
                          size.upperArmThickness * 0.5f - 2.0f, cm.shoulder, cm.elbow, 10, 2.5f));
    shapes.push_back(cone(bodyPart::forearm, scene.elbow, scene.wrist, size.forearmThickness * 0.5f + 1.0f,
                          size.forearmThickness * 0.5f - 0.5f, cm.elbow, cm.wrist, 8, 2));
    handFrame f = handFrameOf(scene);
    shapes.push_back(handShape(scene, f));
    thumbGeometry t = thumbOf(scene, f);
    // The thumb sits 0.3 cm in front of the hand, so it stays visible where it lies over the palm.
    shapes.push_back(cone(bodyPart::thumb, t.pivot, t.end, t.baseRadius, t.endRadius, cm.hand - 0.3f,
                          cm.hand - 0.3f, 4, 1));
    return shapes;
}

// Small, fast and the same everywhere: the faults must not depend on the library's random engines.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

double uniformAt(std::uint32_t seed, int frame, int index, int stream) {
    // Seed and frame go into the first hash, pixel index and stream into the second. Stream 0
    // drives dropout and stream 1 drives noise; shifting the index by two bits keeps those streams
    // from colliding with neighbouring pixels.
    std::uint64_t h = mix((static_cast<std::uint64_t>(seed) << 32) ^ static_cast<std::uint32_t>(frame));
    h = mix(h ^ (static_cast<std::uint64_t>(index) << 2) ^ static_cast<std::uint64_t>(stream));
    // The upper 53 bits of the hash are scaled into a fraction, which is compared with the dropout
    // chance or stretched over the noise span.
    return (h >> 11) * (1.0 / 9007199254740992.0);
}

void applyFaults(const depthScene& scene, const std::vector<float>& cm, cv::Mat& raw) {
    const sensorFaults& faults = scene.faults;
    const int w = frameWidth, h = frameHeight;
    const float inf = std::numeric_limits<float>::infinity();
    for (int y = 0; y < h; ++y) {
        unsigned short* row = raw.ptr<unsigned short>(y);
        for (int x = 0; x < w; ++x) {
            int i = y * w + x;
            // Pixels with no surface stay empty; faults touch only drawn pixels.
            if (cm[i] == inf) continue;
            if (faults.edgeDropout > 0.0f) {
                bool edge = false;
                // A pixel is at an edge when any neighbour within two pixels is empty or more than
                // 4 cm away; neighbours outside the frame are ignored.
                for (int dy = -2; dy <= 2 && !edge; ++dy) {
                    for (int dx = -2; dx <= 2 && !edge; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        float other = cm[ny * w + nx];
                        edge = other == inf || std::fabs(other - cm[i]) > 4.0f;
                    }
                }
                if (edge && uniformAt(faults.seed, scene.frame, i, 0) < faults.edgeDropout) {
                    row[x] = depthConversion::noReading;
                    // A dropped pixel gets no noise.
                    continue;
                }
            }
            if (faults.noiseRaw > 0) {
                int span = 2 * faults.noiseRaw + 1;
                // Example: noise 3 gives span 7, and a draw of 0.99 becomes 6, minus 3, a jitter
                // of +3. The clamp keeps the result between 0 and 2046, below the raw value 2047.
                int jitter = static_cast<int>(uniformAt(faults.seed, scene.frame, i, 1) * span) - faults.noiseRaw;
                row[x] = static_cast<unsigned short>(std::clamp(row[x] + jitter, 0, 2046));
            }
        }
    }
}

}  // namespace

renderedFrame sceneRenderer::render(const depthScene& scene) {
    const int w = frameWidth, h = frameHeight;
    const float inf = std::numeric_limits<float>::infinity();
    // Infinity marks no surface yet. A shape lowers a pixel only where it is strictly nearer, so
    // on exact ties the earlier shape stays.
    std::vector<float> cm(static_cast<size_t>(w) * h, inf);
    renderedFrame out;
    out.parts = cv::Mat::zeros(h, w, CV_8UC1);

    for (const shape& s : personShapes(scene)) {
        cv::Rect2f box = boundsOf(s);
        // The scan covers the shape's box plus one pixel, clipped to the frame.
        int x0 = std::max(0, static_cast<int>(std::floor(box.x)) - 1);
        int y0 = std::max(0, static_cast<int>(std::floor(box.y)) - 1);
        int x1 = std::min(w - 1, static_cast<int>(std::ceil(box.x + box.width)) + 1);
        int y1 = std::min(h - 1, static_cast<int>(std::ceil(box.y + box.height)) + 1);
        for (int y = y0; y <= y1; ++y) {
            unsigned char* label = out.parts.ptr<unsigned char>(y);
            for (int x = x0; x <= x1; ++x) {
                cv::Point2f p(static_cast<float>(x), static_cast<float>(y));
                float d = distanceTo(s, p);
                if (d >= 0.0f) continue;
                // A rounded surface: nearest along the middle, bending back toward the outline.
                float t = std::min(-d / s.rim, 1.0f);
                float u = 1.0f - t;
                float depth = baseDepthAt(s, p) + s.bulge * (1.0f - std::sqrt(std::max(0.0f, 1.0f - u * u)));
                float& z = cm[static_cast<size_t>(y) * w + x];
                if (depth < z) {
                    z = depth;
                    label[x] = static_cast<unsigned char>(s.part);
                }
            }
        }
    }

    out.raw.create(h, w, CV_16UC1);
    for (int y = 0; y < h; ++y) {
        unsigned short* row = out.raw.ptr<unsigned short>(y);
        for (int x = 0; x < w; ++x) {
            float z = cm[static_cast<size_t>(y) * w + x];
            row[x] = z == inf ? depthConversion::noReading : depthConversion::rawFromCentimetres(z);
        }
    }
    // Faults change raw values but test edges in the centimetre buffer, so noise never changes
    // which pixels count as edges.
    if (scene.faults.any()) applyFaults(scene, cm, out.raw);

    const std::array<unsigned char, 2048>& grey = depthConversion::greyTable();
    out.depth.create(h, w, CV_8UC1);
    for (int y = 0; y < h; ++y) {
        const unsigned short* rawRow = out.raw.ptr<unsigned short>(y);
        unsigned char* row = out.depth.ptr<unsigned char>(y);
        // Masking to 11 bits keeps every raw value inside the 2048-entry table.
        for (int x = 0; x < w; ++x) row[x] = grey[rawRow[x] & 2047];
    }
    return out;
}

// Renders the whole frame and keeps only the grey image.
cv::Mat sceneRenderer::renderDepth(const depthScene& scene) { return render(scene).depth; }

handLandmarks sceneRenderer::landmarks(const depthScene& scene) {
    handLandmarks marks;
    handFrame f = handFrameOf(scene);
    thumbGeometry t = thumbOf(scene, f);
    shape hand = handShape(scene, f);
    marks.fingerTip = scene.hand;
    marks.thumbTip = t.tip;
    // The thumb counts as out when its tip lies at least 6 px outside the hand outline.
    marks.thumbOut = distanceTo(hand, t.tip) >= 6.0f;

    // Walk the fingers' edge on the thumb's side from the palm toward the finger tip; the crotch
    // is the farthest edge point that the thumb still covers.
    const float pivotS = 0.25f * f.length;
    const float maxQ = scene.sizes.handWidth;
    marks.crotch = t.pivot;
    for (float s = pivotS; s < f.length; s += 0.25f) {
        // At each step, q = 0 on the centre line is inside and q = handWidth is taken as outside;
        // 30 halvings then place the outline far below a pixel.
        float lo = 0.0f, hi = maxQ;
        if (distanceTo(hand, f.toImage(s, lo)) >= 0.0f) break;  // past the fingers' point
        for (int i = 0; i < 30; ++i) {
            float mid = 0.5f * (lo + hi);
            (distanceTo(hand, f.toImage(s, mid)) < 0.0f ? lo : hi) = mid;
        }
        cv::Point2f edge = f.toImage(s, lo);
        cv::Point2f justOutside = f.toImage(s, lo + 0.75f);
        // Each edge point whose neighbour 0.75 px outside is covered by the thumb replaces the
        // previous crotch, so the farthest one remains; if there is none, the crotch stays at the
        // pivot.
        if (roundConeDistance(justOutside, t.pivot, t.end, t.baseRadius, t.endRadius) < 0.0f) marks.crotch = edge;
    }
    return marks;
}

personExtent sceneRenderer::extent(const depthScene& scene) {
    personExtent e;
    std::vector<shape> shapes = personShapes(scene);
    // Without a person the default personExtent is returned.
    if (shapes.empty()) return e;
    e.left = e.top = std::numeric_limits<float>::max();
    e.right = e.bottom = std::numeric_limits<float>::lowest();
    // The result is the union of the shapes' bounding boxes, not of drawn pixels, and is not
    // clipped to the frame.
    for (const shape& s : shapes) {
        cv::Rect2f box = boundsOf(s);
        e.left = std::min(e.left, box.x);
        e.top = std::min(e.top, box.y);
        e.right = std::max(e.right, box.x + box.width);
        e.bottom = std::max(e.bottom, box.y + box.height);
    }
    return e;
}

}  // namespace scenes
