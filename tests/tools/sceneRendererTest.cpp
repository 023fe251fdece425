/*
 * Tests the synthetic depth renderer, the raw-to-grey conversion, the ground-truth table and the
 * fault model against one another. Scenes come from sceneSequence. sceneRenderer draws each one
 * into raw disparity, 8-bit depth and a per-pixel part label. The images are then checked against
 * the truth rows and hand landmarks that describe the same scene. The part label is the shared
 * reference: body pixels are those with a non-zero label, and the arm and dropout checks are made
 * against it.
 */
#include "depthConversion.h"
#include "groundTruth.h"
#include "sceneRenderer.h"
#include "sceneSequence.h"
#include "sceneTestSupport.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

using namespace scenes;
using sceneTest::at;

namespace {

bool sameBytes(const cv::Mat& a, const cv::Mat& b) {
    return a.size() == b.size() && a.type() == b.type() && cv::countNonZero(a != b) == 0;
}

// A 255/0 mask of the pixels that have any depth reading.
cv::Mat silhouette(const depthScene& scene) { return sceneRenderer::render(scene).depth > 0; }

}  // namespace

TEST(sceneRenderer, sameSceneGivesSameBytesAndFaultsFollowTheSeed) {
    sequenceOptions options;
    options.faults.noiseRaw = 2;
    options.faults.edgeDropout = 0.5f;
    options.faults.seed = 7;
    sceneSequence sequence(options);
    // Each frame is rendered from the running sequence and again from a freshly built one. Equal
    // bytes show that rendering depends only on the options and the frame number, not on anything
    // a sequence builds up.
    for (int frame : {0, 181, 455}) {
        SCOPED_TRACE(frame);
        renderedFrame first = sceneRenderer::render(sequence.scene(frame));
        renderedFrame again = sceneRenderer::render(sceneSequence(options).scene(frame));
        EXPECT_TRUE(sameBytes(first.raw, again.raw));
        EXPECT_TRUE(sameBytes(first.depth, again.depth));
        EXPECT_TRUE(sameBytes(first.parts, again.parts));

        depthScene otherSeed = sequence.scene(frame);
        otherSeed.faults.seed = 8;
        // Changing only the seed must change the raw image, which ties the faults to the seed.
        EXPECT_FALSE(sameBytes(first.raw, sceneRenderer::render(otherSeed).raw));
    }
    // The fault pattern changes from frame to frame even where the scene stands still.
    EXPECT_FALSE(sameBytes(sceneRenderer::render(sequence.scene(0)).raw, sceneRenderer::render(sequence.scene(1)).raw));
}

TEST(sceneRenderer, depthIsTheKinectLayersGreyOfTheRawDisparity) {
    sceneSequence sequence;
    for (int frame : {0, 120, 300, 330, 480}) {
        SCOPED_TRACE(frame);
        renderedFrame f = sceneRenderer::render(sequence.scene(frame));
        ASSERT_EQ(f.depth.size(), cv::Size(640, 480));
        ASSERT_EQ(f.raw.type(), CV_16UC1);
        // Every pixel is checked. Its grey must be greyFromRaw of its raw value. Body pixels must
        // stay within 4 to 254. Anything off the body must hold the no-reading value with grey 0.
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                unsigned short raw = f.raw.at<unsigned short>(y, x);
                unsigned char grey = f.depth.at<unsigned char>(y, x);
                bool body = f.parts.at<unsigned char>(y, x) != 0;
                ASSERT_EQ(grey, depthConversion::greyFromRaw(raw)) << x << "," << y;
                if (body) {
                    ASSERT_GE(grey, 4) << x << "," << y;
                    ASSERT_LE(grey, 254) << x << "," << y;
                } else {
                    ASSERT_EQ(raw, depthConversion::noReading) << x << "," << y;
                    ASSERT_EQ(grey, 0) << x << "," << y;
                }
            }
        }
    }
}

