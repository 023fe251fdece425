// The two trackers' debug views drawn into a real window and read back: what they
// draw in each state, and the tracking state the arm view writes as it draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "glTestWindow.h"
#include "handTracker.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofUtils.h"
#include "sceneFrame.h"
#include "sceneRenderer.h"
#include "strivex.h"
#include "trackingPanel.h"

ofControlPanel* guiPtr = nullptr;

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 500;
const Rgb kBackground{30, 30, 30};
const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};
const Rgb kBodyLimitBlue{10, 90, 200};
const Rgb kArmText{100, 100, 0};
const Rgb kHandOutline{100, 190, 100};
const Rgb kOutlineStart{250, 100, 0};
const Rgb kHandText{255, 100, 100};
const Rgb kFrontModeGreen{0, 255, 0};

int countColour(const Frame& f, const Rgb& colour, int x0 = 0, int y0 = 0, int x1 = kWidth, int y1 = kHeight) {
    int n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            if (near(f.at(x, y), colour, 2)) n++;
    return n;
}

// Lines run along pixel edges; the rasteriser puts them on either neighbour.
bool columnHasColour(const Frame& f, float x, int y0, int y1, const Rgb& colour) {
    int hits = 0;
    for (int y = y0; y < y1; y++) {
        const int cx = int(x);
        if (near(f.at(cx - 1, y), colour, 2) || near(f.at(cx, y), colour, 2) || near(f.at(cx + 1, y), colour, 2)) hits++;
    }
    return hits == y1 - y0;
}

cv::Mat disc() {
    cv::Mat m = cv::Mat::zeros(480, 640, CV_8UC1);
    cv::circle(m, {450, 240}, 90, 150, cv::FILLED);
    return m;
}

cv::Mat nobody() {
    scenes::depthScene s;
    s.person = false;
    cv::Mat m = scenes::sceneRenderer::renderDepth(s);
    cv::rectangle(m, cv::Rect(100, 100, 6, 6), 200, cv::FILLED);  // a speck, far too small for a person
    return m;
}

class debugViewTest : public glWindowTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        glWindowTest::SetUp();
        if (HasFatalFailure()) return;
        trackingPanel::addDefaults(panel);
        guiPtr = &panel;
        clear();
    }
    void TearDown() override {
        guiPtr = nullptr;
        ofClearElapsedTimeOverride();
    }

    static void clear() { ofBackground(kBackground.r, kBackground.g, kBackground.b); }

    void trackAt(float seconds, const cv::Mat& depth) {
        ofSetElapsedTimeOverride(seconds);
        frame_.load(depth);
        testing::internal::CaptureStdout();
        frame_.track(tracker, panel);
        testing::internal::GetCapturedStdout();
    }
    // The panel's image views enter with fill on.
    void drawArmView(float x, float y, float w, float h) {
        ofFill();
        tracker.draw(x, y, w, h);
    }
    void drawHandView(float x, float y, float w, float h) {
        ofFill();
        hand.draw(x, y, w, h);
    }

    ofControlPanel panel;
    strivex tracker;
    sceneFrame frame_;
    handTracker hand;
};

}  // namespace

TEST_F(debugViewTest, armViewBeforeTheFirstUpdateDrawsAndWritesNothing) {
    tracker.lastPersonSeenTime = 5;
    tracker.model.forearmAngle = 33;
    tracker.bFound = true;
    ofSetElapsedTimeOverride(40);
    drawArmView(0, 0, 640, 480);
    tracker.draw(10, 10);
    const Frame f = frame();
    EXPECT_EQ(countColour(f, kBackground), kWidth * kHeight);
    EXPECT_FLOAT_EQ(tracker.lastPersonSeenTime, 5);
    EXPECT_FLOAT_EQ(tracker.model.forearmAngle, 33);
}

