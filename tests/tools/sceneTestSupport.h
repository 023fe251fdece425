#pragma once

#include "depthScene.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace sceneTest {

// The capture input's small body mask of a frame: threshold 3, the left 630 columns,
// linear resize to 80 x 60, 17-box blur with the border replicated.
inline cv::Mat boundsMask(const cv::Mat& depth) {
    cv::Mat mask, small;
    cv::threshold(depth, mask, 3, 255, cv::THRESH_BINARY);
    cv::resize(mask(cv::Rect(0, 0, 630, 480)), small, cv::Size(80, 60), 0, 0, cv::INTER_LINEAR);
    cv::blur(small, small, cv::Size(17, 17), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    return small;
}

inline unsigned char at(const cv::Mat& image, cv::Point2f p) {
    int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
    if (x < 0 || y < 0 || x >= image.cols || y >= image.rows) return 0;
    return image.at<unsigned char>(y, x);
}

inline cv::Point2f normalOf(cv::Point2f a, cv::Point2f b) {
    cv::Point2f d = b - a;
    float l = std::sqrt(d.x * d.x + d.y * d.y);
    return {-d.y / l, d.x / l};
}

}  // namespace sceneTest
