// The hand tracker on hands drawn into depth frames: hand-made shapes where the
// geometry must decide the outcome, and the scene renderer's hands with their
// ground-truth thumb angle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "groundTruth.h"
#include "handTracker.h"
#include "ofLog.h"
#include "ofMath.h"
#include "sceneFrame.h"
#include "sceneRenderer.h"
#include "sceneSequence.h"
#include "ofUtils.h"
#include "trackingPanel.h"

ofControlPanel* guiPtr = nullptr;

namespace {

constexpr double kPi = 3.14159265358979323846;

cv::Mat blackFrame(int w = 640, int h = 480) { return cv::Mat::zeros(h, w, CV_8UC1); }

void thickLine(cv::Mat& m, cv::Point a, cv::Point b, int thickness, int grey) { cv::line(m, a, b, grey, thickness); }

// A hand seen from the side, the fingers up and the thumb down, both reaching
// left from a tall palm centred near (335, 240), in front of a forearm that
// leaves the region to the right. Much taller than wide, as a hand pointing at
// the camera looks.
cv::Mat tallHand() {
    cv::Mat m = blackFrame();
    thickLine(m, {345, 240}, {430, 240}, 25, 100);  // forearm, farther than the hand
    cv::ellipse(m, {335, 240}, {14, 34}, 0, 0, 360, 140, cv::FILLED);
    thickLine(m, {330, 222}, {296, 198}, 14, 140);  // fingers
    thickLine(m, {330, 258}, {298, 284}, 14, 140);  // thumb
    return m;
}

// The scene renderer's person with the arm and hand pointing in `direction`
// (the message's convention: 0 left, positive up) and the thumb opened by `opening`.
scenes::depthScene sceneHand(float direction, float opening, float handBend = 0) {
    scenes::depthScene s;
    scenes::armDirections d;
    d.upperArm = 0;
    d.forearm = direction;
    d.hand = direction + handBend;
    scenes::placeArm(s, d);
    s.thumbOpening = opening;
    return s;
}

ofVec3f toVec(cv::Point2f p) { return {p.x, p.y, 0}; }

class handTrackerTest : public testing::Test {
protected:
    void SetUp() override {
        trackingPanel::addDefaults(panel);
        guiPtr = &panel;
        model.elbowSmooth = 0;  // forearmAngle takes the forearm's direction at once
        pointForearm(-45);      // down and to the left: never a pointing hand
    }
    void TearDown() override { guiPtr = nullptr; }

    void load(const cv::Mat& frame) {
        image.clear();
        image.allocate(frame.cols, frame.rows);
        image.setFromPixels(frame.data, frame.cols, frame.rows);
    }
    void loadScene(const scenes::depthScene& s) {
        load(scenes::sceneRenderer::renderDepth(s));
        model.elbow = toVec(s.elbow);
        model.wrist = toVec(s.wrist);
        sceneCentre = (toVec(s.hand) + toVec(s.wrist)) * 0.5f;
    }
    // The model's forearm pointing `direction` degrees from the left, positive up.
    void pointForearm(double direction) {
        model.elbow.set(400, 240, 0);
        double a = (180 - direction) * kPi / 180;
        model.wrist.set(float(400 + 100 * std::cos(a)), float(240 + 100 * std::sin(a)), 0);
    }
    // One call with the panel's defaults, as the frame loop makes it.
    void analyse(ofVec3f centre, float size = 100, float thumbLenFactor = -1) {
        if (thumbLenFactor < 0) thumbLenFactor = panel.getValueF("avgThumbLen");
        hand.updateAlt2(image, model, centre, size, panel.getValueI("backHandCuttof"),
                        float(panel.getValueI("thumbAngleThresh2")), float(panel.getValueI("thumbAngleThresh2Inner")),
                        panel.getValueI("handNumPts"), thumbLenFactor);
    }
    void analyseScene(float size = 100) { analyse(sceneCentre, size); }

    ofControlPanel panel;
    armModel model;
    handTracker hand;
    ofxCvGrayscaleImage image;
    ofVec3f sceneCentre;
};

}  // namespace