TEST(depthConversion, rawFromCentimetresIsTheNearestRawOfTheLayersFit) {
    struct { float cm; } cases[] = {{80.0f}, {100.0f}, {135.5f}, {152.0f}, {179.0f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.cm);
        unsigned short raw = depthConversion::rawFromCentimetres(c.cm);
        // The same distance formula is evaluated for the chosen raw value and for its two
        // neighbours. The chosen value may tie with a neighbour but never lose to one.
        double error = std::fabs(100.0 / (raw * -0.0030711016 + 3.3309495161) - c.cm);
        for (int neighbour : {raw - 1, raw + 1}) {
            double other = std::fabs(100.0 / (neighbour * -0.0030711016 + 3.3309495161) - c.cm);
            EXPECT_LE(error, other);
        }
    }
    EXPECT_EQ(depthConversion::rawFromCentimetres(0.0f), depthConversion::noReading);
    // Nearer is brighter, and the program's clip range maps onto the grey scale.
    EXPECT_GT(depthConversion::greyFromRaw(depthConversion::rawFromCentimetres(120.0f)),
              depthConversion::greyFromRaw(depthConversion::rawFromCentimetres(150.0f)));
    // 75 cm and 185 cm lie just outside the clip range on either side, so they saturate at 255 and
    // 0.
    EXPECT_EQ(depthConversion::greyFromRaw(depthConversion::rawFromCentimetres(75.0f)), 255);
    EXPECT_EQ(depthConversion::greyFromRaw(depthConversion::rawFromCentimetres(185.0f)), 0);
    EXPECT_EQ(depthConversion::greyFromRaw(depthConversion::noReading), 0);
}

TEST(groundTruth, oscDirectionFollowsTheMessageConvention) {
    struct { cv::Point2f a, b; float expected; } cases[] = {
        {{230, 0}, {150, 0}, 0.0f},    // left
        {{0, 0}, {10, 0}, -180.0f},    // right
        {{0, 0}, {0, 10}, -90.0f},     // down the image
        {{0, 0}, {0, -10}, 90.0f},     // up the image
        {{0, 0}, {-10, -10}, 45.0f},   // up and left
        {{0, 0}, {-10, 10}, -45.0f},   // down and left
    };
    // Only b minus a matters. Pointing left is 0, up the image is positive, down is negative, and
    // pointing right gives -180.
    for (auto c : cases) {
        EXPECT_NEAR(groundTruth::oscDirection(c.a, c.b), c.expected, 1e-5) << c.b.x << "," << c.b.y;
    }
    // Stepping 50 px from a point in a given direction and measuring back must return that
    // direction, for angles of both signs.
    for (float d : {-170.0f, -60.0f, -5.0f, 0.0f, 20.0f, 89.0f, 150.0f}) {
        cv::Point2f from(300, 200);
        EXPECT_NEAR(groundTruth::oscDirection(from, stepInDirection(from, d, 50.0f)), d, 1e-3) << d;
    }
}