// Without a person blob only the depth and ridge images are drawn: no marker, no
// text (not even the stored reason), and neither field is written.
TEST_F(debugViewTest, armViewWithoutPersonShowsOnlyTheImages) {
    trackAt(10, nobody());
    ASSERT_TRUE(tracker.bodyFinder.blobs.empty());
    ASSERT_EQ(tracker.reason, " REASON: No person in range ");
    tracker.lastPersonSeenTime = 5;
    tracker.model.forearmAngle = 33;
    ofSetElapsedTimeOverride(40);
    drawArmView(0, 0, 640, 480);
    const Frame f = frame();
    EXPECT_EQ(countColour(f, kBackground, 0, 0, 640, 480), 0);  // the depth image covers the view
    EXPECT_FALSE(near(f.at(102, 102), kBlack, 20));               // and shows the speck
    EXPECT_EQ(countColour(f, kArmText), 0);
    EXPECT_EQ(countColour(f, kBodyLimitBlue), 0);
    EXPECT_FLOAT_EQ(tracker.lastPersonSeenTime, 5);
    EXPECT_FLOAT_EQ(tracker.model.forearmAngle, 33);
}

// A person without an accepted arm: the time is refreshed on every draw, the body
// markers and the reason are drawn, and the forearm angle is left alone.
TEST_F(debugViewTest, armViewWithRejectedPersonRefreshesTheTimeOnly) {
    trackAt(10, disc());
    ASSERT_FALSE(tracker.bodyFinder.blobs.empty());
    ASSERT_FALSE(tracker.bFound);
    tracker.model.forearmAngle = 33;
    tracker.model.elbowSmooth = 0;

    ofSetElapsedTimeOverride(40);
    drawArmView(0, 0, 640, 480);
    EXPECT_FLOAT_EQ(tracker.lastPersonSeenTime, 40);
    EXPECT_FLOAT_EQ(tracker.model.forearmAngle, 33);
    ofSetElapsedTimeOverride(41.5f);
    drawArmView(0, 0, 640, 480);
    EXPECT_FLOAT_EQ(tracker.lastPersonSeenTime, 41.5f);

    const Frame f = frame();
    EXPECT_TRUE(columnHasColour(f, tracker.bodyXLimit, 5, 30, kBodyLimitBlue));
    EXPECT_TRUE(columnHasColour(f, tracker.bodyLeftX, 5, 30, kBodyLimitBlue));
    EXPECT_GT(countColour(f, kArmText, 10, 8, 300, 24), 20);    // the reason at (10, 20)
    EXPECT_GT(countColour(f, kArmText, 10, 88, 200, 104), 20);  // the share line at (10, 100)
}

// On an accepted arm each draw moves the forearm angle by 1 - elbowSmooth toward
// the model's forearm direction minus 180, brought into range once.
TEST_F(debugViewTest, armViewOnAnAcceptedArmStepsTheForearmAngle) {
    const cv::Mat depth = scenes::sceneRenderer::renderDepth(scenes::depthScene());
    for (int i = 0; i < 3; i++) trackAt(10 + i / 30.0f, depth);
    ASSERT_TRUE(tracker.bFound);

    struct Case {
        float start;
        ofVec3f wrist;
        float afterOne, afterTwo;
    } cases[] = {
        {170, {100, 200, 0}, 68, 27.2f},                           // target 0
        {-170, {200 + 98.4808f, 200 - 17.3648f, 0}, 178, 173.2f},  // target -190: -182 stored as 178
    };
    for (const Case& c : cases) {
        tracker.model.forearmAngle = c.start;
        tracker.model.elbow.set(200, 200, 0);
        tracker.model.wrist = c.wrist;
        tracker.model.elbowSmooth = 0.4f;
        ofSetElapsedTimeOverride(50);
        drawArmView(0, 0, 640, 480);
        EXPECT_NEAR(tracker.model.forearmAngle, c.afterOne, 1e-3);
        EXPECT_FLOAT_EQ(tracker.lastPersonSeenTime, 50);
        drawArmView(0, 0, 640, 480);
        EXPECT_NEAR(tracker.model.forearmAngle, c.afterTwo, 2e-3);
    }

    clear();
    drawArmView(0, 0, 640, 480);
    const Frame f = frame();
    EXPECT_GT(countColour(f, kArmText, 10, 8, 300, 24), 20);    // "depth shoulder = "
    EXPECT_GT(countColour(f, kArmText, 10, 46, 300, 75), 20);   // "Length = " and the smoothed length
}