TEST_F(handTrackerTest, startsWithNothingAnalysedAndNoSize) {
    EXPECT_FALSE(hand.bFrontMode);
    EXPECT_FALSE(hand.bFrontThumb);
    EXPECT_FALSE(hand.bThumbFound);
    EXPECT_EQ(hand.thumbConfidence, 0);
    EXPECT_EQ(hand.thumbAngleRaw, 0);
    EXPECT_EQ(hand.thumbAngleSmoothed, 0);
    EXPECT_EQ(hand.frontScore, 0);
    EXPECT_EQ(hand.getWidth(), 0);
    EXPECT_EQ(hand.getHeight(), 0);
    EXPECT_EQ(hand.handMask.getWidth(), 0);
    EXPECT_EQ(hand.handOutline.size(), 0u);
}

// A region too small, too large or not strictly inside the image: the call
// changes nothing, not even the front score's decay or the forearm angle.
TEST_F(handTrackerTest, entryGuardLeavesEveryFieldAsItWas) {
    loadScene(sceneHand(0, 50));
    analyseScene();
    ASSERT_TRUE(hand.bThumbFound);
    hand.frontScore = 0.3f;
    model.forearmAngle = 77;
    const ofVec3f c = sceneCentre;

    struct Case {
        const char* name;
        ofVec3f centre;
        float size;
    } cases[] = {
        {"side 8", c, 8},
        {"side 0", c, 0},
        {"side 0.6 of the width", c, 384},
        {"side beyond the width", c, 700},
        {"centre on the left border", {0, c.y, 0}, 100},
        {"centre on the right border", {640, c.y, 0}, 100},
        {"centre on the top border", {c.x, 0, 0}, 100},
        {"centre on the bottom border", {c.x, 480, 0}, 100},
        {"centre outside", {-20, 600, 0}, 100},
    };
    const std::vector<int> tips = hand.tipIndices;
    const size_t outline = hand.handOutline.size();
    const float raw = hand.thumbAngleRaw, smoothed = hand.thumbAngleSmoothed, confidence = hand.thumbConfidence;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        analyse(k.centre, k.size);
        EXPECT_FLOAT_EQ(hand.frontScore, 0.3f);
        EXPECT_FLOAT_EQ(model.forearmAngle, 77);
        EXPECT_TRUE(hand.bThumbFound);
        EXPECT_EQ(hand.thumbAngleRaw, raw);
        EXPECT_EQ(hand.thumbAngleSmoothed, smoothed);
        EXPECT_EQ(hand.thumbConfidence, confidence);
        EXPECT_EQ(hand.handOutline.size(), outline);
        EXPECT_EQ(hand.tipIndices, tips);
        EXPECT_EQ(hand.handCrop.getWidth(), 100);
    }

    // An unallocated image is refused the same way.
    ofxCvGrayscaleImage empty;
    hand.updateAlt2(empty, model, c, 100, -7, 3, 3, 15, 0.2f);
    EXPECT_FLOAT_EQ(hand.frontScore, 0.3f);

    // Just inside the limits the call analyses again.
    analyse(c, 8.5f);
    EXPECT_FLOAT_EQ(hand.frontScore, 0.3f * 0.92f);
    EXPECT_EQ(hand.handCrop.getWidth(), 8);
    analyse(c, 383.9f);
    EXPECT_EQ(hand.handCrop.getWidth(), 383);
}

TEST_F(handTrackerTest, maskIsAllocatedOnceAndCropsFollowTheRegionSide) {
    loadScene(sceneHand(0, 50));
    analyseScene(100.7f);
    EXPECT_EQ(hand.handMask.getWidth(), 320);
    EXPECT_EQ(hand.handMask.getHeight(), 240);
    EXPECT_EQ(hand.getWidth(), 320);
    EXPECT_EQ(hand.getHeight(), 240);
    EXPECT_EQ(hand.handCrop.getWidth(), 100);
    EXPECT_EQ(hand.frontCrop.getHeight(), 100);

    analyseScene(101);
    EXPECT_EQ(hand.handCrop.getWidth(), 101);
    EXPECT_EQ(hand.frontCrop.getWidth(), 101);

    // A frame of another size keeps the half-size images as the first frame made them.
    load(blackFrame(800, 600));
    analyse({400, 300, 0}, 120);
    EXPECT_EQ(hand.handMask.getWidth(), 320);
    EXPECT_EQ(hand.frontImage.getHeight(), 240);
    EXPECT_EQ(hand.handCrop.getWidth(), 120);
}

