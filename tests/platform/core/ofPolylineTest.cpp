/*
 * Tests ofPolyline: building and closing, perimeter, weighted smoothing, simplification against a
 * tolerance, resampling by spacing or by count, and closest-point lookup. Small helpers build
 * lines from point lists and compare vertices within a tolerance. Most cases are tables of worked
 * numbers, and several tests feed empty, single-point, repeated-point and out-of-range arguments
 * to check that each operation still returns a result of the right size with finite values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ofPolyline.h"

namespace {
// Builds a line from the points and sets whether it is closed.
ofPolyline lineOf(const std::vector<ofPoint>& points, bool closed = false) {
    ofPolyline line(points);
    line.setClosed(closed);
    return line;
}

// Corners (0,0), (side,0), (side,side), (0,side), in that order.
ofPolyline square(float side, bool closed) {
    return lineOf({{0, 0}, {side, 0}, {side, side}, {0, side}}, closed);
}

// Checks the point count first, so a wrong size stops the test before any index runs past the
// shorter list.
void expectPointsNear(const ofPolyline& line, const std::vector<ofPoint>& expected, float tolerance = 1e-4f) {
    ASSERT_EQ(line.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(line[i].x, expected[i].x, tolerance) << "point " << i;
        EXPECT_NEAR(line[i].y, expected[i].y, tolerance) << "point " << i;
        EXPECT_NEAR(line[i].z, expected[i].z, tolerance) << "point " << i;
    }
}
}  // namespace

TEST(ofPolylineBasics, VerticesClosingAndClear) {
    ofPolyline line;
    line.addVertex(1, 2);
    // addVertex(x, y) sets z to 0, while this overload keeps z = 5.
    line.addVertex(ofPoint(3, 4, 5));
    line.addVertex(6, 7, 8);
    const std::vector<ofPoint> more{{9, 9}, {10, 10}};
    line.addVertices(more);
    // The pointer-and-count overload adds only the first point here, giving six vertices in all.
    line.addVertices(more.data(), 1);
    ASSERT_EQ(line.size(), 6u);
    EXPECT_EQ(line[0], ofPoint(1, 2, 0));
    EXPECT_EQ(line[2], ofPoint(6, 7, 8));
    EXPECT_EQ(line.getVertices().back(), ofPoint(9, 9));
    // operator[] returns a writable reference into the stored vertices.
    line[1].x = 30;
    EXPECT_EQ(line.getVertices()[1].x, 30);

    EXPECT_FALSE(line.isClosed());
    line.close();
    EXPECT_TRUE(line.isClosed());
    line.setClosed(false);
    EXPECT_FALSE(line.isClosed());
    line.setClosed(true);

    line.clear();
    EXPECT_EQ(line.size(), 0u);
    // clear also resets the closed flag.
    EXPECT_FALSE(line.isClosed());
}

TEST(ofPolylinePerimeter, OpenClosedAndDegenerate) {
    struct Case { const char* name; ofPolyline line; float perimeter; };
    // Closing adds the side back to the start, 30 becomes 40. The 3D segment has length sqrt(4 + 9
    // + 36) = 7. Repeated points add zero, and then a 3-4-5 step adds 5.
    const Case cases[] = {
        {"open square", square(10, false), 30},
        {"closed square", square(10, true), 40},
        {"3d segment", lineOf({{0, 0, 0}, {2, 3, 6}}), 7},
        {"empty closed", lineOf({}, true), 0},
        {"one point closed", lineOf({{5, 5}}, true), 0},
        {"repeated points", lineOf({{1, 1}, {1, 1}, {4, 5}}), 5},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.line.getPerimeter(), c.perimeter) << c.name;
}

TEST(ofPolylineSmoothed, WeightsFallTowardTheShapeAndWrapWhenClosed) {
    // One spike at index 1 of a flat line; size 3 uses offsets 1 and 2 with
    // weights 1 - 0.5 * 1/3 and 1 - 0.5 * 2/3 for shape 0.5.
    const std::vector<ofPoint> spike{{0, 0}, {0, 12}, {0, 0}, {0, 0}, {0, 0}};
    // w1 = 5/6 and w2 = 2/3.
    const float w1 = 1 - 0.5f / 3, w2 = 1 - 1.0f / 3;

    // Worked example for point 0: its own weight 1 on the value 0, w1 on the spike at +1 and w2 on
    // 0 at +2, giving 12 * w1 / (1 + w1 + w2). Point 4 is three steps from the spike, out of
    // reach, so it stays 0.
    ofPolyline open = lineOf(spike).getSmoothed(3, 0.5f);
    // Open: the ends only see the neighbours they have.
    expectPointsNear(open, {{0, 12 * w1 / (1 + w1 + w2)},
                            {0, 12 / (1 + 2 * w1 + w2)},
                            {0, 12 * w1 / (1 + 2 * w1 + 2 * w2)},
                            {0, 12 * w2 / (1 + 2 * w1 + w2)},
                            {0, 0}});
    EXPECT_FALSE(open.isClosed());

    // Point 4 is two steps from the spike across the join (4, 0, 1), so it gets w2, the same as
    // point 3.
    ofPolyline closed = lineOf(spike, true).getSmoothed(3, 0.5f);
    // Closed: every point has two neighbours on each side; index 4 reaches the spike across the join.
    const float sum = 1 + 2 * w1 + 2 * w2;
    expectPointsNear(closed, {{0, 12 * w1 / sum}, {0, 12 / sum}, {0, 12 * w1 / sum}, {0, 12 * w2 / sum},
                              {0, 12 * w2 / sum}});
    EXPECT_TRUE(closed.isClosed());

    // Shape 1 gives equal weights: a plain moving average.
    ofPolyline flat = lineOf(spike, true).getSmoothed(2, 1.0f);
    // With shape 1 every weight is 1. Size 2 reaches one neighbour on each side, so points 0, 1
    // and 2 each average 12 over three points, giving 4.
    expectPointsNear(flat, {{0, 4}, {0, 4}, {0, 4}, {0, 0}, {0, 0}});
}

TEST(ofPolylineSmoothed, SizesAtOrBeyondThePointCountStayInRange) {
    // Run under the address sanitizer these would show any read outside the points.
    for (bool closed : {false, true}) {
        for (int size : {-3, 0, 1, 2, 3, 4, 9, 1000}) {
            for (const std::vector<ofPoint>& points :
                 {std::vector<ofPoint>{}, std::vector<ofPoint>{{3, 4}}, std::vector<ofPoint>{{0, 0}, {4, 0}},
                  std::vector<ofPoint>{{0, 0}, {4, 0}, {4, 4}}}) {
                ofPolyline smoothed = lineOf(points, closed).getSmoothed(size, 0.5f);
                // Smoothing keeps the point count and the closed flag for every size. Sizes of 1
                // or less leave the points exactly as they were.
                ASSERT_EQ(smoothed.size(), points.size());
                EXPECT_EQ(smoothed.isClosed(), closed);
                for (size_t i = 0; i < smoothed.size(); ++i) {
                    EXPECT_TRUE(std::isfinite(smoothed[i].x) && std::isfinite(smoothed[i].y));
                    if (size <= 1) {
                        EXPECT_EQ(smoothed[i], points[i]);
                    }
                }
            }
        }
    }
    // A closed ring of three smoothed with a huge size: each point meets both others once per side,
    // so the whole ring collapses toward its centre symmetrically.
    ofPolyline ring = lineOf({{0, 0}, {6, 0}, {3, 6}}, true).getSmoothed(1000, 0.0f);
    // The expected weights divide by 3, the point count, rather than by 1000.
    const float w1 = 1 - 1.0f / 3, w2 = 1 - 2.0f / 3;
    const float sum = 1 + 2 * w1 + 2 * w2;
    // Point 0 contributes 0 with weight 1; (6,0) and (3,6) each appear once with w1 and once with
    // w2, giving x = (w1 + w2) * 9 / sum and y = (w1 + w2) * 6 / sum.
    EXPECT_NEAR(ring[0].x, (0 + (w1 + w2) * (6 + 3)) / sum, 1e-4);
    EXPECT_NEAR(ring[0].y, ((w1 + w2) * 6) / sum, 1e-4);
}

TEST(ofPolylineSimplify, KeepsEndsAndPointsBeyondTheTolerance) {
    struct Case {
        const char* name;
        std::vector<ofPoint> points;
        float tolerance;
        std::vector<ofPoint> expected;
    };
    // A point exactly at the tolerance is removed, so only a distance strictly above it keeps a
    // point. In the recursion case, (6,10) splits the line first, and the 2-high bumps in each
    // half still exceed 1. With an infinite or NaN tolerance only the two ends remain.
    const Case cases[] = {
        {"collinear points go", {{0, 0}, {1, 0}, {2, 0}, {5, 0}, {10, 0}}, 0.1f, {{0, 0}, {10, 0}}},
        {"bump above tolerance stays", {{0, 0}, {5, 0.01f}, {10, 3}, {15, 0}, {20, 0}}, 2.0f,
         {{0, 0}, {10, 3}, {20, 0}}},
        {"bump below tolerance goes", {{0, 0}, {5, 0.01f}, {10, 3}, {15, 0}, {20, 0}}, 3.5f, {{0, 0}, {20, 0}}},
        {"distance equal to tolerance goes", {{0, 0}, {5, 2}, {10, 0}}, 2.0f, {{0, 0}, {10, 0}}},
        // The farthest point splits first; each half is then judged against its own chord.
        {"recursion into both halves", {{0, 0}, {2, 2}, {4, 0}, {6, 10}, {8, 0}, {10, 2}, {12, 0}}, 1.0f,
         {{0, 0}, {2, 2}, {4, 0}, {6, 10}, {8, 0}, {10, 2}, {12, 0}}},
        {"loop whose ends meet", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 1.0f,
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"all points equal", {{3, 3}, {3, 3}, {3, 3}, {3, 3}}, 0.5f, {{3, 3}, {3, 3}}},
        {"two points untouched", {{0, 0}, {1, 1}}, 100.0f, {{0, 0}, {1, 1}}},
        {"one point untouched", {{7, 7}}, 100.0f, {{7, 7}}},
        {"infinite tolerance keeps the ends", {{0, 0}, {5, 50}, {10, 0}},
         std::numeric_limits<float>::infinity(), {{0, 0}, {10, 0}}},
        {"undefined tolerance keeps the ends", {{0, 0}, {5, 50}, {10, 0}},
         std::numeric_limits<float>::quiet_NaN(), {{0, 0}, {10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is built closed, and simplify must keep that flag.
        ofPolyline line = lineOf(c.points, true);
        line.simplify(c.tolerance);
        expectPointsNear(line, c.expected);
        EXPECT_TRUE(line.isClosed());
    }
    ofPolyline empty;
    empty.simplify(1);
    EXPECT_EQ(empty.size(), 0u);
}

TEST(ofPolylineSimplify, LongNoisyOutlineKeepsAnOrderedSubset) {
    ofPolyline line;
    // Noise of up to 0.6 on a 200000-point line, plus a 40-high spike every 1000 points, gives 200
    // spikes that must all remain.
    for (int i = 0; i < 200000; ++i) line.addVertex(float(i), (i % 7) * 0.1f + (i % 1000 == 0 ? 40.0f : 0.0f));
    std::vector<ofPoint> before = line.getVertices();
    line.simplify(1.0f);
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line[0], before.front());
    EXPECT_EQ(line[line.size() - 1], before.back());
    // The kept points must be a subset in their original order, so x strictly increases.
    for (size_t i = 1; i < line.size(); ++i) EXPECT_LT(line[i - 1].x, line[i].x);
    // Every spike survives.
    size_t spikes = 0;
    for (size_t i = 0; i < line.size(); ++i) spikes += line[i].y >= 40 ? 1 : 0;
    EXPECT_EQ(spikes, 200u);
}

TEST(ofPolylineResample, EvenSpacingAlongOpenAndClosedLines) {
    ofPolyline segment = lineOf({{0, 0}, {10, 0}});
    // The spacing steps from the start and never adds the far end: 10 / 2.5 gives 0, 2.5, 5 and
    // 7.5. A spacing of 50 keeps only the start.
    expectPointsNear(segment.getResampledBySpacing(2.5f), {{0, 0}, {2.5f, 0}, {5, 0}, {7.5f, 0}});
    expectPointsNear(segment.getResampledBySpacing(3), {{0, 0}, {3, 0}, {6, 0}, {9, 0}});
    expectPointsNear(segment.getResampledBySpacing(50), {{0, 0}});

    // The count sets the spacing to length / count, here 10 / 10 = 1, so x runs from 0 to 9.
    ofPolyline byCount = segment.getResampledByCount(10);
    ASSERT_EQ(byCount.size(), 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_NEAR(byCount[i].x, float(i), 1e-4);

    // A closed square walks over its closing side; an open one stops at its last corner.
    expectPointsNear(square(10, true).getResampledByCount(4), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    expectPointsNear(square(10, true).getResampledByCount(8),
                     {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}});
    expectPointsNear(square(10, false).getResampledByCount(3), {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_TRUE(square(10, true).getResampledBySpacing(5).isClosed());
    EXPECT_FALSE(square(10, false).getResampledByCount(4).isClosed());

    // Repeated points inside the line are zero-length segments to step over.
    expectPointsNear(lineOf({{0, 0}, {0, 0}, {4, 0}, {4, 0}, {4, 4}}).getResampledByCount(4),
                     {{0, 0}, {2, 0}, {4, 0}, {4, 2}});
    // An uneven arm-like path (sides 50, 60, 100) resampled to ten points, 21 apart along it.
    ofPolyline path = lineOf({{0, 0}, {30, 40}, {30, 100}, {130, 100}});
    ofPolyline ten = path.getResampledByCount(10);
    ASSERT_EQ(ten.size(), 10u);
    expectPointsNear(ofPolyline({ten[1], ten[4], ten[9]}), {{12.6f, 16.8f}, {30, 74}, {109, 100}});
}

TEST(ofPolylineResample, DegenerateLinesAndArgumentsTerminate) {
    // A line of zero length gives one point by spacing but the requested number of copies by
    // count; a single closed point does the same.
    const ofPolyline still = lineOf({{5, 5}, {5, 5}, {5, 5}});
    expectPointsNear(still.getResampledBySpacing(1), {{5, 5}});
    ofPolyline counted = still.getResampledByCount(10);
    ASSERT_EQ(counted.size(), 10u);
    for (size_t i = 0; i < counted.size(); ++i) EXPECT_EQ(counted[i], ofPoint(5, 5));
    expectPointsNear(lineOf({{2, 3}}, true).getResampledByCount(3), {{2, 3}, {2, 3}, {2, 3}});

    const ofPolyline segment = lineOf({{0, 0}, {10, 0}});
    // A spacing of zero, a negative spacing or NaN gives an empty line, while an infinite spacing
    // keeps only the start.
    for (float spacing : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(segment.getResampledBySpacing(spacing).size(), 0u) << spacing;
    EXPECT_EQ(segment.getResampledBySpacing(std::numeric_limits<float>::infinity()).size(), 1u);
    // A count of zero or less, or an empty line, gives no points.
    EXPECT_EQ(segment.getResampledByCount(0).size(), 0u);
    EXPECT_EQ(segment.getResampledByCount(-4).size(), 0u);
    EXPECT_EQ(ofPolyline().getResampledByCount(10).size(), 0u);
    EXPECT_EQ(ofPolyline().getResampledBySpacing(1).size(), 0u);
}

TEST(ofPolylineClosestPoint, NearestSegmentPointAndTheVertexItBelongsTo) {
    struct Case {
        const char* name;
        bool closed;
        ofPoint target;
        ofPoint nearest;
        unsigned int index;
    };
    // Square (0,0) (10,0) (10,10) (0,10).
    const Case cases[] = {
        {"on a vertex", false, {10, 10}, {10, 10}, 2},
        {"on the first vertex", true, {0, 0}, {0, 0}, 0},
        {"on the last vertex of an open line", false, {0, 10}, {0, 10}, 3},
        {"near the start of a side", false, {3, -2}, {3, 0}, 0},
        {"near the end of a side", false, {7, -2}, {7, 0}, 1},
        {"beyond a corner", false, {14, -3}, {10, 0}, 1},
        {"inside, nearest the right side", false, {8, 6}, {10, 6}, 2},
        {"closing side near its end wraps to 0", true, {-1, 2}, {0, 2}, 0},
        {"closing side near its start", true, {-1, 8}, {0, 8}, 3},
        {"open line ignores the closing side", false, {-1, 3}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at 99 shows that every call writes the index.
        unsigned int index = 99;
        ofPoint nearest = square(10, c.closed).getClosestPoint(c.target, &index);
        EXPECT_NEAR(nearest.x, c.nearest.x, 1e-4);
        EXPECT_NEAR(nearest.y, c.nearest.y, 1e-4);
        EXPECT_EQ(index, c.index);
    }
}

TEST(ofPolylineClosestPoint, EveryVertexOfAnOutlineFindsItself) {
    ofPolyline outline;
    for (int i = 0; i < 64; ++i) {
        // Steps of 0.098 rad cover 64 * 0.098, about 6.27 rad, just short of a full turn, so no
        // two vertices coincide.
        float a = float(i) * 0.098f;
        outline.addVertex(100 + 40 * std::cos(a) * (1 + 0.3f * std::sin(5 * a)), 100 + 40 * std::sin(a));
    }
    outline.setClosed(true);
    for (unsigned int i = 0; i < outline.size(); ++i) {
        unsigned int index = 999;
        // Two segments meet at each vertex, yet the query must return the vertex exactly along
        // with its own index.
        EXPECT_EQ(outline.getClosestPoint(outline[i], &index), outline[i]);
        EXPECT_EQ(index, i);
    }
}

TEST(ofPolylineClosestPoint, SmallLines) {
    unsigned int index = 7;
    // An empty line returns the origin and sets the index to 0.
    EXPECT_EQ(ofPolyline().getClosestPoint({3, 4}, &index), ofPoint(0, 0, 0));
    EXPECT_EQ(index, 0u);
    index = 7;
    EXPECT_EQ(lineOf({{2, 2}}, true).getClosestPoint({30, 40}, &index), ofPoint(2, 2));
    EXPECT_EQ(index, 0u);
    // Two equal points: a zero-length segment has one nearest point.
    EXPECT_EQ(lineOf({{2, 2}, {2, 2}}).getClosestPoint({5, 6}, &index), ofPoint(2, 2));
    EXPECT_EQ(index, 0u);
    // The index is optional.
    EXPECT_EQ(square(10, true).getClosestPoint({5, -5}), ofPoint(5, 0));
}