// At the depth image's own size every overlay lands on the pixel it names; at
// another size the images and the overlays scale together.
TEST_F(debugViewTest, armViewScalesImagesAndOverlaysTogether) {
    trackAt(10, disc());
    drawArmView(0, 0, 640, 480);
    drawArmView(660, 10, 320, 240);
    const Frame f = frame();
    EXPECT_TRUE(columnHasColour(f, tracker.bodyXLimit, 5, 470, kBodyLimitBlue));
    EXPECT_TRUE(columnHasColour(f, 660 + tracker.bodyXLimit / 2, 15, 245, kBodyLimitBlue));
    EXPECT_FALSE(columnHasColour(f, 660 + tracker.bodyXLimit / 2, 255, 300, kBodyLimitBlue));
    // The disc's centre shows the depth image's grey at both sizes, blended with the ridge image.
    EXPECT_TRUE(near(f.at(450, 200), f.at(660 + 225, 10 + 100), 6));
    EXPECT_EQ(countColour(f, kBackground, 660, 10, 980, 250), 0);
}

TEST_F(debugViewTest, handViewBeforeTheFirstAnalysisDrawsNothing) {
    drawHandView(10, 10, 200, 150);
    hand.draw(300, 10);
    EXPECT_EQ(countColour(frame(), kBackground), kWidth * kHeight);
}

class handViewTest : public debugViewTest {
protected:
    void analyseScene(float direction, float opening) {
        scenes::depthScene s;
        scenes::armDirections d;
        d.forearm = d.hand = direction;
        scenes::placeArm(s, d);
        s.thumbOpening = opening;
        analyse(scenes::sceneRenderer::renderDepth(s), (s.hand + s.wrist) * 0.5f, s.elbow, s.wrist);
    }
    void analyse(const cv::Mat& depth, cv::Point2f centre, cv::Point2f elbow, cv::Point2f wrist) {
        image.clear();
        image.allocate(depth.cols, depth.rows);
        image.setFromPixels(depth.data, depth.cols, depth.rows);
        model.elbow.set(elbow.x, elbow.y, 0);
        model.wrist.set(wrist.x, wrist.y, 0);
        model.elbowSmooth = 0;
        hand.updateAlt2(image, model, {centre.x, centre.y, 0}, 100, -7, 3, 3, 15, 0.2f);
    }
    armModel model;
    ofxCvGrayscaleImage image;
};

