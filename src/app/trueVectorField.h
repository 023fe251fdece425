#pragma once

#include <vector>

#include "ofBaseTypes.h"
#include "ofVec3f.h"

// A grid of vectors over an area, one per cell, row by row; drawn as one line per cell
// from the cell's top-left corner along its vector.
class trueVectorField : public ofBaseDraws {
public:
    trueVectorField();

    // cols by rows cells over a w by h area; every vector becomes (0, 0, 0).
    void setup(int cols, int rows, float w, float h);

    using ofBaseDraws::draw;
    void draw(float x, float y) override;
    // In magenta, each vector scaled by 380.
    void draw(float x, float y, float w, float h) override;
    // In the current colour; z is ignored.
    void draw(float x, float y, float w, float h, float scale);
    float getHeight() override;
    float getWidth() override;

    int numVectors;
    int cols;
    int rows;
    float fieldWidth;
    float fieldHeight;
    std::vector<ofVec3f> vectors;  // the cell in column j of row i is i * cols + j
};
