/*
 * Tests the contour finder on small drawn images against what OpenCV's own contour search gives:
 * the strict area limits, the largest-first order and the cap on the count, what each blob
 * carries, holes, blobs at the image's edge, regions of interest, repeated searches and
 * unallocated input. An outline runs through a block's edge pixels, so the areas differ from the
 * pixel counts. A search acts as if the region's one-pixel frame were cleared, which the last test
 * checks against cv::findContours on a randomly drawn image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "cvTestImages.h"
#include "ofxCvContourFinder.h"

namespace {
// White w by h blocks on black; a block's outline runs through its edge pixels,
// so a w by h block encloses (w - 1) x (h - 1).
void block(ofxCvGrayscaleImage& image, int x, int y, int w, int h, int value = 255) {
    // Draws straight into the image's cv::Mat; a value other than 255 still counts as foreground,
    // and 0 cuts a hole.
    image.getCvMat()(cv::Rect(x, y, w, h)).setTo(value);
}

// The tests rely on allocate leaving the pixels at zero, as the search of a fresh image finding
// nothing confirms.
ofxCvGrayscaleImage blank(int w, int h) {
    ofxCvGrayscaleImage image;
    image.allocate(w, h);
    return image;
}
}  // namespace

TEST(ContourFinderAreas, LimitsAreStrict) {
    ofxCvGrayscaleImage image = blank(20, 20);
    block(image, 5, 5, 5, 5);  // encloses 16
    struct Case {
        int minArea, maxArea, found;
    };
    for (Case c : {Case{15, 100, 1}, Case{16, 100, 0}, Case{0, 16, 0}, Case{0, 17, 1}}) {
        ofxCvContourFinder finder;
        EXPECT_EQ(finder.findContours(image, c.minArea, c.maxArea, 10, false), c.found) << c.minArea << ".." << c.maxArea;
        EXPECT_EQ(finder.nBlobs, c.found);
        EXPECT_EQ(int(finder.blobs.size()), c.found);
    }
}

// Blobs come sorted by area, largest first, and are then cut to the count asked; a count of 0 or
// below keeps none.
TEST(ContourFinderAreas, LargestFirstAndAtMostTheCountAsked) {
    ofxCvGrayscaleImage image = blank(40, 40);
    block(image, 2, 2, 5, 5);     // 16, met first by the tracer
    block(image, 20, 2, 7, 7);    // 36
    block(image, 5, 20, 10, 10);  // 81
    struct Case {
        int count;
        std::vector<float> areas;
    };
    for (const Case& c : {Case{10, {81, 36, 16}}, Case{2, {81, 36}}, Case{0, {}}, Case{-1, {}}}) {
        ofxCvContourFinder finder;
        finder.findContours(image, 0, 10000, c.count, false);
        std::vector<float> areas;
        for (const ofxCvBlob& blob : finder.blobs) areas.push_back(blob.area);
        EXPECT_EQ(areas, c.areas) << c.count;
    }
}

// The 6 × 4 block at (3, 2) is outlined through (3, 2), (8, 2), (8, 5) and (3, 5): area 5 × 3 =
// 15, length 2 × (5 + 3) = 16, centroid ((3 + 8) / 2, (2 + 5) / 2) = (5.5, 3.5), and the box
// covers all 6 × 4 pixels. Unapproximated, there is one point per edge pixel (16); approximated,
// only the 4 corners are left.
TEST(ContourFinderBlobs, CarryAreaLengthBoxCentroidAndPoints) {
    ofxCvGrayscaleImage image = blank(12, 10);
    block(image, 3, 2, 6, 4);
    struct Case {
        bool approximate;
        int points;
    };
    for (Case c : {Case{true, 4}, Case{false, 16}}) {
        ofxCvContourFinder finder;
        ASSERT_EQ(finder.findContours(image, 0, 1000, 5, false, c.approximate), 1);
        const ofxCvBlob& blob = finder.blobs[0];
        EXPECT_FLOAT_EQ(blob.area, 15);
        EXPECT_FLOAT_EQ(blob.length, 16);
        EXPECT_EQ(blob.boundingRect, ofRectangle(3, 2, 6, 4));
        EXPECT_FLOAT_EQ(blob.centroid.x, 5.5f);
        EXPECT_FLOAT_EQ(blob.centroid.y, 3.5f);
        EXPECT_FALSE(blob.hole);
        EXPECT_EQ(blob.nPts, c.points) << c.approximate;
        EXPECT_EQ(int(blob.pts.size()), blob.nPts);
        for (const ofPoint& p : blob.pts) {
            // Every point lies on one of the block's four edge lines.
            EXPECT_TRUE(p.x == 3 || p.x == 8 || p.y == 2 || p.y == 5) << p;
            EXPECT_EQ(p.z, 0);
        }
    }
    // Width and height are those of the image last searched.
    ofxCvContourFinder finder;
    finder.findContours(image, 0, 1000, 5, false);
    EXPECT_EQ(finder.getWidth(), 12);
    EXPECT_EQ(finder.getHeight(), 10);
}

// The 12 × 12 ring encloses 11 × 11 = 121. Its 4 × 4 hole is reported only when holes are asked
// for, and it comes after the larger outer blob.
TEST(ContourFinderHoles, HolesOnlyWhenAsked) {
    ofxCvGrayscaleImage ring = blank(24, 24);
    block(ring, 4, 4, 12, 12);
    block(ring, 8, 8, 4, 4, 0);

    ofxCvContourFinder outer;
    ASSERT_EQ(outer.findContours(ring, 0, 1000, 10, false), 1);
    EXPECT_FALSE(outer.blobs[0].hole);
    EXPECT_FLOAT_EQ(outer.blobs[0].area, 121);

    ofxCvContourFinder both;
    ASSERT_EQ(both.findContours(ring, 0, 1000, 10, true), 2);
    EXPECT_FALSE(both.blobs[0].hole);
    EXPECT_TRUE(both.blobs[1].hole);
    const ofRectangle& hole = both.blobs[1].boundingRect;
    EXPECT_GT(hole.x, 4);
    EXPECT_LT(hole.x + hole.width, 16);
    EXPECT_GT(hole.y, 4);
    EXPECT_LT(hole.y + hole.height, 16);
}

// The block at (0, 0) loses its row 0 and column 0 to the cleared frame, leaving pixels 1..4: a 4
// × 4 box enclosing 3 × 3 = 9.
TEST(ContourFinderBorder, BlobsTouchingTheEdgeEndOnePixelInside) {
    ofxCvGrayscaleImage image = blank(10, 10);
    block(image, 0, 0, 5, 5);
    const Rows before = rowsOf(image);

    ofxCvContourFinder finder;
    ASSERT_EQ(finder.findContours(image, 0, 1000, 5, false), 1);
    EXPECT_EQ(finder.blobs[0].boundingRect, ofRectangle(1, 1, 4, 4));
    EXPECT_FLOAT_EQ(finder.blobs[0].area, 9);
    // The search worked on a copy.
    EXPECT_EQ(rowsOf(image), before);

    // An all-white 6 × 6 image gives the same 4 × 4 box at (1, 1), and the image stays white.
    ofxCvGrayscaleImage white = makeGrey(filled(6, 6, 255));
    ASSERT_EQ(finder.findContours(white, 0, 1000, 5, false), 1);
    EXPECT_EQ(finder.blobs[0].boundingRect, ofRectangle(1, 1, 4, 4));
    EXPECT_EQ(rowsOf(white), filled(6, 6, 255));
}

// Only the block at 12..16 lies in the region 10..19, away from the region's frame, so it keeps
// its full 5 × 5 box, reported in whole-image coordinates with centroid x = (12 + 16) / 2 = 14.
TEST(ContourFinderRoi, SearchesTheRegionInWholeImageCoordinates) {
    ofxCvGrayscaleImage image = blank(20, 20);
    block(image, 2, 2, 5, 5);
    block(image, 12, 12, 5, 5);
    image.setROI(10, 10, 10, 10);
    ofxCvContourFinder finder;
    ASSERT_EQ(finder.findContours(image, 0, 1000, 5, false), 1);
    EXPECT_EQ(finder.blobs[0].boundingRect, ofRectangle(12, 12, 5, 5));
    EXPECT_FLOAT_EQ(finder.blobs[0].centroid.x, 14);
}

// Each search clears the previous blobs first: a black image gives 0, and an unallocated one gives
// 0 with an error line.
TEST(ContourFinderInput, EachSearchReplacesTheLastAndAnEmptyImageFindsNothing) {
    ofxCvGrayscaleImage image = blank(20, 20);
    block(image, 5, 5, 5, 5);
    ofxCvContourFinder finder;
    ASSERT_EQ(finder.findContours(image, 0, 1000, 5, false), 1);

    ofxCvGrayscaleImage black = blank(20, 20);
    EXPECT_EQ(finder.findContours(black, 0, 1000, 5, false), 0);
    EXPECT_TRUE(finder.blobs.empty());

    ASSERT_EQ(finder.findContours(image, 0, 1000, 5, false), 1);
    ofxCvGrayscaleImage unallocated;
    std::string log = stderrOf([&] { EXPECT_EQ(finder.findContours(unallocated, 0, 1000, 5, false), 0); });
    EXPECT_TRUE(finder.blobs.empty());
    EXPECT_EQ(finder.nBlobs, 0);
    EXPECT_NE(log.find("not allocated"), std::string::npos);
}

// Every blob, outline point for point, as a search of a copy of the region whose one-pixel
// frame is cleared gives it: with and without holes and approximation, in the whole image and
// in regions (at its edges and inside), on blobs that touch the edges, down to regions too
// small to hold anything inside their frame.
TEST(ContourFinderBorder, OutlinesAreThoseOfTheRegionWithItsFrameCleared) {
    // The fixed seed makes the drawing the same on every run. Ellipses in random non-zero greys,
    // some reaching past the edges, are pierced by small black circles, so there are overlaps,
    // holes and blobs cut by the border.
    cv::RNG rng{7};
    cv::Mat m = cv::Mat::zeros(60, 80, CV_8UC1);
    for (int i = 0; i < 12; i++) {
        cv::ellipse(m, {rng.uniform(-5, 85), rng.uniform(-5, 65)}, {rng.uniform(2, 15), rng.uniform(2, 15)},
                    rng.uniform(0.0, 180.0), 0, 360, rng.uniform(1, 256), cv::FILLED);
        cv::circle(m, {rng.uniform(0, 80), rng.uniform(0, 60)}, rng.uniform(1, 4), 0, cv::FILLED);
    }
    // A region too small for anything inside its frame right after one with blobs.
    const cv::Rect regions[] = {{0, 0, 80, 60}, {20, 15, 2, 9},  {0, 0, 30, 60},  {50, 20, 30, 40},
                                {10, 10, 40, 30}, {20, 15, 3, 3}, {33, 40, 9, 1}, {79, 59, 1, 1}};
    ofxCvGrayscaleImage image;
    image.setFromPixels(m.data, m.cols, m.rows);
    ofxCvContourFinder finder;
    for (const cv::Rect& r : regions) {
        for (bool holes : {false, true}) {
            for (bool approximate : {false, true}) {
                SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                             std::to_string(r.height) + (holes ? " holes" : "") + (approximate ? " approximated" : ""));
                // The reference is a clone of the region with its one-pixel frame set to zero,
                // searched by OpenCV; for a region one pixel wide or high this clears everything.
                cv::Mat copy = m(r).clone();
                copy.row(0).setTo(0);
                copy.row(copy.rows - 1).setTo(0);
                copy.col(0).setTo(0);
                copy.col(copy.cols - 1).setTo(0);
                std::vector<std::vector<cv::Point>> expected;
                // The offset r.tl() puts the points into whole-image coordinates. RETR_CCOMP gives
                // outer outlines and holes, RETR_EXTERNAL outer ones only.
                cv::findContours(copy, expected, holes ? cv::RETR_CCOMP : cv::RETR_EXTERNAL,
                                 approximate ? cv::CHAIN_APPROX_SIMPLE : cv::CHAIN_APPROX_NONE, r.tl());
                std::vector<std::vector<cv::Point>> kept;
                // Outlines that enclose no area, such as a one-pixel-wide line, are left out of
                // the expected list; the zero minimum area is strict, so the finder drops them
                // too.
                for (const auto& c : expected) {
                    if (std::fabs(cv::contourArea(c)) > 0) kept.push_back(c);
                }
                // A stable sort by area, largest first, keeps OpenCV's tracing order among blobs
                // of equal area, so both lists line up index by index.
                std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
                    return std::fabs(cv::contourArea(a)) > std::fabs(cv::contourArea(b));
                });

                image.setROI(r.x, r.y, r.width, r.height);
                // The area and count limits are far above anything in an 80 × 60 image, so only
                // the zero-area rule decides which blobs are found.
                ASSERT_EQ(finder.findContours(image, 0, 100000, 1000, holes, approximate), int(kept.size()));
                for (size_t i = 0; i < kept.size(); i++) {
                    ASSERT_EQ(finder.blobs[i].pts.size(), kept[i].size()) << i;
                    for (size_t k = 0; k < kept[i].size(); k++) {
                        EXPECT_EQ(finder.blobs[i].pts[k], ofPoint(float(kept[i][k].x), float(kept[i][k].y))) << i;
                    }
                }
            }
        }
    }
    // The region stays set, yet getCvMat still gives the whole 80 × 60 image, unchanged by any of
    // the searches.
    EXPECT_EQ(image.getCvMat().size(), m.size());
    EXPECT_EQ(cv::countNonZero(image.getCvMat() != m), 0);
}