// At the mask's own size: the black front image, the outline, its start mark,
// the thumb triple and the three angle texts. The texts are the only thing that
// depends on bThumbFound.
TEST_F(handViewTest, handViewShowsOutlineMarksTripleAndAngles) {
    analyseScene(-45, 50);
    ASSERT_TRUE(hand.bThumbFound);
    const std::vector<ofPoint> outline = hand.handOutline.getVertices();
    const float smoothed = hand.thumbAngleSmoothed;

    // Placed 100 pixels down, so that marks shifted above the view stay in the window.
    const int top = 100;
    drawHandView(0, top, 320, 240);
    const Frame with = frame();
    EXPECT_EQ(hand.handOutline.getVertices(), outline);  // drawing changes nothing
    EXPECT_EQ(hand.thumbAngleSmoothed, smoothed);
    EXPECT_TRUE(hand.bThumbFound);
    EXPECT_GT(countColour(with, kHandOutline), 100);
    EXPECT_GT(countColour(with, kOutlineStart), 100);
    EXPECT_GT(countColour(with, kWhite), 20);
    EXPECT_GT(countColour(with, kBlack, 0, top, 320, top + 240), 320 * 240 / 2);
    EXPECT_EQ(countColour(with, kBackground, 0, top, 320, top + 230), 0);

    hand.bThumbFound = false;
    clear();
    drawHandView(0, top, 320, 240);
    const Frame without = frame();
    int textPixels = 0;
    for (int y = 0; y < kHeight; y++) {
        for (int x = 0; x < kWidth; x++) {
            if (near(with.at(x, y), without.at(x, y), 0)) continue;
            EXPECT_TRUE(near(with.at(x, y), kHandText, 2)) << x << ", " << y << ": " << with.at(x, y);
            // The three lines start at (16, 25), (16, 45) and (16, 65) after the view's shifts.
            EXPECT_GE(x, 16);
            EXPECT_GE(y, top + 12);
            EXPECT_LE(y, top + 70);
            textPixels++;
        }
    }
    EXPECT_GT(textPixels, 100);
}

// After an analysis without a hand blob: the black front image and nothing else,
// though the tip and valley lists still hold the earlier frame's indices.
TEST_F(handViewTest, handViewWithoutHandBlobIsBlack) {
    analyseScene(-45, 50);
    analyse(cv::Mat::zeros(480, 640, CV_8UC1), {150, 177}, {285, 177}, {190, 177});
    ASSERT_FALSE(hand.tipIndices.empty());
    ASSERT_EQ(hand.handOutline.size(), 0u);
    drawHandView(10, 10, 200, 150);
    const Frame f = frame();
    EXPECT_EQ(countColour(f, kBlack, 10, 10, 210, 160), 200 * 150);
    EXPECT_EQ(countColour(f, kBackground), kWidth * kHeight - 200 * 150);
}

// A pointing hand whose triple passed the length test shows the triple but no texts.
TEST_F(handViewTest, handViewOfPointingHandShowsTheTripleWithoutAngles) {
    cv::Mat m = cv::Mat::zeros(480, 640, CV_8UC1);
    cv::line(m, {345, 240}, {430, 240}, 100, 25);
    cv::ellipse(m, {335, 240}, {14, 34}, 0, 0, 360, 140, cv::FILLED);
    cv::line(m, {330, 222}, {296, 198}, 140, 14);
    cv::line(m, {330, 258}, {298, 284}, 140, 14);
    analyse(m, {320, 240}, {400, 240}, {300, 240});
    ASSERT_FALSE(hand.bThumbFound);
    ASSERT_EQ(hand.thumbTriple.size(), 3u);
    drawHandView(0, 0, 320, 240);
    const Frame f = frame();
    EXPECT_GT(countColour(f, kWhite, 0, 0, 320, 240), 20);
    EXPECT_EQ(countColour(f, kHandText, 0, 0, 320, 240), 0);
}

// Front mode never comes from an analysis; set by hand, its marks appear at the
// view's top right, scaled with the view.
TEST_F(handViewTest, handViewShowsFrontModeMarksScaledWithTheView) {
    analyseScene(-45, 0);
    EXPECT_FALSE(hand.bFrontMode);
    drawHandView(0, 0, 320, 240);
    EXPECT_EQ(countColour(frame(), kFrontModeGreen), 0);

    hand.bFrontMode = true;
    clear();
    drawHandView(400, 100, 160, 120);  // half size: the circle of radius 15 at (285, 35) becomes 7.5 at (142.5, 17.5)
    const Frame f = frame();
    EXPECT_TRUE(near(f.at(400 + 142, 100 + 17), kFrontModeGreen, 2));
    EXPECT_FALSE(near(f.at(400 + 142, 100 + 27), kFrontModeGreen, 2));
    EXPECT_GT(countColour(f, kFrontModeGreen), 120);
    EXPECT_LT(countColour(f, kFrontModeGreen), 240);
}
