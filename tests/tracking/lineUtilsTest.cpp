#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "lineUtils.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using Indices = std::vector<int>;

// A closed outline of unit steps, counter-clockwise on the screen (as outer contours
// run), that turns by `turn` degrees at the listed vertices of its first half and goes
// straight elsewhere; the second half repeats the first, so the outline closes. Each
// listed turn makes its vertex stick out: the steps on both sides fall away from the
// normal by 90 + turn / 2 degrees.
ofPolyline turtle(int n, const std::map<int, double>& turnsInFirstHalf, int rotateBy = 0) {
    std::vector<double> turns(n, 0);
    for (const auto& [index, turn] : turnsInFirstHalf) {
        turns[index] = turn;
        turns[index + n / 2] = turn;
    }
    std::vector<ofPoint> pts(n);
    double heading = 0;
    ofPoint p(100, 100, 0);
    for (int i = 0; i < n; i++) {
        pts[i] = p;
        heading -= turns[i] * kPi / 180;
        p += ofPoint(float(std::cos(heading)), float(std::sin(heading)), 0);
    }
    ofPolyline line;
    for (int i = 0; i < n; i++) line.addVertex(pts[(i + rotateBy) % n]);
    line.setClosed(true);
    return line;
}

// Turns of 36 degrees at five vertices make half a turn, so these outlines close.
ofPolyline fivePeaks(int n, Indices at, int rotateBy = 0) {
    std::map<int, double> turns;
    for (int i : at) turns[i] = 36;
    return turtle(n, turns, rotateBy);
}

// A square with `side` points per side, counter-clockwise on the screen; corners at
// indices 0, side, 2 side and 3 side.
ofPolyline square(int side) {
    ofPolyline line;
    for (int i = 0; i < side; i++) line.addVertex(0, float(i));
    for (int i = 0; i < side; i++) line.addVertex(float(i), float(side));
    for (int i = 0; i < side; i++) line.addVertex(float(side), float(side - i));
    for (int i = 0; i < side; i++) line.addVertex(float(side - i), 0);
    line.setClosed(true);
    return line;
}

// A five-pointed star, counter-clockwise on the screen, `perEdge` points per edge; tips
// at multiples of 2 perEdge, valleys half-way between.
ofPolyline star(int perEdge) {
    std::vector<ofPoint> corners;
    for (int k = 0; k < 10; k++) {
        double r = k % 2 == 0 ? 100 : 40;
        double a = -k * 36 * kPi / 180;
        corners.emplace_back(float(200 + r * std::cos(a)), float(200 + r * std::sin(a)), 0);
    }
    ofPolyline line;
    for (int k = 0; k < 10; k++) {
        const ofPoint& a = corners[k];
        const ofPoint& b = corners[(k + 1) % 10];
        for (int i = 0; i < perEdge; i++) line.addVertex(a + (b - a) * (float(i) / perEdge));
    }
    line.setClosed(true);
    return line;
}

}  // namespace

TEST(lineUtilsGetPeaks, outlinesOfTwoPointsOrFewerHaveNone) {
    for (int n = 0; n <= 2; n++) {
        ofPolyline line;
        for (int i = 0; i < n; i++) line.addVertex(float(i * 10), float(i * i));
        EXPECT_TRUE(lineUtils::getPeaks(line, 15, 1, false, false, 0).empty()) << n;
        EXPECT_TRUE(lineUtils::getPeaks(line, 15, 1, false, true, 0).empty()) << n;
    }
}

TEST(lineUtilsGetPeaks, stepsOfOneOrLessMakeEveryVertexAPeak) {
    ofPolyline line = square(5);
    for (int steps : {1, 0, -4}) {
        SCOPED_TRACE(steps);
        Indices all(20);
        for (int i = 0; i < 20; i++) all[i] = i;
        EXPECT_EQ(lineUtils::getPeaks(line, 15, steps, false, false, 0), all);
        // One run covering the whole outline merges into its middle, n / 2.
        EXPECT_EQ(lineUtils::getPeaks(line, 15, steps, false, true, 3), Indices{10});
    }
    ofPolyline odd = square(5);
    odd.addVertex(0, 1);
    EXPECT_EQ(lineUtils::getPeaks(odd, 15, 1, false, true, 0), Indices{10});
}

