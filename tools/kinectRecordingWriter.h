#pragma once

#include <opencv2/core.hpp>

#include <fstream>
#include <string>

namespace scenes {

// Writes a folder that the Kinect replay library plays back in place of a device:
// INDEX.txt naming one depth file per line, each file "P5 640 480 65535\n" and 640 x 480
// little-endian 16-bit raw disparity values. Frames are stored mirrored left-right, because
// with exactly one Kinect the program mirrors every frame again. A frame without any zero
// byte gets one empty pixel written as raw 1024 instead of 2047 (both read as grey 0).
class kinectRecordingWriter {
public:
    // Creates the folder (and its parents) and starts a new INDEX.txt in it.
    bool open(const std::string& folder);
    // `raw`: CV_16UC1 640 x 480 as the program should see it; `frame` sets the file's time stamp.
    bool add(const cv::Mat& raw, int frame);
    bool close();

    // "d-<seconds>-<timestamp>.pgm": seconds = 1 + frame / 30 (the replay drops a first frame
    // stamped 0 s), timestamp = 2,000,000 ticks a frame.
    static std::string depthFileName(int frame);

    std::string error;  // why the last call failed

private:
    std::string folder_;
    std::ofstream index_;
};

}  // namespace scenes
