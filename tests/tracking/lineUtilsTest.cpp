#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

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
