#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "armModel.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

ofVec3f polar(const ofVec3f& from, double length, double degrees) {
    double a = degrees * kPi / 180;
    return {float(from.x + length * std::cos(a)), float(from.y + length * std::sin(a)), 0};
}

double directionOf(const ofVec3f& v) { return std::atan2(v.y, v.x) * 180 / kPi; }

double wrap180(double a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

// The bend as the model measures it: the upper arm's direction minus the forearm's.
double bend(const ofVec3f& a, const ofVec3f& b, const ofVec3f& c) {
    return wrap180(directionOf(b - a) - directionOf(c - b));
}

class armModelTest : public testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        model.setup();
        setupOutput = testing::internal::GetCapturedStdout();
    }

    // Places the joints of an arm reaching left from the shoulder at (300, 200): the
    // forearm bent by elbowBend and the hand by wristBend (positive turns the later
    // segment counter-clockwise on the screen).
    void placeArm(double elbowBend, double wristBend) {
        model.shoulder.set(300, 200, 0);
        model.elbow = polar(model.shoulder, 80, 180);
        model.wrist = polar(model.elbow, 110, 180 - elbowBend);
        model.hand = polar(model.wrist, 40, 180 - elbowBend - wristBend);
        model.filteredHand = model.hand;
    }

    // t = 0 leaves the joints where they are, apart from the bend limits.
    void updateInPlace() { model.update({300, 200, 0}, {220, 200, 0}, {110, 200, 0}, {70, 200, 0}, 0); }

    armModel model;
    std::string setupOutput;
};

}  // namespace

TEST(armModelConstruction, startsEmptyWithJointsLinked) {
    armModel m;
    EXPECT_FALSE(m.bDegenerate);
    EXPECT_EQ(m.shoulder, ofVec3f());
    EXPECT_FLOAT_EQ(m.forearmAngle, 0);
    EXPECT_FLOAT_EQ(m.upperArmLength, 0);
    EXPECT_FALSE(m.kalmanHandX.bReady);
    ASSERT_EQ(m.joints.size(), 4u);
    EXPECT_EQ(m.joints[0], &m.shoulder);
    EXPECT_EQ(m.joints[1], &m.elbow);
    EXPECT_EQ(m.joints[2], &m.wrist);
    EXPECT_EQ(m.joints[3], &m.hand);
}

TEST_F(armModelTest, setupSeedsLengthsJointsSmoothersAndAngles) {
    EXPECT_EQ(setupOutput,
              " armModel SETUP - START \n"
              "kalmanTracker SETUP DONE \nkalmanTracker SETUP DONE \n"
              "kalmanTracker SETUP DONE \nkalmanTracker SETUP DONE \n"
              " armModel SETUP - DONE \n");
    EXPECT_FLOAT_EQ(model.upperArmLength, 80);
    EXPECT_FLOAT_EQ(model.forearmLength, 110);
    EXPECT_FLOAT_EQ(model.handLength, 40);
    EXPECT_FLOAT_EQ(model.thumbLength, 26);
    EXPECT_EQ(model.shoulder, ofVec3f(230, 0, 0));
    EXPECT_EQ(model.elbow, ofVec3f(150, 0, 0));
    EXPECT_EQ(model.wrist, ofVec3f(40, 0, 0));
    EXPECT_EQ(model.palm, ofVec3f(18, 0, 0));
    EXPECT_FLOAT_EQ(model.elbowSmooth, 0.4f);
    EXPECT_FLOAT_EQ(model.forearmAngle, 180);
    EXPECT_FLOAT_EQ(model.thumbAngle, 180);
    EXPECT_TRUE(model.kalmanWristY.bReady);
    // The wrist smoother was seeded with 40: its first correction toward 100 gives about 99.13.
    EXPECT_NEAR(model.kalmanWristX.setNext(100), 99.13, 0.01);
}

// The elbow is held between -80 and 30 degrees: beyond a limit the wrist, the filtered
// hand and the hand turn about the elbow until the bend sits on the limit, while
// elbowAngle keeps the bend measured before the turn.
TEST_F(armModelTest, elbowBendIsHeldWithinItsLimits) {
    struct Case {
        double bendIn;
        double bendOut;
    } cases[] = {
        {0, 0}, {29.9, 29.9}, {30, 30}, {50, 30}, {-79.9, -79.9}, {-80, -80}, {-100, -80}, {-150, -80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bendIn);
        placeArm(c.bendIn, 0);
        const ofVec3f elbowBefore = model.elbow;
        updateInPlace();
        EXPECT_NEAR(model.elbowAngle, c.bendIn, 1e-3);
        EXPECT_NEAR(bend(model.shoulder, model.elbow, model.wrist), c.bendOut, 1e-3);
        // The turn keeps the lengths and the hand's bend against the forearm.
        EXPECT_EQ(model.elbow, elbowBefore);
        EXPECT_NEAR(model.wrist.distance(model.elbow), 110, 1e-3);
        EXPECT_NEAR(model.hand.distance(model.wrist), 40, 1e-3);
        EXPECT_NEAR(bend(model.elbow, model.wrist, model.hand), 0, 1e-3);
    }
}

