#pragma once

// Shared fixtures of the capture-input tests: temporary data folders, lossless test
// movies, held keys and captured console output.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ofAppGlutWindow.h"
#include "ofUtils.h"
#include "ofxCvGrayscaleImage.h"

namespace inputTest {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag) {
        std::string pattern = (fs::temp_directory_path() / ("strivex-" + tag + "-XXXXXX")).string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        path = mkdtemp(name.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    fs::path path;
};

// Points the data folder at a temporary one for the test's lifetime.
class TempDataFolder : public TempFolder {
public:
    explicit TempDataFolder(const std::string& tag) : TempFolder(tag), previous(ofGetDataPathRoot()) {
        ofSetDataPathRoot(path.string() + "/");
    }
    ~TempDataFolder() { ofSetDataPathRoot(previous); }
    std::string previous;
};

// Writes grey frames as a lossless movie (grey stays grey through the RGB conversion).
// A single frame is written twice: the player cannot seek back within a one-frame movie.
inline void writeMovie(const std::string& path, std::vector<cv::Mat> frames, double fps = 30) {
    ASSERT_FALSE(frames.empty());
    if (frames.size() == 1) frames.push_back(frames[0]);
    cv::VideoWriter writer(path, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('p', 'n', 'g', ' '), fps,
                           frames[0].size(), true);
    ASSERT_TRUE(writer.isOpened()) << path;
    cv::Mat bgr;
    for (const cv::Mat& grey : frames) {
        cv::cvtColor(grey, bgr, cv::COLOR_GRAY2BGR);
        writer.write(bgr);
    }
}

inline cv::Mat greyFrame(int w, int h, int value = 0) { return cv::Mat(h, w, CV_8UC1, cv::Scalar(value)); }

inline cv::Mat withRect(cv::Mat frame, cv::Rect r, int value) {
    frame(r & cv::Rect(0, 0, frame.cols, frame.rows)).setTo(value);
    return frame;
}

// The image as a matrix over its pixels (no copy).
inline cv::Mat view(ofxCvGrayscaleImage& image) { return image.getCvMat(); }

inline int at(ofxCvGrayscaleImage& image, int x, int y) { return image.getCvMat().at<unsigned char>(y, x); }

// Holds keys through the window layer's key input, as GLUT would deliver them.
class HeldKeys {
public:
    HeldKeys(std::initializer_list<unsigned char> list) : HeldKeys(std::vector<unsigned char>(list)) {}
    explicit HeldKeys(std::vector<unsigned char> list) : keys(std::move(list)) {
        for (unsigned char k : keys) ofAppGlutWindow::keyboardDown(k, 0, 0);
    }
    ~HeldKeys() { release(); }
    void release() {
        for (unsigned char k : keys) ofAppGlutWindow::keyboardUp(k, 0, 0);
        keys.clear();
    }

private:
    std::vector<unsigned char> keys;
};

// Lines of the captured text that contain the word.
inline int linesContaining(const std::string& text, const std::string& word) {
    int count = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (text.substr(start, end - start).find(word) != std::string::npos) ++count;
        start = end + 1;
    }
    return count;
}

}  // namespace inputTest
