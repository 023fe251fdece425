// The tracker manager's set-up over the application's area and its vector field's grid.
#include <gtest/gtest.h>

#include "trackerManager.h"

// Before setup the field holds no vectors. Setup(1300, 800) empties both blob lists, which are
// filled here with 3 and 2 entries, and sets the match state. It lays a grid of 96 columns by 42
// rows whatever the area's size, and only the field's width and height follow the area.
TEST(trackerManager, SetupLaysA96By42FieldOverTheArea) {
    trackerManager manager;
    EXPECT_EQ(manager.vectorField.numVectors, 0);
    EXPECT_TRUE(manager.vectorField.vectors.empty());

    // The lists are made non-empty first, so the emptiness checks after setup show that setup
    // cleared them rather than that they started empty.
    manager.blobRecords.resize(3);
    manager.usefulBlobs.resize(2);
    manager.setup(1300, 800);
    EXPECT_TRUE(manager.blobRecords.empty());
    EXPECT_TRUE(manager.usefulBlobs.empty());
    EXPECT_EQ(manager.areaWidth, 1300);
    EXPECT_EQ(manager.areaHeight, 800);
    EXPECT_EQ(manager.lastMatchTime, -1);
    EXPECT_EQ(manager.maxMatchDistance, 200);

    const trueVectorField& field = manager.vectorField;
    EXPECT_EQ(field.cols, 96);
    EXPECT_EQ(field.rows, 42);
    // 96 columns × 42 rows gives 4032 cells, and each cell holds one vector, all zero after setup.
    EXPECT_EQ(field.numVectors, 4032);
    ASSERT_EQ(field.vectors.size(), 4032u);
    EXPECT_EQ(field.fieldWidth, 1300);
    EXPECT_EQ(field.fieldHeight, 800);
    for (const ofVec3f& v : field.vectors) ASSERT_EQ(v, ofVec3f(0, 0, 0));

    // A second set-up starts the field again from zero.
    manager.vectorField.vectors[17].set(1, 2, 3);
    // A 640 by 480 area still gives 4032 vectors. The grid's size never depends on the area, while
    // fieldWidth takes the new width.
    manager.setup(640, 480);
    EXPECT_EQ(manager.vectorField.vectors.size(), 4032u);
    EXPECT_EQ(manager.vectorField.vectors[17], ofVec3f(0, 0, 0));
    EXPECT_EQ(manager.vectorField.fieldWidth, 640);
}

TEST(trueVectorField, SizesAndTheDrawableSize) {
    struct Case {
        int cols, rows, count;
    } cases[] = {{96, 42, 4032}, {1, 1, 1}, {5, 0, 0}, {-3, 4, 0}};
    // Each case sets up a fresh field of cols × rows vectors. A zero or negative side gives none:
    // for example, -3 × 4 gives a count of 0, not -12.
    for (const Case& c : cases) {
        trueVectorField field;
        field.setup(c.cols, c.rows, 200, 100);
        EXPECT_EQ(field.numVectors, c.count) << c.cols << " x " << c.rows;
        EXPECT_EQ(field.vectors.size(), size_t(c.count));
        // The panel sees no size of its own, whatever the grid.
        EXPECT_EQ(field.getWidth(), 0);
        EXPECT_EQ(field.getHeight(), 0);
    }
}