// The cut is the square of side S centred on the truncated centre, scaled into
// S by S; where the image's edge cuts it short, what is left is stretched. An odd
// side puts the centre half a pixel off the grid, and the corner is truncated
// toward zero: S 101 at 150 starts at 99.5, so at 99. The depth image keeps its
// pixels and ends with its whole region of interest.
TEST_F(handTrackerTest, cutsTheRegionAndLeavesTheDepthImageAsItWas) {
    // A pattern in which every pixel differs from its neighbours, so that a cut one
    // pixel off shows.
    cv::Mat pattern = blackFrame();
    for (int y = 0; y < pattern.rows; y++)
        for (int x = 0; x < pattern.cols; x++) pattern.at<unsigned char>(y, x) = (unsigned char)(1 + (x * 7 + y * 13) % 250);
    load(pattern);
    const cv::Mat before = image.getCvMat().clone();

    struct Case {
        const char* name;
        ofVec3f centre;
        float size;
        cv::Rect region;  // what of the image the cut holds, stretched to S by S
    } cases[] = {
        {"odd side", {150.7f, 177.9f, 0}, 101.5f, {99, 126, 101, 101}},
        {"even side", {150.7f, 177.9f, 0}, 100, {100, 127, 100, 100}},
        {"odd side at the left and top edges", {49, 50, 0}, 101, {0, 0, 100, 101}},
        {"even side cut short", {30, 30, 0}, 100, {0, 0, 80, 80}},
        {"odd side cut short at the right and bottom", {600, 450, 0}, 101, {549, 399, 91, 81}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        analyse(c.centre, c.size);
        const int side = int(c.size);
        cv::Mat expected;
        cv::resize(before(c.region), expected, cv::Size(side, side), 0, 0, cv::INTER_LINEAR);
        EXPECT_EQ(cv::countNonZero(hand.frontCrop.getCvMat() != expected), 0);
    }

    EXPECT_EQ(cv::countNonZero(before != image.getCvMat()), 0);
    EXPECT_EQ(image.getROI().width, 640);
    EXPECT_EQ(image.getROI().height, 480);
}

// Holes inside the hand (pixels without a reading) are filled in its mask.
TEST_F(handTrackerTest, holesInTheHandAreFilled) {
    loadScene(sceneHand(0, 50));
    cv::Mat frame = image.getCvMat().clone();
    cv::circle(frame, {165, 177}, 4, 0, cv::FILLED);
    load(frame);
    analyseScene();
    // The mask is the 100 by 100 cut stretched to 320 by 240.
    const int x = int(3.2f * (165 - (int(sceneCentre.x) - 50)));
    const int y = int(2.4f * (177 - (int(sceneCentre.y) - 50)));
    EXPECT_EQ(hand.handMask.getCvMat().at<unsigned char>(y, x), 255);
    EXPECT_TRUE(hand.bThumbFound);
}

// Over the range the method covers - forearms and hands from 40 degrees below to
// 40 degrees above the left, the hand bent up to 20 degrees at the wrist, the
// thumb opened 30 to 80 degrees - the measured angle follows the scene's. The ground truth takes the
// crotch as the last fingers' edge point the thumb covers; the tracker takes a
// valley of the smoothed outline, which sits a little deeper in the rounded
// crotch, and now and then a corner of the fingers' taper as the first tip. That
// gives an error of a few degrees with a bias of about +3, and never more than
// 12 degrees. Openings below about 25 degrees leave no valley on the outline.
TEST_F(handTrackerTest, thumbAngleFollowsTheSceneOverTheCoveredRange) {
    int cases = 0, found = 0;
    double errorSum = 0;
    for (float direction : {-40.f, -20.f, 0.f, 20.f, 40.f}) {
        for (float bend : {-20.f, 0.f, 20.f}) {
            if (std::fabs(direction + bend) > 40) continue;
            for (float opening = 30; opening <= 80; opening += 10) {
                scenes::depthScene s = sceneHand(direction, opening, bend);
                const float truth = scenes::groundTruth::trackerThumbAngle(s);
                ASSERT_GT(truth, 0);
                handTracker fresh;
                loadScene(s);
                fresh.updateAlt2(image, model, sceneCentre, 100, -7, 3, 3, 15, 0.2f);
                cases++;
                if (!fresh.bThumbFound) continue;
                found++;
                EXPECT_NEAR(fresh.thumbAngleRaw, truth, 12)
                    << "direction " << direction << " bend " << bend << " opening " << opening;
                errorSum += fresh.thumbAngleRaw - truth;
            }
        }
    }
    EXPECT_GE(found, cases * 9 / 10) << found << " of " << cases;
    EXPECT_NEAR(errorSum / found, 3, 3);
}

// Run outside the application, before any panel is set, the tracker reads its tuning values
// as a panel without those names gives them: 0.
TEST_F(handTrackerTest, withoutAPanelItsValuesReadAsMissingNamesDo) {
    const scenes::depthScene s = sceneHand(0, 60);
    loadScene(s);
    struct run {
        armModel model;
        handTracker hand;
    };
    auto analyseWith = [&](ofControlPanel* panelOrNull, run& r) {
        r.model.elbowSmooth = 0;
        r.model.elbow = toVec(s.elbow);
        r.model.wrist = toVec(s.wrist);
        guiPtr = panelOrNull;
        r.hand.updateAlt2(image, r.model, sceneCentre, 100, -7, 3, 3, 15, 0.2f);
    };
    ofControlPanel unnamed;
    unnamed.setup("empty", 0, 0, 100, 100, false, false);
    ofSetLogLevel(OF_LOG_ERROR);  // the missing names' warnings
    run withoutNames, withoutPanel;
    analyseWith(&unnamed, withoutNames);
    analyseWith(nullptr, withoutPanel);
    ofSetLogLevel(OF_LOG_NOTICE);

    EXPECT_EQ(withoutPanel.hand.handOutline.size(), withoutNames.hand.handOutline.size());
    EXPECT_EQ(withoutPanel.hand.bThumbFound, withoutNames.hand.bThumbFound);
    EXPECT_EQ(withoutPanel.hand.thumbAngleRaw, withoutNames.hand.thumbAngleRaw);
    EXPECT_EQ(withoutPanel.model.forearmAngle, withoutNames.model.forearmAngle);
}

TEST_F(handTrackerTest, closedThumbGivesNoThumb) {
    for (float direction : {-30.f, 0.f, 30.f}) {
        for (float opening : {0.f, 5.f, 10.f}) {
            handTracker fresh;
            loadScene(sceneHand(direction, opening));
            fresh.updateAlt2(image, model, sceneCentre, 100, -7, 3, 3, 15, 0.2f);
            EXPECT_FALSE(fresh.bThumbFound) << "direction " << direction << " opening " << opening;
            EXPECT_EQ(fresh.thumbAngleRaw, 0);
        }
    }
}

// From confidence 0, k analyses with a thumb give 1 - 0.9^k and the smoothed
// angle (1 - 0.8^k) of the raw one; the first analysis without a thumb drops the
// confidence to 0 and keeps 0.8 of the smoothed angle.
TEST_F(handTrackerTest, confidenceRisesWithEachThumbAndDropsOnTheFirstMiss) {
    loadScene(sceneHand(0, 50));
    const double expected[] = {0.1, 0.19, 0.271, 0.3439, 0.40951, 0.468559};
    for (int k = 0; k < 6; k++) {
        analyseScene();
        ASSERT_TRUE(hand.bThumbFound) << "analysis " << k + 1;
        EXPECT_NEAR(hand.thumbConfidence, expected[k], 1e-5);
        EXPECT_NEAR(hand.thumbAngleSmoothed, hand.thumbAngleRaw * (1 - std::pow(0.8, k + 1)), 1e-3);
        EXPECT_EQ(hand.thumbConfidence > 0.4f, k >= 4);
        EXPECT_FALSE(hand.bFrontMode);
        EXPECT_FALSE(hand.bFrontThumb);
    }

    const float smoothed = hand.thumbAngleSmoothed;
    loadScene(sceneHand(0, 0));
    analyseScene();
    EXPECT_FALSE(hand.bThumbFound);
    EXPECT_EQ(hand.thumbConfidence, 0);
    EXPECT_EQ(hand.thumbAngleRaw, 0);
    EXPECT_NEAR(hand.thumbAngleSmoothed, smoothed * 0.8f, 1e-4);
    EXPECT_FALSE(hand.bFrontMode);
    EXPECT_FALSE(hand.bFrontThumb);
}

// Without a hand blob the outline is emptied, the tip and valley lists stay as
// they were and the forearm angle does not move.
TEST_F(handTrackerTest, frameWithoutHandBlobKeepsTheListsAndTheForearm) {
    loadScene(sceneHand(0, 50));
    analyseScene();
    ASSERT_TRUE(hand.bThumbFound);
    const std::vector<int> tips = hand.tipIndices, valleys = hand.valleyIndices;
    const float smoothed = hand.thumbAngleSmoothed;
    EXPECT_NEAR(model.forearmAngle, scenes::groundTruth::oscDirection(
                                        {model.elbow.x, model.elbow.y}, {model.wrist.x, model.wrist.y}), 1e-3);

    model.forearmAngle = 55;
    load(blackFrame());
    analyseScene();
    EXPECT_EQ(hand.handOutline.size(), 0u);
    EXPECT_TRUE(hand.thumbTriple.empty());
    EXPECT_EQ(hand.tipIndices, tips);
    EXPECT_EQ(hand.valleyIndices, valleys);
    EXPECT_FALSE(hand.bThumbFound);
    EXPECT_EQ(hand.thumbConfidence, 0);
    EXPECT_NEAR(hand.thumbAngleSmoothed, smoothed * 0.8f, 1e-4);
    EXPECT_FLOAT_EQ(model.forearmAngle, 55);
}

// The same tall hand with a thumb is a pointing hand while the forearm points
// within 30 degrees of straight left, and shows its thumb otherwise.
TEST_F(handTrackerTest, tallHandWithForearmPointingLeftGivesNoThumb) {
    load(tallHand());
    const ofVec3f centre(320, 240, 0);
    struct Case {
        double direction;
        bool pointing;
    } cases[] = {{0, true}, {29, true}, {-29, true}, {31, false}, {-31, false}, {-60, false}, {150, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forearm " << c.direction);
        handTracker fresh;
        pointForearm(-60);
        fresh.updateAlt2(image, model, centre, 100, -7, 3, 3, 15, 0.2f);
        ASSERT_TRUE(fresh.bThumbFound);
        const float raw = fresh.thumbAngleRaw;
        const float smoothed = fresh.thumbAngleSmoothed;
        const ofRectangle box = fresh.handFinder.blobs[0].boundingRect;
        ASSERT_GT(box.height / box.width, 0.9f);

        pointForearm(c.direction);
        fresh.updateAlt2(image, model, centre, 100, -7, 3, 3, 15, 0.2f);
        EXPECT_EQ(fresh.bThumbFound, !c.pointing);
        if (c.pointing) {
            EXPECT_EQ(fresh.thumbConfidence, 0);
            EXPECT_EQ(fresh.thumbAngleRaw, 0);
            EXPECT_NEAR(fresh.thumbAngleSmoothed, smoothed * 0.64f, 1e-4);
            // The triple passed the length test and is kept with its angles.
            EXPECT_EQ(fresh.thumbTriple.size(), 3u);
            EXPECT_NEAR(-ofAngleDifferenceDegrees(fresh.firstTipAngle, fresh.secondTipAngle), raw, 1e-3);
        } else {
            EXPECT_NEAR(fresh.thumbConfidence, 0.19, 1e-5);
        }
    }
}

TEST_F(handTrackerTest, wideHandWithForearmPointingLeftShowsItsThumb) {
    loadScene(sceneHand(0, 50));
    analyseScene();
    const ofRectangle box = hand.handFinder.blobs[0].boundingRect;
    EXPECT_LT(box.height / box.width, 0.9f);
    EXPECT_NEAR(model.forearmAngle, 0, 1e-3);
    EXPECT_TRUE(hand.bThumbFound);
}

// The mean arm length of the triple must exceed the factor times the mask width.
// On a 512 wide frame the mask is 256 wide, so the factor that makes the two
// lengths equal is exact.
TEST_F(handTrackerTest, thumbTripleMustBeLongerThanTheShortestThumb) {
    loadScene(sceneHand(0, 50));
    load(image.getCvMat()(cv::Rect(0, 0, 512, 384)).clone());
    analyseScene();
    ASSERT_EQ(hand.handMask.getWidth(), 256);
    ASSERT_EQ(hand.thumbTriple.size(), 3u);
    const ofVec3f a = hand.thumbTriple[0], v = hand.thumbTriple[1], b = hand.thumbTriple[2];
    const float length = ((a - v).length() + (b - v).length()) / 2;
    const float factor = length / 256;
    ASSERT_EQ(factor * 256, length);
    struct Case {
        float factor;
        bool thumb;
    } cases[] = {{factor * 0.999f, true}, {factor, false}, {factor * 1.001f, false}, {1.0f, false}, {0.01f, true}};
    for (const Case& c : cases) {
        handTracker fresh;
        fresh.updateAlt2(image, model, sceneCentre, 100, -7, 3, 3, 15, c.factor);
        EXPECT_EQ(fresh.bThumbFound, c.thumb) << "factor " << c.factor << " against " << factor;
        EXPECT_EQ(fresh.thumbTriple.empty(), !c.thumb);
    }
}

// The walk's first tip must not leave the valley upward and to the right
// (directions strictly between -120 and 0): a hand bent up past that gives a
// triple but no thumb, though its opening is in range.
TEST_F(handTrackerTest, fingersUpAndRightOfTheValleyGiveNoThumb) {
    loadScene(sceneHand(30, 60, 40));
    ASSERT_EQ(scenes::groundTruth::trackerThumbAngle(sceneHand(30, 60, 40)), 0);
    analyseScene();
    ASSERT_EQ(hand.thumbTriple.size(), 3u);
    EXPECT_GT(hand.firstTipAngle, -120);
    EXPECT_LT(hand.firstTipAngle, 0);
    EXPECT_FALSE(hand.bThumbFound);
    EXPECT_EQ(hand.thumbAngleRaw, 0);
}

// Tips on the mask's right edge (the cut through the forearm, here the fingers
// themselves) do not count.
TEST_F(handTrackerTest, tipsOnTheRightEdgeAreDropped) {
    cv::Mat m = blackFrame();
    cv::flip(tallHand(), m, 1);  // fingers and thumb now reach right, palm at x 304
    load(m);
    handTracker inside;
    inside.updateAlt2(image, model, {320, 240, 0}, 100, -7, 3, 3, 15, 0.2f);
    ASSERT_EQ(inside.thumbTriple.size(), 3u);

    // The same hand with its tips on the region's right edge.
    handTracker atEdge;
    atEdge.updateAlt2(image, model, {290, 240, 0}, 100, -7, 3, 3, 15, 0.2f);
    for (int i : atEdge.tipIndices) EXPECT_LT(atEdge.handOutline[size_t(i)].x, 0.96f * 320);
    EXPECT_TRUE(atEdge.thumbTriple.empty());
    EXPECT_FALSE(atEdge.bThumbFound);
}

// A smoothing size far beyond the outline's length smooths with the outline's
// length instead of reading past its ends.
TEST_F(handTrackerTest, smoothingLongerThanTheOutlineIsClamped) {
    cv::Mat m = blackFrame();
    cv::rectangle(m, cv::Rect(318, 238, 5, 5), 140, cv::FILLED);  // a speck: a short outline
    load(m);
    trackingPanel::set(panel, "handContourSmooth", 200);
    analyse({320, 240, 0}, 20);
    const size_t n = hand.handFinder.blobs[0].pts.size();
    ASSERT_GT(n, 2u);
    ASSERT_LT(n, 200u);
    const ofPolyline clamped = hand.handOutline;
    ASSERT_EQ(clamped.size(), n);

    trackingPanel::set(panel, "handContourSmooth", float(n));
    analyse({320, 240, 0}, 20);
    ASSERT_EQ(hand.handOutline.size(), n);
    for (size_t i = 0; i < n; i++) {
        EXPECT_TRUE(std::isfinite(clamped[i].x) && std::isfinite(clamped[i].y));
        EXPECT_EQ(clamped[i], hand.handOutline[i]);
    }
}

// The front-facing test, which the frame loop never reaches (the front score only
// decays from 0): a second blob below the first and within 0.8 of its width
// sideways is a thumb.
TEST_F(handTrackerTest, frontFacingThumbIsASecondBlobBelowTheFirst) {
    load(blackFrame());
    analyse({320, 240, 0}, 100);  // allocates the working images
    struct Case {
        const char* name;
        cv::Rect first, second;  // in the 100 by 100 crop; empty: none
        bool thumb;
    } cases[] = {
        {"below", {30, 20, 40, 30}, {40, 70, 12, 12}, true},
        {"beside", {10, 20, 30, 30}, {75, 70, 12, 12}, false},
        {"above", {30, 50, 40, 30}, {40, 10, 12, 12}, false},
        {"alone", {30, 20, 40, 30}, {}, false},
        {"joined by the dilation", {30, 20, 40, 30}, {40, 53, 12, 12}, false},
        {"nothing", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hand.frontTilt = 0;
        hand.frontCentreA = hand.frontCentreB = ofVec3f();
        cv::Mat crop = hand.frontCrop.getCvMat();
        crop.setTo(0);
        if (!c.first.empty()) cv::rectangle(crop, c.first, 200, cv::FILLED);
        if (!c.second.empty()) cv::rectangle(crop, c.second, 200, cv::FILLED);
        EXPECT_EQ(hand.findFrontFacingThumb(100), c.thumb);
        EXPECT_EQ(hand.bFrontThumb, c.thumb);
        EXPECT_EQ(cv::countNonZero(hand.frontImage.getCvMat()) > 0, !c.first.empty());
        if (!c.first.empty()) {
            // Wider than tall: the tilt is lerped toward 0; only a tall blob tilts.
            EXPECT_FLOAT_EQ(hand.frontTilt, 0);
        }
        if (c.thumb) {
            const float sx = 320 / 100.0f, sy = 240 / 100.0f;
            EXPECT_NEAR(hand.frontCentreA.y, (c.first.y + c.first.height / 2.0f) * sy, 4);
            EXPECT_NEAR(hand.frontCentreB.x, (c.second.x + c.second.width / 2.0f) * sx, 4);
        }
    }

    // A blob 1.4 times as tall as wide in the mask moves the tilt 0.24 of the way to 35.
    hand.frontTilt = 0;
    cv::Mat crop = hand.frontCrop.getCvMat();
    crop.setTo(0);
    cv::rectangle(crop, cv::Rect(30, 10, 30, 56), 200, cv::FILLED);
    EXPECT_FALSE(hand.findFrontFacingThumb(100));
    const ofRectangle box = hand.fillFinder.blobs[0].boundingRect;
    EXPECT_NEAR(hand.frontTilt, 0.24f * ofMap(box.height / box.width, 1, 1.8f, 0, 70, true), 1e-4);
    EXPECT_GT(hand.frontTilt, 0);
}

// The scripted sequence through the arm tracker and the hand step as the frame loop
// runs them: in the hand region the arm tracker found, with its arm model. The
// person's walk out of view and back (9 to 14 s) is left out; rendering is the slow part.
TEST(handTrackerSequence, followsTheSceneThroughTheArmTracker) {
    ofControlPanel panel;
    trackingPanel::addDefaults(panel);
    guiPtr = &panel;
    strivex tracker;
    handTracker hand;
    sceneFrame frame;
    scenes::sceneSequence sequence;

    int analysed = 0, coveredThumbs = 0, coveredFound = 0, run = 0;
    testing::internal::CaptureStdout();
    for (int i = 0; i < sequence.frameCount(); i++) {
        if (i == int(9 * scenes::framesPerSecond)) i = int(14 * scenes::framesPerSecond);
        const scenes::groundTruthRow truth = sequence.truth(i);
        ofSetElapsedTimeOverride(float(10 + scenes::sceneSequence::timeOf(i)));
        frame.load(scenes::sceneRenderer::renderDepth(sequence.scene(i)));
        frame.track(tracker, panel);
        if (!frame.trackHand(tracker, hand, panel)) continue;
        analysed++;
        SCOPED_TRACE(testing::Message() << "frame " << i << " opening " << truth.thumbOpening);

        // Never a thumb where the scene shows none.
        if (truth.thumbAngle == 0) {
            EXPECT_FALSE(hand.bThumbFound);
        }
        // Within the bound the drawn hands show (see thumbAngleFollowsTheSceneOverTheCoveredRange).
        if (hand.bThumbFound && truth.thumbAngle > 0) {
            EXPECT_NEAR(hand.thumbAngleRaw, truth.thumbAngle, 12);
        }
        if (truth.thumbOpening >= 30 && truth.thumbAngle > 0) {
            coveredThumbs++;
            coveredFound += hand.bThumbFound ? 1 : 0;
        }
        // The confidence after k analyses in a row with a thumb.
        run = hand.bThumbFound ? run + 1 : 0;
        EXPECT_NEAR(hand.thumbConfidence, 1 - std::pow(0.9, run), 1e-5);
        EXPECT_FALSE(hand.bFrontMode);
    }
    testing::internal::GetCapturedStdout();
    ofClearElapsedTimeOverride();
    guiPtr = nullptr;

    EXPECT_GT(analysed, 350);
    EXPECT_GT(coveredThumbs, 150);
    EXPECT_GE(coveredFound, coveredThumbs * 95 / 100) << coveredFound << " of " << coveredThumbs;
}
