#include "groundTruth.h"
#include "sceneRenderer.h"
#include "sceneSequence.h"
#include "sceneTestSupport.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace scenes;

namespace {

double wrap180(double d) {
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}

// Share of the arm's stated polyline that lies inside the rectangle.
double shareInside(const groundTruthRow& row, const cv::Rect2f& r) {
    const cv::Point2f joints[] = {row.shoulder, row.elbow, row.wrist, row.hand};
    int inside = 0, total = 0;
    for (int s = 0; s < 3; ++s)
        for (float t = 0; t < 1.0f; t += 0.02f, ++total) {
            cv::Point2f p = joints[s] + (joints[s + 1] - joints[s]) * t;
            inside += p.x > r.x && p.y > r.y && p.x < r.x + r.width && p.y < r.y + r.height;
        }
    return static_cast<double>(inside) / total;
}

}  // namespace

TEST(sceneSequence, sameOptionsGiveTheSameScenes) {
    sceneSequence a, b;
    EXPECT_EQ(a.frameCount(), 600);
    for (int frame : {0, 77, 333, 599}) {
        EXPECT_EQ(groundTruth::csvLine(a.truth(frame)), groundTruth::csvLine(b.truth(frame)));
    }
    sequenceOptions shortOne;
    shortOne.seconds = 2.5;
    EXPECT_EQ(sceneSequence(shortOne).frameCount(), 75);
    // A longer sequence keeps moving in its last phase.
    sequenceOptions longOne;
    longOne.seconds = 40;
    sceneSequence longer(longOne);
    EXPECT_EQ(groundTruth::csvLine(longer.truth(300)), groundTruth::csvLine(a.truth(300)));
    EXPECT_NE(longer.truth(900).forearmDirection, longer.truth(960).forearmDirection);
}

// Every frame with the whole person in view must be one the arm tracking accepts, and the
// script must cover what the tracking is tested on: sweeps, an opening and closing thumb,
// the person leaving and coming back.
TEST(sceneSequence, framesStayWithinWhatTheTrackingAccepts) {
    sceneSequence sequence;
    float upperLow = 1e9f, upperHigh = -1e9f, foreLow = 1e9f, foreHigh = -1e9f, thumbLow = 1e9f, thumbHigh = -1e9f;
    int empty = 0, whole = 0, partial = 0;
    bool leftAfterWhole = false, backAfterLeaving = false;
    for (int frame = 0; frame < sequence.frameCount(); frame += 3) {
        SCOPED_TRACE(frame);
        depthScene scene = sequence.scene(frame);
        groundTruthRow row = sequence.truth(frame);
        renderedFrame f = sceneRenderer::render(scene);
        int bodyPixels = cv::countNonZero(f.depth);
        cv::Mat mask = sceneTest::boundsMask(f.depth);
        if (!row.present) {
            ++empty;
            EXPECT_EQ(bodyPixels, 0);
            double highest;
            cv::minMaxLoc(mask, nullptr, &highest);
            EXPECT_EQ(highest, 0.0);
            if (whole > 0) leftAfterWhole = true;
            continue;
        }
        EXPECT_GT(bodyPixels, 0);
        if (!row.whole) {
            ++partial;
            continue;
        }
        ++whole;
        if (leftAfterWhole) backAfterLeaving = true;

        // Body blob between (0.2 h)^2 and (0.7 h)^2.
        EXPECT_GT(bodyPixels, 96 * 96);
        EXPECT_LT(bodyPixels, 336 * 336);
        // The arm reaches well left of the torso and points left within 60 degrees.
        const float torsoLeft = scene.torsoCentre.x - scene.sizes.torsoWidth * 0.5f;
        EXPECT_LT(row.hand.x, torsoLeft - 110.0f);
        float overall = groundTruth::oscDirection(row.shoulder, row.hand);
        EXPECT_LT(std::fabs(overall), 60.0f);
        // Bends within the arm model's limits, with room to spare.
        EXPECT_GT(wrap180(row.upperArmDirection - row.forearmDirection), -75.0);
        EXPECT_LT(wrap180(row.upperArmDirection - row.forearmDirection), 25.0);
        EXPECT_LT(std::fabs(wrap180(row.forearmDirection - row.handDirection)), 85.0);

        // The hand with its thumb fits the tracker's hand region.
        std::vector<cv::Point> hand;
        cv::findNonZero((f.parts == static_cast<int>(bodyPart::hand)) | (f.parts == static_cast<int>(bodyPart::thumb)),
                        hand);
        cv::Rect handBox = cv::boundingRect(hand);
        float armLength = static_cast<float>(cv::norm(row.elbow - row.shoulder) + cv::norm(row.wrist - row.elbow) +
                                             cv::norm(row.hand - row.wrist));
        float region = std::min(armLength / 2.0f, 160.0f);
        EXPECT_LE(std::max(handBox.width, handBox.height), region);

        // The small mask still shows the body: solid over the torso, and its box (raised by a
        // third, as the tracker's bounds test makes it) leaves most of the arm outside.
        cv::Mat solid;
        cv::threshold(mask, solid, 160, 255, cv::THRESH_BINARY);
        EXPECT_EQ(sceneTest::at(solid, {scene.torsoCentre.x / 7.875f, scene.torsoCentre.y / 8.0f}), 255);
        std::vector<std::vector<cv::Point>> blobs;
        cv::findContours(solid, blobs, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
        ASSERT_FALSE(blobs.empty());
        auto largest = std::max_element(blobs.begin(), blobs.end(), [](const auto& a, const auto& b) {
            return std::fabs(cv::contourArea(a)) < std::fabs(cv::contourArea(b));
        });
        cv::Rect box = cv::boundingRect(*largest);
        cv::Rect2f region8(box.x * 8.0f, box.y * 8.0f - box.height * 8.0f / 3.0f, box.width * 8.0f,
                           box.height * 8.0f * 4.0f / 3.0f);
        EXPECT_LT(shareInside(row, region8), 0.45);

        upperLow = std::min(upperLow, row.upperArmDirection);
        upperHigh = std::max(upperHigh, row.upperArmDirection);
        foreLow = std::min(foreLow, row.forearmDirection);
        foreHigh = std::max(foreHigh, row.forearmDirection);
        thumbLow = std::min(thumbLow, row.thumbOpening);
        thumbHigh = std::max(thumbHigh, row.thumbOpening);
    }
    EXPECT_GT(empty, 20);  // two seconds and more, every third frame
    EXPECT_GT(partial, 0);
    EXPECT_TRUE(backAfterLeaving);
    EXPECT_GT(upperHigh - upperLow, 30.0f);
    EXPECT_GT(foreHigh - foreLow, 50.0f);
    EXPECT_LE(thumbLow, 5.0f);
    EXPECT_GE(thumbHigh, 65.0f);
}