TEST_F(armModelTest, wristBendIsHeldWithinNinetyDegrees) {
    struct Case {
        double bendIn;
        double bendOut;
    } cases[] = {{89.9, 89.9}, {90, 90}, {120, 90}, {-89.9, -89.9}, {-90, -90}, {-120, -90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bendIn);
        placeArm(0, c.bendIn);
        const ofVec3f wristBefore = model.wrist;
        updateInPlace();
        EXPECT_NEAR(model.wristAngle, c.bendIn, 1e-3);
        EXPECT_NEAR(bend(model.elbow, model.wrist, model.hand), c.bendOut, 1e-3);
        EXPECT_EQ(model.wrist, wristBefore);
        EXPECT_NEAR(model.hand.distance(model.wrist), 40, 1e-3);
    }
}

TEST_F(armModelTest, palmAndThumbTipAreNotMovedByTheWristLimit) {
    placeArm(0, -120);
    updateInPlace();
    // The filtered hand was turned by -30 degrees about the wrist; the palm still sits
    // half-way between the wrist and where the filtered hand was before that turn.
    const ofVec3f fromWrist = model.filteredHand - model.wrist;
    const ofVec3f unturned = polar(model.wrist, fromWrist.length(), directionOf(fromWrist) + 30);
    EXPECT_NEAR(model.palm.x, (unturned.x + model.wrist.x) / 2, 1e-3);
    EXPECT_NEAR(model.palm.y, (unturned.y + model.wrist.y) / 2, 1e-3);
    EXPECT_NEAR(model.thumbTip.distance(model.palm), 26, 1e-3);
}

// With t = 1 the joints are the fitted points: the shoulder is the argument and every
// segment has its fixed length, whatever the detected lengths were.
TEST_F(armModelTest, fullBlendGivesFittedSegmentLengths) {
    struct Case {
        ofVec3f s, e, w, h;
    } cases[] = {
        {{300, 200, 0}, {230, 190, 0}, {120, 180, 0}, {60, 185, 0}},
        {{400, 150, 0}, {350, 260, 0}, {260, 300, 0}, {200, 320, 0}},
        {{320, 240, 0}, {200, 240, 0}, {90, 250, 0}, {10, 250, 0}},
    };
    for (const Case& c : cases) {
        for (int frame = 0; frame < 3; frame++) {
            model.update(c.s, c.e, c.w, c.h, 1);
            EXPECT_EQ(model.shoulder, c.s);
            EXPECT_NEAR(model.elbow.distance(model.shoulder), 80, 1e-3);
            EXPECT_NEAR(model.wrist.distance(model.elbow), 110, 1e-3);
            EXPECT_NEAR(model.hand.distance(model.wrist), 40, 1e-3);
            EXPECT_FALSE(model.bDegenerate);
            const double elbowBend = bend(model.shoulder, model.elbow, model.wrist);
            EXPECT_GE(elbowBend, -80 - 1e-3);
            EXPECT_LE(elbowBend, 30 + 1e-3);
        }
    }
}

// The fitted joints, on one known arm: shoulder S (300, 200), elbow E (250, 250), wrist W
// (118, 177), hand H (100, 190), given 30 times with t = 1 so that the wrist smoothers have
// settled at 60/59 of the measurement: kw = (120.03, 180.05). The elbow is the mean of
// S + 80 unit(E − S) = (243.43, 256.57) and kw + 110 unit(E − kw) = (216.89, 232.18), that is
// e = (230.16, 244.38); the fitted elbow E1 = S + 80 unit(e − S) = (232.48, 242.90); the
// wrist W1 = E1 + 110 unit(kw − e) = (137.49, 187.42); the hand W1 + 40 unit(H − kw) =
// (101.67, 205.22), in the direction from the smoothed wrist, not from the fitted one (which
// would give (97.59, 190.17)). An elbow from the shoulder alone would lie at (243.43, 256.57),
// from the wrist alone at (225.40, 228.89). Both bends lie within their limits (-62.7, 56.7).
TEST_F(armModelTest, fittedJointsComeFromTheShoulderAndTheSmoothedWrist) {
    for (int i = 0; i < 30; i++) model.update({300, 200, 0}, {250, 250, 0}, {118, 177, 0}, {100, 190, 0}, 1);
    struct Joint {
        const char* name;
        const ofVec3f& point;
        ofVec3f expected;
    } joints[] = {
        {"shoulder", model.shoulder, {300, 200, 0}},
        {"elbow", model.elbow, {232.48f, 242.90f, 0}},
        {"wrist", model.wrist, {137.49f, 187.42f, 0}},
        {"hand", model.hand, {101.67f, 205.22f, 0}},
    };
    for (const Joint& j : joints) {
        EXPECT_NEAR(j.point.x, j.expected.x, 0.02f) << j.name;
        EXPECT_NEAR(j.point.y, j.expected.y, 0.02f) << j.name;
    }
    EXPECT_NEAR(model.elbowAngle, -62.72, 0.01);
    EXPECT_NEAR(model.wristAngle, 56.70, 0.01);
}

