/*
 * Pins down the behaviour of the 8-bit grey image: allocation, threshold, box blur, erode and
 * dilate, mirror, region of interest, scaling, assignment, differences and perspective warps.
 * Images are built and read back as nested rows through makeGrey and rowsOf, with filled and
 * pattern supplying the rows. Every refused call is checked two ways: pixels and size must stay as
 * they were, and stderrOf must capture an error naming the cause. A region set with setROI limits
 * both what filters change and what is read as a source, until resetROI restores the whole image.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cvTestImages.h"
#include "ofxCvColorImage.h"
#include "ofxCvGrayscaleImage.h"

TEST(GreyImageAllocation, NewPixelsAreZeroAndBadSizesAreRefused) {
    ofxCvGrayscaleImage image;
    // A default image holds no pixels: width 0 and a null pixel pointer.
    EXPECT_FALSE(image.isAllocated());
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_EQ(image.getPixels(), nullptr);

    image.allocate(4, 3);
    EXPECT_EQ(image.getWidth(), 4);
    EXPECT_EQ(image.getHeight(), 3);
    // Fresh pixels are all zero, and the region starts as the whole image.
    EXPECT_EQ(rowsOf(image), filled(4, 3, 0));
    EXPECT_EQ(image.getROI(), ofRectangle(0, 0, 4, 3));

    // Zero and negative widths or heights are each refused, leaving the image unallocated.
    for (auto size : std::vector<std::pair<int, int>>{{0, 3}, {4, 0}, {-2, 5}}) {
        ofxCvGrayscaleImage bad;
        std::string log = stderrOf([&] { bad.allocate(size.first, size.second); });
        EXPECT_FALSE(bad.isAllocated());
        EXPECT_NE(log.find("allocate"), std::string::npos) << log;
    }

    // clear returns the image to the unallocated state with zero size.
    image.clear();
    EXPECT_FALSE(image.isAllocated());
    EXPECT_EQ(image.getHeight(), 0);
}

TEST(GreyImageThreshold, OnlyPixelsStrictlyAboveTheValueBecomeWhite) {
    Rows ramp = filled(256, 1, 0);
    for (int i = 0; i < 256; i++) ramp[0][i] = i;
    // The ramp holds every level 0..255, so each threshold is checked at every pixel; -1 turns all
    // pixels white and 255 turns none.
    for (int value : {-1, 0, 3, 128, 254, 255}) {
        ofxCvGrayscaleImage image = makeGrey(ramp);
        image.threshold(value);
        const unsigned char* p = image.getPixels();
        for (int i = 0; i < 256; i++) ASSERT_EQ(p[i], i > value ? 255 : 0) << "value " << value << " pixel " << i;
    }
}

TEST(GreyImageBlur, EvenSizesAreRaisedByOne) {
    const Rows source = pattern(20, 20);
    for (int even : {2, 4, 16}) {
        ofxCvGrayscaleImage a = makeGrey(source), b = makeGrey(source), c = makeGrey(source);
        // blur(2) must equal blur(3) and differ from blur(1), so even sizes go up by one, not
        // down.
        a.blur(even);
        b.blur(even + 1);
        c.blur(even - 1);
        EXPECT_EQ(rowsOf(a), rowsOf(b)) << even;
        EXPECT_NE(rowsOf(a), rowsOf(c)) << even;
    }
    // Sizes 0 and 1 leave the pixels untouched.
    for (int identity : {0, 1}) {
        ofxCvGrayscaleImage image = makeGrey(source);
        image.blur(identity);
        EXPECT_EQ(rowsOf(image), source) << identity;
    }
}

TEST(GreyImageBlur, IsAMeanFilterWithTheBorderReplicated) {
    // A single bright pixel spreads evenly over the box.
    Rows dot = filled(7, 7, 0);
    dot[3][3] = 90;
    ofxCvGrayscaleImage image = makeGrey(dot);
    // The 3x3 box around the dot holds 90 once and eight zeros, so each of its nine pixels gets 90
    // / 9 = 10.
    image.blur(3);
    Rows expected = filled(7, 7, 0);
    for (int y = 2; y <= 4; y++)
        for (int x = 2; x <= 4; x++) expected[y][x] = 10;
    EXPECT_EQ(rowsOf(image), expected);

    // A bright left column: a replicated border counts it again for each box
    // column beyond the edge (a mirrored border would not).
    struct Case {
        int size, column0, column1;
    };
    // Size 3, column 0 averages columns -1, 0 and 1, with column -1 a copy of column 0: 2 * 90 / 3
    // = 60; column 1 averages columns 0..2: 90 / 3 = 30. Size 17 reaches 8 columns each way:
    // column 0 sees nine columns of 90, 810 / 17 = 47.6, stored as 48; column 1 sees eight, 720 /
    // 17 = 42.4, stored as 42.
    for (Case c : {Case{3, 60, 30}, Case{17, 48, 42}}) {
        Rows edge = filled(20, 20, 0);
        // Every row has the same bright first column, so the box height does not change the result
        // and every row must match.
        for (auto& row : edge) row[0] = 90;
        ofxCvGrayscaleImage blurred = makeGrey(edge);
        blurred.blur(c.size);
        Rows out = rowsOf(blurred);
        for (int y = 0; y < 20; y++) {
            ASSERT_EQ(out[y][0], c.column0) << "size " << c.size << " row " << y;
            ASSERT_EQ(out[y][1], c.column1) << "size " << c.size << " row " << y;
        }
    }
}

TEST(GreyImageBlur, NegativeSizeIsRefused) {
    const Rows source = pattern(6, 6);
    ofxCvGrayscaleImage image = makeGrey(source);
    // A negative size is refused with an error, and the pixels stay as they were.
    std::string log = stderrOf([&] { image.blur(-3); });
    EXPECT_EQ(rowsOf(image), source);
    EXPECT_NE(log.find("blur"), std::string::npos);
}

TEST(GreyImageMorphology, ThreeByThreeErodeAndDilate) {
    Rows block = filled(7, 7, 0);
    for (int y = 2; y <= 4; y++)
        for (int x = 2; x <= 4; x++) block[y][x] = 255;
    Rows dot = filled(7, 7, 0);
    dot[3][3] = 255;

    ofxCvGrayscaleImage eroded = makeGrey(block);
    // A 3x3 erode keeps only pixels whose whole neighbourhood is white, so the 3x3 block shrinks
    // to its centre; dilate grows the dot back into the block.
    eroded.erode();
    EXPECT_EQ(rowsOf(eroded), dot);

    ofxCvGrayscaleImage dilated = makeGrey(dot);
    dilated.dilate();
    EXPECT_EQ(rowsOf(dilated), block);

    // The image edge does not eat into a white image.
    ofxCvGrayscaleImage white = makeGrey(filled(5, 4, 255));
    // Pixels beyond the edge do not count as black, so eroding an all-white image changes nothing.
    white.erode();
    EXPECT_EQ(rowsOf(white), filled(5, 4, 255));
}

TEST(GreyImageMirror, VerticalFlagComesFirst) {
    const Rows source = {{1, 2, 3}, {4, 5, 6}};
    struct Case {
        bool vertical, horizontal;
        Rows expected;
    };
    // The first flag swaps rows top to bottom and the second reverses each row; both together turn
    // the image half a turn.
    for (const Case& c : {Case{false, false, {{1, 2, 3}, {4, 5, 6}}}, Case{true, false, {{4, 5, 6}, {1, 2, 3}}},
                          Case{false, true, {{3, 2, 1}, {6, 5, 4}}}, Case{true, true, {{6, 5, 4}, {3, 2, 1}}}}) {
        ofxCvGrayscaleImage image = makeGrey(source);
        image.mirror(c.vertical, c.horizontal);
        EXPECT_EQ(rowsOf(image), c.expected) << c.vertical << c.horizontal;
    }
}

TEST(GreyImageRoi, TruncatedAndClampedIntoTheImage) {
    struct Case {
        ofRectangle asked, expected;
    };
    // Parts outside the 20x10 image are cut away: {-5,-5,10,10} keeps its inner 5x5, and
    // {15,5,10,10} keeps 5x5 up to the right and bottom edges. Each fractional field is truncated
    // on its own, so 1.7, 2.9, 3.5, 4.2 gives 1, 2, 3, 4.
    for (const Case& c : {Case{{-5, -5, 10, 10}, {0, 0, 5, 5}}, Case{{15, 5, 10, 10}, {15, 5, 5, 5}},
                          Case{{0, 0, 630, 480}, {0, 0, 20, 10}}, Case{{2, 3, 4, 5}, {2, 3, 4, 5}},
                          Case{{1.7f, 2.9f, 3.5f, 4.2f}, {1, 2, 3, 4}}}) {
        ofxCvGrayscaleImage image;
        image.allocate(20, 10);
        image.setROI(c.asked);
        EXPECT_EQ(image.getROI(), c.expected) << c.asked;
        image.resetROI();
        EXPECT_EQ(image.getROI(), ofRectangle(0, 0, 20, 10));
    }
}

TEST(GreyImageRoi, RegionWithNothingInsideIsRefused) {
    // No region here shares a pixel with the image: one starts at the right edge, one ends at the
    // left edge, and two have zero or negative size.
    for (ofRectangle outside : {ofRectangle(20, 0, 5, 5), ofRectangle(-10, 0, 10, 5), ofRectangle(0, 0, 0, 5),
                                ofRectangle(3, 3, 4, -2)}) {
        ofxCvGrayscaleImage image;
        image.allocate(20, 10);
        image.setROI(1, 1, 2, 2);
        std::string log = stderrOf([&] { image.setROI(outside); });
        // A refused region leaves the previous one, 1,1,2,2, in force.
        EXPECT_EQ(image.getROI(), ofRectangle(1, 1, 2, 2)) << outside;
        EXPECT_NE(log.find("setROI"), std::string::npos);
    }
    ofxCvGrayscaleImage unallocated;
    // An unallocated image cannot take a region.
    std::string log = stderrOf([&] { unallocated.setROI(0, 0, 4, 4); });
    EXPECT_NE(log.find("not allocated"), std::string::npos);
}

TEST(GreyImageRoi, FiltersStayInsideTheRegion) {
    ofxCvGrayscaleImage image = makeGrey(filled(6, 4, 10));
    image.setROI(2, 1, 3, 2);
    // Every pixel is 10, which is above 5, so threshold turns only the 3x2 region white; pixels
    // outside stay 10.
    image.threshold(5);
    image.resetROI();
    Rows expected = filled(6, 4, 10);
    for (int y = 1; y <= 2; y++)
        for (int x = 2; x <= 4; x++) expected[y][x] = 255;
    EXPECT_EQ(rowsOf(image), expected);
}

TEST(GreyImageScale, InterpolationMethods) {
    struct Case {
        int method;
        Rows expected;
    };
    // Method 1 is linear and 0 is nearest. The linear row fits sampling at source (x + 0.5) / 2 -
    // 0.5: x = 1 gives 0.25, so 0.25 * 200 = 50, and x = 2 gives 0.75, so 150, with the ends
    // clamped to 0 and 200. Nearest repeats each source pixel twice.
    for (const Case& c : {Case{1, {{0, 50, 150, 200}}}, Case{0, {{0, 0, 200, 200}}}}) {
        ofxCvGrayscaleImage source = makeGrey({{0, 200}});
        ofxCvGrayscaleImage target;
        target.allocate(4, 1);
        target.scaleIntoMe(source, c.method);
        EXPECT_EQ(rowsOf(target), c.expected) << c.method;
    }
}

TEST(GreyImageScale, SourceRegionFillsTheWholeTarget) {
    // White only right of the region: none of it reaches the target.
    Rows source = filled(8, 4, 0);
    for (auto& row : source) row[6] = row[7] = 255;
    ofxCvGrayscaleImage image = makeGrey(source);
    image.setROI(0, 0, 6, 4);
    ofxCvGrayscaleImage small;
    small.allocate(3, 2);
    // The 6x4 region shrinks to 3x2; linear sampling reads nothing past column 5, so the white
    // columns 6 and 7 never bleed in.
    small.scaleIntoMe(image, 1);
    EXPECT_EQ(rowsOf(small), filled(3, 2, 0));

    // A region cut short at the image edge is stretched over the target.
    Rows corner = filled(6, 6, 0);
    corner[4][4] = 10, corner[4][5] = 20, corner[5][4] = 30, corner[5][5] = 40;
    ofxCvGrayscaleImage depth = makeGrey(corner);
    // The requested 4x4 region runs past the 6x6 image and is clamped to the 2x2 corner, which the
    // 4x4 target stretches so its corners carry 10, 20, 30 and 40.
    depth.setROI(4, 4, 4, 4);
    ofxCvGrayscaleImage crop;
    crop.allocate(4, 4);
    crop.scaleIntoMe(depth, 1);
    Rows out = rowsOf(crop);
    EXPECT_EQ(out[0][0], 10);
    EXPECT_EQ(out[0][3], 20);
    EXPECT_EQ(out[3][0], 30);
    EXPECT_EQ(out[3][3], 40);
    EXPECT_EQ(depth.getROI(), ofRectangle(4, 4, 2, 2));
}

// Only the target's region is written, in its own pixels; an image may scale itself.
TEST(GreyImageScale, WritesOnlyTheTargetsRegionAndMayScaleItself) {
    ofxCvGrayscaleImage source = makeGrey({{0, 200}});
    ofxCvGrayscaleImage target = makeGrey(filled(6, 3, 7));
    const unsigned char* pixels = target.getPixels();
    target.setROI(1, 1, 4, 1);
    // Only row 1, columns 1 to 4, takes the ramp 0, 50, 150, 200; the rest stays 7.
    target.scaleIntoMe(source, 1);
    Rows expected = filled(6, 3, 7);
    expected[1] = {7, 0, 50, 150, 200, 7};
    EXPECT_EQ(rowsOf(target), expected);
    // The unchanged pixel pointer shows the target wrote into its existing buffer rather than
    // allocating a new one.
    EXPECT_EQ(target.getPixels(), pixels);

    // Scaling the 4x1 region into itself at equal size must leave the pixels as they were.
    target.scaleIntoMe(target, 1);
    EXPECT_EQ(rowsOf(target), expected);
}

TEST(GreyImageScale, MismatchedImagesAreRefused) {
    const Rows before = filled(3, 3, 7);
    ofxCvColorImage colour;
    colour.allocate(3, 3);
    ofxCvGrayscaleImage unallocated;
    ofxCvGrayscaleImage grey = makeGrey(filled(2, 2, 1));

    ofxCvGrayscaleImage target = makeGrey(before);
    // Four refused calls: a colour source, an unallocated source, interpolation 9 and an
    // unallocated target. None may change target or allocate unallocated.
    std::string log = stderrOf([&] {
        target.scaleIntoMe(colour, 1);
        target.scaleIntoMe(unallocated, 1);
        target.scaleIntoMe(grey, 9);
        unallocated.scaleIntoMe(grey, 1);
    });
    EXPECT_EQ(rowsOf(target), before);
    EXPECT_FALSE(unallocated.isAllocated());
    EXPECT_NE(log.find("pixel types differ"), std::string::npos) << log;
    EXPECT_NE(log.find("interpolation"), std::string::npos) << log;
    EXPECT_NE(log.find("not allocated"), std::string::npos) << log;
}

TEST(GreyImageAssignment, CopiesPixelsAndAllocatesAnEmptyTarget) {
    ofxCvGrayscaleImage source = makeGrey(pattern(5, 3));
    ofxCvGrayscaleImage target;
    // An unallocated target is allocated to the source size before the copy.
    target = source;
    EXPECT_EQ(rowsOf(target), pattern(5, 3));

    // A copy owns its pixels.
    ofxCvGrayscaleImage copy(source);
    // Zeroing the copy must leave the source intact, so the copy holds its own buffer.
    copy.set(0);
    EXPECT_EQ(rowsOf(source), pattern(5, 3));

    // From a region: the target takes the region's size.
    source.setROI(1, 1, 3, 2);
    ofxCvGrayscaleImage crop;
    // The empty target becomes 3x2, the region's size, and holds rows 1..2, columns 1..3.
    crop = source;
    Rows p = pattern(5, 3);
    EXPECT_EQ(rowsOf(crop), (Rows{{p[1][1], p[1][2], p[1][3]}, {p[2][1], p[2][2], p[2][3]}}));
}

TEST(GreyImageAssignment, OtherSizeIsRefused) {
    ofxCvGrayscaleImage source = makeGrey(pattern(5, 3));
    ofxCvGrayscaleImage target = makeGrey(filled(3, 3, 7));
    // A 5x3 source into an allocated 3x3 target is refused; assignment does not reallocate a
    // target that is already allocated.
    std::string log = stderrOf([&] { target = source; });
    EXPECT_EQ(rowsOf(target), filled(3, 3, 7));
    EXPECT_NE(log.find("match in size"), std::string::npos) << log;
}

TEST(GreyImagePixels, RowsPackedAndPointerCopiesTheImagesOwnSize) {
    ofxCvGrayscaleImage image;
    image.allocate(3, 2);
    // at(1, 2) is row 1, column 2, which must be byte 1 * 3 + 2 = 5 of getPixels, so rows are
    // packed with no padding.
    image.getCvMat().at<unsigned char>(1, 2) = 9;
    EXPECT_EQ(image.getPixels()[1 * 3 + 2], 9);

    // Exactly width x height bytes: the sanitizer build catches a longer read.
    std::vector<unsigned char> six = {1, 2, 3, 4, 5, 6};
    // Assigning a raw pointer copies width times height bytes, here 6, into the allocated image.
    image = six.data();
    EXPECT_EQ(rowsOf(image), (Rows{{1, 2, 3}, {4, 5, 6}}));

    ofxCvGrayscaleImage unallocated;
    // A pointer cannot be assigned into an unallocated image, since no size is known to copy.
    std::string log = stderrOf([&] { unallocated = six.data(); });
    EXPECT_FALSE(unallocated.isAllocated());
    EXPECT_NE(log.find("not allocated"), std::string::npos);
}

TEST(GreyImagePixels, SetFromPixels) {
    // Writing through getPixels and handing the same array back.
    ofxCvGrayscaleImage image = makeGrey({{255, 254}, {0, 255}});
    // Pixels are changed through getPixels and the same array is handed back, so setFromPixels
    // must cope with a source that is its own buffer.
    unsigned char* p = image.getPixels();
    for (int i = 0; i < 4; i++)
        if (p[i] == 255) p[i] = 0;
    image.setFromPixels(p, 2, 2);
    // flagImageChanged marks the change, which isImageChanged then reports.
    image.flagImageChanged();
    EXPECT_EQ(rowsOf(image), (Rows{{0, 254}, {0, 0}}));
    EXPECT_TRUE(image.isImageChanged());

    // Another size or no pixels: refused, the image stays.
    std::vector<unsigned char> nine(9, 50);
    std::string log = stderrOf([&] {
        // Both calls are refused: nine bytes for a 2x2 image, and a null pointer.
        image.setFromPixels(nine.data(), 3, 3);
        image.setFromPixels(nullptr, 2, 2);
    });
    EXPECT_EQ(rowsOf(image), (Rows{{0, 254}, {0, 0}}));
    EXPECT_NE(log.find("does not match"), std::string::npos) << log;
    EXPECT_NE(log.find("no pixels"), std::string::npos) << log;
}

TEST(GreyImageFromColour, WeightsRedGreenBlue) {
    struct Case {
        int r, g, b, grey;
    };
    // The expected greys match weights of about 0.299, 0.587 and 0.114: 0.299 * 255 = 76.2 gives
    // 76, 0.587 * 255 = 149.7 gives 150, 0.114 * 255 = 29.1 gives 29, and 10, 20, 30 give 3.0 +
    // 11.7 + 3.4 = 18.1, so 18.
    for (Case c : {Case{255, 0, 0, 76}, Case{0, 255, 0, 150}, Case{0, 0, 255, 29}, Case{255, 255, 255, 255},
                   Case{10, 20, 30, 18}}) {
        std::vector<unsigned char> rgb(18);
        for (size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = (unsigned char)c.r;
            rgb[i + 1] = (unsigned char)c.g;
            rgb[i + 2] = (unsigned char)c.b;
        }
        ofxCvColorImage colour;
        // Three bytes per pixel, red first, for a 3x2 image.
        colour.setFromPixels(rgb.data(), 3, 2);
        ofxCvGrayscaleImage grey;
        grey = colour;
        EXPECT_EQ(rowsOf(grey), filled(3, 2, c.grey)) << c.r << " " << c.g << " " << c.b;
    }

    ofxCvColorImage other;
    other.allocate(4, 4);
    ofxCvGrayscaleImage grey = makeGrey(filled(3, 2, 7));
    // A 4x4 colour image cannot fill the allocated 3x2 grey image.
    std::string log = stderrOf([&] { grey = other; });
    EXPECT_EQ(rowsOf(grey), filled(3, 2, 7));
    EXPECT_NE(log.find("match in size"), std::string::npos);
}

TEST(GreyImageDifference, AbsoluteAndSaturatingDifferences) {
    ofxCvGrayscaleImage a = makeGrey({{10, 200, 7}});
    ofxCvGrayscaleImage b = makeGrey({{50, 100, 7}});

    ofxCvGrayscaleImage diff;
    // Pixel by pixel |a - b|: |10 - 50| = 40, |200 - 100| = 100, |7 - 7| = 0; the unallocated diff
    // takes the size of its inputs.
    diff.absDiff(a, b);
    EXPECT_EQ(rowsOf(diff), (Rows{{40, 100, 0}}));

    ofxCvGrayscaleImage inPlace = a;
    // The one-argument form writes the difference into the image itself.
    inPlace.absDiff(b);
    EXPECT_EQ(rowsOf(inPlace), (Rows{{40, 100, 0}}));

    ofxCvGrayscaleImage minus = a;
    // Subtraction saturates at 0: 10 - 50 gives 0, not a wrapped value.
    minus -= b;
    EXPECT_EQ(rowsOf(minus), (Rows{{0, 100, 0}}));

    ofxCvGrayscaleImage wide = makeGrey(filled(4, 1, 0));
    // A 4-wide input is refused, and diff keeps its earlier result.
    std::string log = stderrOf([&] { diff.absDiff(a, wide); });
    EXPECT_EQ(rowsOf(diff), (Rows{{40, 100, 0}}));
    EXPECT_NE(log.find("match in size"), std::string::npos);
}

namespace {
// Fills the quad clockwise from the top-left: (x0, y0), (x1, y0), (x1, y1), (x0, y1), in the same
// order for source and destination.
void corners(ofPoint quad[4], float x0, float y0, float x1, float y1) {
    quad[0].set(x0, y0);
    quad[1].set(x1, y0);
    quad[2].set(x1, y1);
    quad[3].set(x0, y1);
}
}  // namespace

TEST(GreyImageWarp, MapsSourceCornersOntoDestinationCorners) {
    const Rows source = {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}, {130, 140, 150, 160}};
    ofPoint from[4], to[4];

    ofxCvGrayscaleImage input = makeGrey(source);
    ofxCvGrayscaleImage same;
    same.allocate(4, 4);
    corners(from, 0, 0, 3, 3);
    corners(to, 0, 0, 3, 3);
    // Equal source and destination corners make the warp the identity.
    same.warpIntoMe(input, from, to);
    EXPECT_EQ(rowsOf(same), source);

    // Shifted two pixels right: what comes from outside the source is 0.
    ofxCvGrayscaleImage shifted = makeGrey(filled(6, 4, 99));
    corners(to, 2, 0, 5, 3);
    // The target starts filled with 99, so the 0s in columns 0 and 1 show that every target pixel
    // is rewritten and that points outside the source read as 0.
    shifted.warpIntoMe(input, from, to);
    Rows expected;
    for (const auto& row : source) expected.push_back({0, 0, row[0], row[1], row[2], row[3]});
    EXPECT_EQ(rowsOf(shifted), expected);

    // Twice the size, linear: a pixel halfway between two source pixels is their mean.
    ofxCvGrayscaleImage doubled;
    doubled.allocate(7, 7);
    corners(to, 0, 0, 6, 6);
    // Corners 0..3 map to 0..6, a scale of 2: out[0][1] samples source x 0.5, (10 + 20) / 2 = 15,
    // and out[6][6] lands on source (3, 3), 160.
    doubled.warpIntoMe(input, from, to);
    Rows out = rowsOf(doubled);
    EXPECT_EQ(out[0][1], 15);
    EXPECT_EQ(out[6][6], 160);
}

TEST(GreyImageWarp, UnusableInputIsRefused) {
    ofxCvGrayscaleImage input = makeGrey(pattern(4, 4));
    ofPoint from[4], to[4], origin[4];
    corners(from, 0, 0, 3, 3);
    corners(to, 0, 0, 3, 3);
    // The first three destination points lie on one line, so the four corners do not form a quad.
    ofPoint collinear[4] = {{0, 0}, {1, 1}, {2, 2}, {0, 3}};

    ofxCvGrayscaleImage target = makeGrey(filled(4, 4, 5));
    ofxCvColorImage colour;
    colour.allocate(4, 4);
    ofxCvGrayscaleImage unallocated;
    std::string log = stderrOf([&] {
        // First origin, which is never set, then collinear corners, a colour source, an
        // unallocated source and an unallocated target. Each is refused, and target keeps its 5s.
        target.warpIntoMe(input, origin, to);
        target.warpIntoMe(input, from, collinear);
        target.warpIntoMe(colour, from, to);
        target.warpIntoMe(unallocated, from, to);
        unallocated.warpIntoMe(input, from, to);
    });
    EXPECT_EQ(rowsOf(target), filled(4, 4, 5));
    EXPECT_FALSE(unallocated.isAllocated());
    EXPECT_NE(log.find("do not span a quad"), std::string::npos) << log;
    EXPECT_NE(log.find("pixel types differ"), std::string::npos) << log;
    EXPECT_NE(log.find("not allocated"), std::string::npos) << log;
}