TEST(lineUtilsGetPeaks, squareCornersAreTipsAndNotDents) {
    struct Case {
        int steps;
        float angle;
        bool flip;
        Indices expected;
    } cases[] = {
        {2, 15, false, {0, 10, 20, 30}},
        {10, 15, false, {0, 10, 20, 30}},
        // Steps reaching past the next corner still fall away from the normal.
        {20, 15, false, {0, 10, 20, 30}},
        // A right-angled corner falls away by 135 degrees: an angle of 44 passes, 46 does not.
        {5, 44, false, {0, 10, 20, 30}},
        {5, 46, false, {}},
        {5, 15, true, {}},
    };
    ofPolyline line = square(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "steps " << c.steps << " angle " << c.angle << " flip " << c.flip);
        EXPECT_EQ(lineUtils::getPeaks(line, c.angle, c.steps, c.flip, false, 0), c.expected);
    }
}

TEST(lineUtilsGetPeaks, starHasTipsWithFlipOffAndValleysWithFlipOn) {
    ofPolyline line = star(8);
    // The tip at 0 is a run wrapping past index 0, so it comes last.
    EXPECT_EQ(lineUtils::getPeaks(line, 15, 6, false, true, 2), (Indices{16, 32, 48, 64, 0}));
    EXPECT_EQ(lineUtils::getPeaks(line, 15, 6, true, true, 2), (Indices{8, 24, 40, 56, 72}));
    // A straight outline has no peak at all.
    ofPolyline straight;
    for (int i = 0; i < 30; i++) straight.addVertex(float(i), 5);
    EXPECT_TRUE(lineUtils::getPeaks(straight, 15, 5, false, false, 0).empty());
    EXPECT_TRUE(lineUtils::getPeaks(straight, 15, 5, true, false, 0).empty());
}

