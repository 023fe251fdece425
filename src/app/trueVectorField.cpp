/*
 * Keeps a row-major grid of vectors that setup sizes, and draws each vector as a line starting at
 * its cell's top-left corner. The two-argument draw and both size queries do nothing, so the grid
 * only shows through the sized draws.
 */
#include "trueVectorField.h"

#include "ofGraphics.h"

trueVectorField::trueVectorField() : numVectors(0), cols(0), rows(0), fieldWidth(0), fieldHeight(0) {}

void trueVectorField::setup(int numCols, int numRows, float w, float h) {
    cols = numCols;
    rows = numRows;
    fieldWidth = w;
    fieldHeight = h;
    numVectors = cols > 0 && rows > 0 ? cols * rows : 0;
    vectors.assign(size_t(numVectors), ofVec3f(0, 0, 0));
}

void trueVectorField::draw(float, float) {}

void trueVectorField::draw(float x, float y, float w, float h) {
    ofSetColor(255, 0, 255);
    draw(x, y, w, h, 380);
}

void trueVectorField::draw(float x, float y, float w, float h, float scale) {
    // Skips drawing when the grid is empty or vectors holds fewer than rows * cols entries, which
    // keeps the indexing below in range.
    if (rows <= 0 || cols <= 0 || vectors.size() < size_t(rows) * size_t(cols)) return;
    const float cellWidth = w / cols;
    const float cellHeight = h / rows;
    for (int i = 0; i < rows; i++) {
        for (int j = 0; j < cols; j++) {
            const ofVec3f& v = vectors[size_t(i) * cols + j];
            const float px = x + j * cellWidth;
            const float py = y + i * cellHeight;
            ofLine(px, py, px + scale * v.x, py + scale * v.y);
        }
    }
}

float trueVectorField::getHeight() { return 0; }

float trueVectorField::getWidth() { return 0; }
