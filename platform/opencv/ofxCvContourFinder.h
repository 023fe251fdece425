#pragma once

#include <vector>

#include "ofBaseTypes.h"
#include "ofxCvBlob.h"
#include "ofxCvGrayscaleImage.h"

// Finds the blobs (outlines of the non-zero regions) of a grey image.
class ofxCvContourFinder : public ofBaseDraws {
public:
    std::vector<ofxCvBlob> blobs;  // largest area first
    int nBlobs = 0;

    ~ofxCvContourFinder() override = default;

    // Searches the input's ROI (the input is not changed) and keeps
    // the outer contours, and the holes when bFindHoles, whose absolute area
    // lies strictly between minArea and maxArea; the nConsidered largest of
    // them, largest first. With bUseApproximation the outlines keep only the
    // end points of straight runs, otherwise every boundary pixel. Points are in
    // whole-image coordinates. Returns the number of blobs kept.
    int findContours(const ofxCvGrayscaleImage& input, int minArea, int maxArea, int nConsidered, bool bFindHoles,
                     bool bUseApproximation = true);

    // Size of the image last searched: the space the blobs' coordinates live in.
    float getWidth() override { return float(searchedWidth); }
    float getHeight() override { return float(searchedHeight); }

    using ofBaseDraws::draw;
    void draw(float x, float y) override;
    void draw(float x, float y, float w, float h) override;

private:
    int searchedWidth = 0;
    int searchedHeight = 0;
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
};