TEST(lineUtilsGetPeaks, mergingKeepsTheMiddleOfEachRun) {
    struct Case {
        const char* name;
        Indices peaks;  // in the first half of a 100-point outline; the second half repeats them
        int skip;
        Indices merged;
    } cases[] = {
        {"skip 0 splits at every gap", {5, 6, 7, 9, 10}, 0, {6, 10, 56, 60}},
        {"a run stays open across a gap within the allowance", {5, 6, 7, 9, 10}, 2, {7, 57}},
        {"negative skip behaves as 0", {5, 6, 7, 9, 10}, -3, {6, 10, 56, 60}},
        // The allowance counts every non-peak met inside the run, not only consecutive ones.
        {"gaps add up within a run", {5, 6, 7, 9, 11}, 1, {7, 11, 57, 61}},
        {"an even run gives the later middle index", {20, 21, 22, 23, 40}, 0, {22, 40, 72, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ofPolyline line = fivePeaks(100, c.peaks);
        Indices unmerged = c.peaks;
        for (int p : c.peaks) unmerged.push_back(p + 50);
        ASSERT_EQ(lineUtils::getPeaks(line, 15, 2, false, false, c.skip), unmerged);
        EXPECT_EQ(lineUtils::getPeaks(line, 15, 2, false, true, c.skip), c.merged);
    }
}

TEST(lineUtilsGetPeaks, runWrappingPastZeroMergesIntoOneAndComesLast) {
    // Peaks at 10, 11, 12, 13 (and 60 to 63), rotated by 12: 98, 99, 0, 1 and 48 to 51.
    ofPolyline line = fivePeaks(100, {10, 11, 12, 13, 30}, 12);
    ASSERT_EQ(lineUtils::getPeaks(line, 15, 2, false, false, 0), (Indices{0, 1, 18, 48, 49, 50, 51, 68, 98, 99}));
    EXPECT_EQ(lineUtils::getPeaks(line, 15, 2, false, true, 0), (Indices{18, 50, 68, 0}));
}

TEST(lineUtilsWrapIndex, anyOffsetLandsOnTheOutline) {
    struct Case {
        int i, n, expected;
    } cases[] = {
        {0, 5, 0}, {4, 5, 4}, {5, 5, 0}, {12, 5, 2}, {-1, 5, 4}, {-5, 5, 0}, {-6, 5, 4}, {-13, 5, 2}, {7, 1, 0}, {-7, 1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(lineUtils::wrapIndex(c.i, c.n), c.expected) << c.i << " on " << c.n;
}

TEST(lineUtilsGetPeaks, offsetsLongerThanTheOutlineWrap) {
    // Steps that go once around a closed outline meet every direction of it, one of them
    // along the normal, so no vertex passes; the reads wrap and stay in range.
    EXPECT_TRUE(lineUtils::getPeaks(square(5), 15, 40, false, true, 0).empty());
    EXPECT_TRUE(lineUtils::getPeaks(star(2), 15, 100, true, false, 0).empty());
    ofPolyline triangle;
    triangle.addVertex(0, 0);
    triangle.addVertex(0, 10);
    triangle.addVertex(10, 0);
    EXPECT_TRUE(lineUtils::getPeaks(triangle, 15, 7, false, false, 0).empty());
    // Within one side of the outline the corners are still found.
    EXPECT_EQ(lineUtils::getPeaks(square(5), 15, 5, false, false, 0), (Indices{0, 5, 10, 15}));
}

// A step that runs straight along the normal makes the angle 0, and the vertex is no
// peak, even when rounding puts the product of the two unit vectors just above 1
// (here (1, 4) normalised twice gives 1.0000001).
TEST(lineUtilsGetPeaks, stepAlongTheNormalIsNoPeakDespiteRounding) {
    ofPolyline line;
    line.addVertex(-5, -3);
    line.addVertex(-6, -7);
    line.addVertex(0, 0);
    line.addVertex(2, -9);
    line.addVertex(1, -13);
    line.setClosed(true);
    // Vertex 2: its chord (8, -2) gives the normal (1, 4) / |(1, 4)|; its nearest steps fall
    // away from it, but the second backward step is exactly (1, 4).
    ofVec3f n = ofVec3f(2, 8, 0).getNormalized();
    ASSERT_GT(n.dot(ofVec3f(1, 4, 0).getNormalized()), 1.0f);
    Indices peaks = lineUtils::getPeaks(line, 15, 3, false, false, 0);
    EXPECT_EQ(std::count(peaks.begin(), peaks.end(), 2), 0);
    // With one step the second one is never read and vertex 2 is a tip.
    Indices near = lineUtils::getPeaks(line, 15, 2, false, false, 0);
    EXPECT_EQ(std::count(near.begin(), near.end(), 2), 1);
}

namespace {

// The peak test as it is specified, with an arc cosine for every step: the reference for the
// search, which compares dot products with one precomputed cosine instead.
Indices peaksByArcCosine(const ofPolyline& line, float angle, int steps, bool flip) {
    Indices peaks;
    const int n = int(line.size());
    if (n <= 2) return peaks;
    auto at = [&](int k) -> const ofPoint& { return line[size_t(lineUtils::wrapIndex(k, n))]; };
    auto angleTo = [](const ofVec3f& a, const ofVec3f& b) {
        return std::acos(std::clamp(double(a.dot(b)), -1.0, 1.0)) * 180 / kPi;
    };
    const double limit = double(angle) + 90;
    for (int r = 0; r < n; r++) {
        bool peak = true;
        if (steps > 1) {
            ofVec3f chord = at(r + 1) - at(r - 1);
            ofVec3f normal = flip ? ofVec3f(chord.y, -chord.x, 0) : ofVec3f(-chord.y, chord.x, 0);
            normal.normalize();
            for (int i = 1; i < steps && peak; i++) {
                peak = !(angleTo(normal, (at(r - i) - at(r - i + 1)).getNormalized()) < limit) &&
                       !(angleTo(normal, (at(r + i) - at(r + i - 1)).getNormalized()) < limit);
            }
        }
        if (peak) peaks.push_back(r);
    }
    return peaks;
}

// Outlines as the trackers meet them: contours of blobs on the pixel grid, smoothed or not,
// and noisy rings off the grid, some with repeated points.
std::vector<ofPolyline> outlines() {
    std::vector<ofPolyline> lines;
    cv::RNG rng{5};
    for (int k = 0; k < 12; k++) {
        cv::Mat m = cv::Mat::zeros(120, 160, CV_8UC1);
        for (int i = 0; i < 4; i++) {
            cv::ellipse(m, {rng.uniform(40, 120), rng.uniform(30, 90)}, {rng.uniform(5, 40), rng.uniform(3, 25)},
                        rng.uniform(0.0, 180.0), 0, 360, 255, cv::FILLED);
        }
        std::vector<std::vector<cv::Point>> contours;
        cv::findContours(m, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
        ofPolyline line;
        for (const cv::Point& p : contours[0]) line.addVertex(float(p.x), float(p.y));
        line.setClosed(true);
        lines.push_back(line);
        lines.push_back(line.getSmoothed(1 + k % 9, 0.5f));
    }
    for (int k = 0; k < 8; k++) {
        ofPolyline ring;
        const int n = rng.uniform(20, 400);
        for (int i = 0; i < n; i++) {
            const double a = 2 * kPi * i / n, r = 50 + rng.gaussian(k);
            ring.addVertex(float(100 + r * std::cos(a)), float(100 + r * std::sin(a)));
            if (i % 17 == 0) ring.addVertex(ring[ring.size() - 1]);
        }
        ring.setClosed(true);
        lines.push_back(ring);
    }
    return lines;
}

}  // namespace

TEST(lineUtilsGetPeaks, givesThePeaksOfTheArcCosineTest) {
    const std::vector<ofPolyline> lines = outlines();
    int found = 0;
    for (size_t l = 0; l < lines.size(); l++) {
        for (float angle : {15.0f, 3.0f, 0.0f, 0.1f, -30.0f, 45.0f, 89.9f, 100.0f, 179.0f, -91.0f}) {
            for (int steps : {2, 3, 15, 20}) {
                for (bool flip : {false, true}) {
                    SCOPED_TRACE("outline " + std::to_string(l) + " angle " + std::to_string(angle) + " steps " +
                                 std::to_string(steps) + (flip ? " flipped" : ""));
                    const Indices expected = peaksByArcCosine(lines[l], angle, steps, flip);
                    EXPECT_EQ(lineUtils::getPeaks(lines[l], angle, steps, flip, false, 0), expected);
                    found += int(expected.size());
                }
            }
        }
    }
    EXPECT_GT(found, 1000);
}

// The one cosine that stands in for the arc cosine of every step: at it the angle is below the
// limit and at the float before it not, and over the floats either side the two tests agree.
TEST(lineUtilsSmallestCosineBelow, splitsTheFloatsWhereTheAngleCrossesTheLimit) {
    auto below = [](float c, double limit) {
        return std::acos(std::clamp(double(c), -1.0, 1.0)) * 180 / kPi < limit;
    };
    const float inf = std::numeric_limits<float>::infinity();
    cv::RNG rng{11};
    for (double limit : {90.0, 93.0, 105.0, 0.1, 45.0, 179.99, 180.0, 90.1, 0.0, -5.0, 180.5, 270.0}) {
        SCOPED_TRACE(limit);
        const float c = lineUtils::smallestCosineBelow(limit);
        if (c == inf) {
            EXPECT_FALSE(below(1.0f, limit));
        } else if (c == -inf) {
            EXPECT_TRUE(below(-1.0f, limit));
        } else {
            EXPECT_TRUE(below(c, limit));
            EXPECT_FALSE(below(std::nextafter(c, -2.0f), limit));
            float f = c;
            for (int i = 0; i < 1000; i++) f = std::nextafter(f, -2.0f);
            for (int i = 0; i < 2000; i++, f = std::nextafter(f, 2.0f)) EXPECT_EQ(below(f, limit), f >= c) << f;
        }
        for (int i = 0; i < 20000; i++) {
            const float f = float(rng.uniform(-1.01, 1.01));
            EXPECT_EQ(below(f, limit), f >= c) << f;
        }
    }
}