// The stated joints and directions must be where the pixels are: points along each segment
// show that part, points beside it do not, and the part's pixels run in the stated direction.
TEST(groundTruth, segmentsLieAlongTheRenderedArm) {
    sceneSequence sequence;
    for (int frame : {0, 75, 100, 150, 180, 240, 450, 495, 540, 570}) {
        SCOPED_TRACE(frame);
        depthScene scene = sequence.scene(frame);
        groundTruthRow row;
        // The row goes through csvLine and parseCsvLine first, so the checks use exactly what a
        // reader of the table gets. The time is the frame number divided by 30.
        ASSERT_TRUE(groundTruth::parseCsvLine(groundTruth::csvLine(groundTruth::of(scene, frame / 30.0)), row));
        ASSERT_TRUE(row.whole);
        renderedFrame f = sceneRenderer::render(scene);

        struct segment {
            cv::Point2f a, b;
            float direction;
            bodyPart part;
            float halfThickness;
            float from, to;  // share of the segment sampled, away from the joints and the torso
        } segments[] = {
            {row.shoulder, row.elbow, row.upperArmDirection, bodyPart::upperArm, 16, 0.45f, 0.8f},
            {row.elbow, row.wrist, row.forearmDirection, bodyPart::forearm, 13.5f, 0.25f, 0.8f},
            {row.wrist, row.hand, row.handDirection, bodyPart::hand, 14, 0.3f, 0.9f},
        };
        for (const segment& s : segments) {
            SCOPED_TRACE(static_cast<int>(s.part));
            EXPECT_NEAR(groundTruth::oscDirection(s.a, s.b), s.direction, 1e-3);
            cv::Point2f n = sceneTest::normalOf(s.a, s.b);
            // Points from the from share to the to share of the segment, every 0.05 of its length,
            // must have a depth reading and carry the segment's part label.
            for (float t = s.from; t <= s.to; t += 0.05f) {
                cv::Point2f p = s.a + (s.b - s.a) * t;
                EXPECT_GT(at(f.depth, p), 3) << p;
                EXPECT_EQ(at(f.parts, p), static_cast<unsigned char>(s.part)) << p;
                for (float side : {-1.0f, 1.0f}) {
                    // These points lie halfThickness plus 6 px out along the normal, on both
                    // sides, where the part must already have ended.
                    cv::Point2f q = p + n * (side * (s.halfThickness + 6.0f));
                    EXPECT_NE(at(f.parts, q), static_cast<unsigned char>(s.part)) << q;
                }
            }
        }
        // The forearm's pixels run along the stated direction (a line fit, so the sign comes from above).
        std::vector<cv::Point2f> pixels;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (f.parts.at<unsigned char>(y, x) == static_cast<unsigned char>(bodyPart::forearm))
                    pixels.emplace_back(static_cast<float>(x), static_cast<float>(y));
        cv::Vec4f line;
        // fitLine returns a unit direction whose sign is arbitrary.
        cv::fitLine(pixels, line, cv::DIST_L2, 0, 0.01, 0.01);
        double fitted = std::atan2(line[1], line[0]) * 180.0 / M_PI;
        // Adding 180 turns the message convention into the image's atan2 angle: left, 0, becomes
        // 180, and down, -90, becomes 90.
        double stated = row.forearmDirection + 180.0;
        // Folding modulo 180 drops the sign of the fitted line. For fitted -90 and stated 270, the
        // difference of 360 folds to 0. Taking the minimum with 180 minus the folded value gives
        // the distance on a half-turn circle.
        double difference = std::fmod(std::fabs(fitted - stated), 180.0);
        EXPECT_LT(std::min(difference, 180.0 - difference), 2.0);
    }
}

TEST(groundTruth, csvLineReadsBackAndHasOneFieldPerColumn) {
    groundTruthRow row = sceneSequence().truth(200);
    groundTruthRow back;
    ASSERT_TRUE(groundTruth::parseCsvLine(groundTruth::csvLine(row), back));
    EXPECT_EQ(back.frame, 200);
    EXPECT_NEAR(back.time, 200 / 30.0, 1e-6);
    EXPECT_EQ(back.present, row.present);
    EXPECT_NEAR(back.wrist.x, row.wrist.x, 1e-3);
    EXPECT_NEAR(back.hand.y, row.hand.y, 1e-3);
    EXPECT_NEAR(back.handDirection, row.handDirection, 1e-4);
    EXPECT_NEAR(back.thumbAngle, row.thumbAngle, 1e-3);
    size_t columns = 1;
    for (char c : groundTruth::csvHeader()) columns += c == ',';
    size_t fields = 1;
    for (char c : groundTruth::csvLine(row)) fields += c == ',';
    EXPECT_EQ(columns, fields);
    // A line with too few fields and a line of column names are both refused.
    EXPECT_FALSE(groundTruth::parseCsvLine("1,2,3", back));
    EXPECT_FALSE(groundTruth::parseCsvLine("frame,time", back));
}