TEST_F(armModelTest, degenerateArmStillBlendsEveryJoint) {
    const ofVec3f p(200, 200, 0);
    placeArm(10, 10);
    model.update(p, p, p, p, 0.5f);
    EXPECT_TRUE(model.bDegenerate);
    for (ofVec3f* joint : model.joints) {
        EXPECT_TRUE(std::isfinite(joint->x) && std::isfinite(joint->y)) << *joint;
    }
    EXPECT_TRUE(std::isfinite(model.thumbTip.x) && std::isfinite(model.palm.y));
    EXPECT_EQ(model.shoulder, (ofVec3f(300, 200, 0) + p) * 0.5f);

    // An elbow on the shoulder alone is degenerate too; a sound arm clears the flag.
    model.update(p, p, {100, 200, 0}, {60, 200, 0}, 0.5f);
    EXPECT_TRUE(model.bDegenerate);
    model.update({300, 200, 0}, {220, 200, 0}, {110, 200, 0}, {70, 200, 0}, 0.5f);
    EXPECT_FALSE(model.bDegenerate);
}

// The thumb tip lies thumbLength from the palm, in the hand's direction turned by
// minus thumbAngle (counter-clockwise on the screen for a positive angle).
TEST_F(armModelTest, thumbTipFollowsThumbAngle) {
    const ofVec3f S(300, 200, 0), E(220, 200, 0), W(110, 210, 0), H(70, 215, 0);
    // Let the smoothers settle, so that the fitted arm bends within its limits and the
    // fitted wrist becomes the model's wrist unturned.
    for (int i = 0; i < 20; i++) model.update(S, E, W, H, 1);
    for (float thumb : {0.0f, 90.0f, -45.0f}) {
        SCOPED_TRACE(thumb);
        model.thumbAngle = thumb;
        const ofVec3f filteredBefore = model.filteredHand;
        model.update(S, E, W, H, 1);
        ASSERT_LT(std::fabs(model.elbowAngle), 30);
        ASSERT_LT(std::fabs(model.wristAngle), 90);
        // The hand direction d, recovered from the filtered hand's blend (0.6 old, 0.4 new).
        const ofVec3f placed = (model.filteredHand - filteredBefore * 0.6f) / 0.4f;
        EXPECT_NEAR(placed.distance(model.wrist), 40, 1e-2);
        const double handDir = directionOf(placed - model.wrist);
        const ofVec3f thumbVector = model.thumbTip - model.palm;
        EXPECT_NEAR(thumbVector.length(), 26, 1e-3);
        EXPECT_NEAR(wrap180(directionOf(thumbVector) - (handDir - thumb)), 0, 0.05);
    }
}

TEST(armModelForearm, followsTheForearmByOneMinusElbowSmoothAndWrapsOnce) {
    struct Case {
        float start;
        ofVec3f elbow, wrist;
        float elbowSmooth;
        float expected;
    };
    const ofVec3f elbow(200, 200, 0);
    // A forearm 10 degrees above the +x direction on the screen: target -190.
    const ofVec3f upRight = polar(elbow, 100, -10);
    const Case cases[] = {
        {170, elbow, {100, 200, 0}, 0.4f, 68},     // target 0, the short way round
        {-170, elbow, upRight, 0.4f, 178},          // lerp gives -182, brought back once
        {37, elbow, {100, 200, 0}, 1.0f, 37},       // factor 1 holds the angle
        {37, elbow, {200, 300, 0}, 0.0f, -90},      // factor 0 jumps to a forearm pointing down
        {37, elbow, {300, 200, 0}, 0.0f, 180},      // pointing right: target -180, reached as 180
    };
    for (const Case& c : cases) {
        armModel m;
        m.forearmAngle = c.start;
        m.elbow = c.elbow;
        m.wrist = c.wrist;
        m.elbowSmooth = c.elbowSmooth;
        m.followForearm();
        EXPECT_NEAR(m.forearmAngle, c.expected, 1e-3) << "from " << c.start << " with factor " << c.elbowSmooth;
    }
}
