#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ofxCvColorImage.h"
#include "ofxCvGrayscaleImage.h"

// Small hand-made images, written and compared row by row.
using Rows = std::vector<std::vector<int>>;

inline ofxCvGrayscaleImage makeGrey(const Rows& rows) {
    ofxCvGrayscaleImage image;
    int h = int(rows.size()), w = int(rows[0].size());
    std::vector<unsigned char> pixels;
    for (const auto& row : rows)
        for (int v : row) pixels.push_back((unsigned char)v);
    image.setFromPixels(pixels.data(), w, h);
    return image;
}

inline Rows rowsOf(ofxCvGrayscaleImage& image) {
    Rows rows;
    int w = int(image.getWidth()), h = int(image.getHeight());
    const unsigned char* p = image.getPixels();
    for (int y = 0; y < h; y++) {
        rows.emplace_back();
        for (int x = 0; x < w; x++) rows.back().push_back(p[y * w + x]);
    }
    return rows;
}

inline Rows filled(int w, int h, int value) { return Rows(size_t(h), std::vector<int>(size_t(w), value)); }

// A pattern without symmetries, so that filters of different sizes disagree.
inline Rows pattern(int w, int h) {
    Rows rows = filled(w, h, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) rows[y][x] = (x * 37 + y * 91 + x * y * 13) % 256;
    return rows;
}

// Runs body and returns what it wrote to standard error (the log's error lines).
template <class Body>
std::string stderrOf(Body body) {
    testing::internal::CaptureStderr();
    body();
    return testing::internal::GetCapturedStderr();
}