TEST(handShape, closedThumbStaysInsideTheHandAndOpenThumbStandsOut) {
    depthScene scene;
    depthScene noThumb = scene;
    noThumb.sizes.thumbThickness = 0.0f;
    // A closed thumb must add no pixel to the silhouette of a hand drawn with no thumb at all, and
    // the tracker gives it an angle of 0.
    scene.thumbOpening = 0.0f;
    EXPECT_EQ(cv::countNonZero(silhouette(scene) != silhouette(noThumb)), 0);
    EXPECT_EQ(groundTruth::trackerThumbAngle(scene), 0.0f);

    float previous = 0.0f;
    for (float opening : {25.0f, 40.0f, 55.0f, 70.0f}) {
        SCOPED_TRACE(opening);
        scene.thumbOpening = opening;
        // These are the pixels the thumb adds outside the thumbless hand; each opening must add
        // more than 100.
        cv::Mat outside = silhouette(scene) & ~silhouette(noThumb);
        EXPECT_GT(cv::countNonZero(outside), 100);
        handLandmarks marks = sceneRenderer::landmarks(scene);
        EXPECT_TRUE(marks.thumbOut);
        // A point one tenth of the way back from the thumb tip toward the crotch must have a depth
        // reading, so the landmark lies on the drawn thumb.
        EXPECT_GT(at(sceneRenderer::render(scene).depth, marks.thumbTip - (marks.thumbTip - marks.crotch) * 0.1f), 3);
        // The thumb opens downward for a hand pointing left.
        EXPECT_GT(marks.thumbTip.y, marks.crotch.y);
        float angle = groundTruth::trackerThumbAngle(scene);
        // The tracker's angle must rise with each wider opening and stay under 160.
        EXPECT_GT(angle, previous);
        EXPECT_LT(angle, 160.0f);
        previous = angle;
    }
}

TEST(sensorFaults, noiseAndDropoutStayOnTheBodyAndDropoutOnlyAtEdges) {
    depthScene clean = sceneSequence().scene(100);
    renderedFrame reference = sceneRenderer::render(clean);

    depthScene noisy = clean;
    noisy.faults.noiseRaw = 3;
    renderedFrame n = sceneRenderer::render(noisy);
    cv::Mat difference;
    cv::absdiff(n.raw, reference.raw, difference);
    double largest = 0;
    cv::minMaxLoc(difference, nullptr, &largest);
    // With noise set to 3, the largest raw change in this frame must be exactly 3: the noise
    // reaches its bound and goes no further.
    EXPECT_EQ(largest, 3.0);
    // Noise must not put depth where the clean render has no body.
    EXPECT_EQ(cv::countNonZero((reference.parts == 0) & (n.depth != 0)), 0);

    depthScene dropped = clean;
    dropped.faults.edgeDropout = 1.0f;
    renderedFrame d = sceneRenderer::render(dropped);
    cv::Mat lost = (reference.depth != 0) & (d.depth == 0);
    EXPECT_GT(cv::countNonZero(lost), 1000);
    // Every body pixel more than 2 px inside a smooth part keeps its reading.
    cv::Mat body = reference.parts != 0, interior;
    // A 5 by 5 erosion keeps only body pixels whose whole 5 by 5 neighbourhood is body, that is,
    // pixels more than 2 px from the outline.
    cv::erode(body, interior, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)));
    cv::Mat lostInside = lost & interior;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (lostInside.at<unsigned char>(y, x)) {
                // Only a depth step between parts explains a loss away from the outline.
                cv::Rect window(std::max(0, x - 2), std::max(0, y - 2), 5, 5);
                window &= cv::Rect(0, 0, 640, 480);
                cv::Mat parts = reference.parts(window);
                double lowest, highest;
                cv::minMaxLoc(parts, &lowest, &highest);
                // Differing lowest and highest labels mean that two parts meet within the window.
                ASSERT_NE(lowest, highest) << x << "," << y;
            }
}
