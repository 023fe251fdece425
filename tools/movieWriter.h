#pragma once

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <string>

namespace scenes {

// The fallback movie: 640 x 480 at 30 fps, lossless ("png " in a .mov), each grey frame
// written as BGR. It is written under a temporary name and renamed when closed, so an
// interrupted run never leaves a movie that looks finished.
class movieWriter {
public:
    ~movieWriter();
    bool open(const std::string& path);
    bool add(const cv::Mat& grey);  // CV_8UC1 640 x 480
    bool close();

    static std::string partialName(const std::string& path);

    std::string error;

private:
    cv::VideoWriter writer_;
    cv::Mat bgr_;
    std::string path_;
};

}  // namespace scenes
