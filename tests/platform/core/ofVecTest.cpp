/*
 * Checks the vector and rectangle value types against numbers worked out by hand. It covers
 * component arithmetic, lengths, dot and cross products, midpoints, unit vectors with their
 * zero-vector rule, angles in degrees, rotation about an axis and the conversions between the 2D
 * and 3D vectors. It also covers the rectangle's strict inside test and its setters that take a
 * centre. The only shared code is expectNear, which lets results built from square roots, sines
 * and cosines differ slightly from the exact values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ofRectangle.h"
#include "ofVec2f.h"
#include "ofVec3f.h"

namespace {
// Compares each component on its own against an absolute tolerance, because whole-vector equality
// would fail on rounding in sqrt, sin and cos.
void expectNear(const ofVec3f& actual, const ofVec3f& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
}  // namespace

TEST(ofVec3f, ArithmeticAndLengths) {
    // b - a is (3,4,0), a 3-4-5 triangle, so the distance is exactly 5 and the square distance 25;
    // the dot product is 1*4 + 2*6 + 3*3 = 25.
    ofVec3f a(1, 2, 3), b(4, 6, 3);
    EXPECT_EQ(a + b, ofVec3f(5, 8, 6));
    EXPECT_EQ(b - a, ofVec3f(3, 4, 0));
    EXPECT_EQ(a * 2, ofVec3f(2, 4, 6));
    EXPECT_EQ(2 * a, ofVec3f(2, 4, 6));
    EXPECT_EQ(b / 2, ofVec3f(2, 3, 1.5f));
    EXPECT_EQ(-a, ofVec3f(-1, -2, -3));
    EXPECT_FLOAT_EQ(a.distance(b), 5);
    EXPECT_FLOAT_EQ(a.squareDistance(b), 25);
    EXPECT_FLOAT_EQ((b - a).length(), 5);
    EXPECT_FLOAT_EQ(a.dot(b), 25);
    // Unit x crossed with unit y must give +z, which pins the right-handed order of the operands.
    EXPECT_EQ(ofVec3f(1, 0, 0).getCrossed(ofVec3f(0, 1, 0)), ofVec3f(0, 0, 1));
    // The midpoint is ((1+4)/2, (2+6)/2, (3+3)/2) = (2.5,4,3), and interpolating halfway must give
    // the same point.
    EXPECT_EQ(a.getMiddle(b), ofVec3f(2.5f, 4, 3));
    EXPECT_EQ(a.getInterpolated(b, 0.5f), ofVec3f(2.5f, 4, 3));

    // Trace of the compound operators: a+b = (5,8,6), minus 1 gives (4,7,5), times 2 gives
    // (8,14,10) and divided by 4 gives (2,3.5,2.5).
    ofVec3f c = a;
    c += b;
    c -= ofVec3f(1, 1, 1);
    c *= 2;
    c /= 4;
    EXPECT_EQ(c, ofVec3f(2, 3.5f, 2.5f));
    // Division by zero leaves the vector as it was rather than making infinities.
    EXPECT_EQ(a / 0.0f, a);

    // Indices 0 to 2 map to x, y and z, and the operator returns a writable reference, as writing
    // through [1] and then reading y shows.
    ofVec3f indexed(7, 8, 9);
    EXPECT_EQ(indexed[0], 7);
    EXPECT_EQ(indexed[1], 8);
    EXPECT_EQ(indexed[2], 9);
    indexed[1] = 1;
    EXPECT_EQ(indexed.y, 1);
}

TEST(ofVec3f, UnitVectorsAnglesAndRotation) {
    // The length of (3,4,0) is 5, so the unit vector is (0.6,0.8,0).
    expectNear(ofVec3f(3, 4, 0).getNormalized(), {0.6f, 0.8f, 0});
    // A zero vector's unit vector is the zero vector, never NaN.
    EXPECT_EQ(ofVec3f().getNormalized(), ofVec3f());
    ofVec3f zero;
    zero.normalize();
    EXPECT_EQ(zero, ofVec3f());
    // Scaling or limiting a zero vector must also give zero, not NaN.
    EXPECT_EQ(ofVec3f().getScaled(5), ofVec3f());
    EXPECT_EQ(ofVec3f().getLimited(1), ofVec3f());
    // The length 50 is limited to 10, so each component is divided by 5, giving (6,8,0).
    expectNear(ofVec3f(30, 40, 0).getLimited(10), {6, 8, 0});

    // The angle is in degrees, and the length of the other vector (5 here) does not change it.
    EXPECT_NEAR(ofVec3f(1, 0, 0).angle(ofVec3f(0, 5, 0)), 90, 1e-4);
    EXPECT_NEAR(ofVec3f(1, 0, 0).angle(ofVec3f(-1, 0, 0)), 180, 1e-4);
    // An angle with a zero vector must come out as exactly 0.
    EXPECT_EQ(ofVec3f().angle(ofVec3f(1, 0, 0)), 0);
    // Positive angles turn +x toward +y.
    expectNear(ofVec3f(10, 0, 0).getRotated(90, ofVec3f(0, 0, 1)), {0, 10, 0});
    // Turning (0,10,0) by -30 degrees about +z moves it toward +x, to (10·sin30, 10·cos30) = (5,
    // 8.660254).
    expectNear(ofVec3f(0, 10, 0).getRotated(-30, ofVec3f(0, 0, 1)), {5, 8.660254f, 0});
    // match allows a small difference: 0.00001 passes and 0.1 does not.
    EXPECT_TRUE(ofVec3f(1, 2, 3).match(ofVec3f(1.00001f, 2, 3)));
    EXPECT_FALSE(ofVec3f(1, 2, 3).match(ofVec3f(1.1f, 2, 3)));
}

TEST(ofVec2f, ArithmeticUnitVectorsAndAngles) {
    ofVec2f a(3, 4);
    EXPECT_EQ(a + ofVec2f(1, 1), ofVec2f(4, 5));
    EXPECT_EQ(a * 2, ofVec2f(6, 8));
    EXPECT_FLOAT_EQ(a.length(), 5);
    EXPECT_EQ(ofVec2f().getNormalized(), ofVec2f());
    EXPECT_NEAR(a.getNormalized().x, 0.6f, 1e-6);
    EXPECT_NEAR(ofVec2f(1, 0).angle(ofVec2f(0, 1)), 90, 1e-4);
    // The 2D angle is signed: going from +x to -y gives -90.
    EXPECT_NEAR(ofVec2f(1, 0).angle(ofVec2f(0, -1)), -90, 1e-4);
    ofVec2f turned = ofVec2f(2, 0).getRotated(90);
    EXPECT_NEAR(turned.x, 0, 1e-5);
    EXPECT_NEAR(turned.y, 2, 1e-5);
    EXPECT_EQ(a[0], 3);
    EXPECT_EQ(a[1], 4);
    // Conversions: a plane point is a space point with z 0.
    ofVec3f space = a;
    EXPECT_EQ(space, ofVec3f(3, 4, 0));
    // Building a 2D vector from a 3D one drops z.
    EXPECT_EQ(ofVec2f(ofVec3f(5, 6, 7)), ofVec2f(5, 6));
}

TEST(ofRectangle, InsideIsStrictOnAllFourSides) {
    // The arguments are x, y, width and height, so the rectangle spans x 240..320 and y 80..400.
    const ofRectangle r(240, 80, 80, 320);
    struct Case { float x, y; bool inside; };
    // The cases cover points just inside the corners, points on each of the four edges and on a
    // corner, which are all outside, and points beyond the edges.
    const Case cases[] = {
        {280, 240, true},  {240.01f, 80.01f, true}, {319.99f, 399.99f, true},
        {240, 240, false}, {320, 240, false},       {280, 80, false},  {280, 400, false},
        {239, 240, false}, {280, 401, false},       {240, 80, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.inside(c.x, c.y), c.inside) << c.x << ", " << c.y;
        // The point overload must agree with the two-float form; the coordinates streamed after
        // the check name the case that failed.
        EXPECT_EQ(r.inside(ofPoint(c.x, c.y)), c.inside) << c.x << ", " << c.y;
    }
    // Nothing is strictly inside an empty rectangle.
    EXPECT_FALSE(ofRectangle(5, 5, 0, 0).inside(5, 5));
}

TEST(ofRectangle, CentreForms) {
    ofRectangle r;
    // The centre is (100,50) and the size 160x100, so the corner is (100-80, 50-50) = (20,0).
    r.setFromCenter(100, 50, 160, 100);
    EXPECT_EQ(r, ofRectangle(20, 0, 160, 100));
    EXPECT_EQ(r.getCenter(), ofVec3f(100, 50, 0));
    // The centre is (10.5,20.5) and the size 3x5, so the corner is (10.5-1.5, 20.5-2.5) = (9,18).
    r.setFromCenter(ofPoint(10.5f, 20.5f), 3, 5);
    EXPECT_EQ(r, ofRectangle(9, 18, 3, 5));
    // The centre is (1+3/2, 2+4/2) = (2.5,4), returned with z 0.
    EXPECT_EQ(ofRectangle(1, 2, 3, 4).getCenter(), ofVec3f(2.5f, 4, 0));
    EXPECT_NE(r, ofRectangle());
}
