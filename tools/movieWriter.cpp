/*
 * Writes the fallback movie through OpenCV's FFmpeg backend under a partial name and renames it to
 * the real path on close. The destructor deletes the partial file when close() was never reached.
 */
#include "movieWriter.h"

#include "depthScene.h"

#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace scenes {

// Inserts ".partial" before the extension in the same folder: "out/scene.mov" becomes
// "out/scene.partial.mov", and a bare "scene.mov" becomes "scene.partial.mov".
std::string movieWriter::partialName(const std::string& path) {
    std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + ".partial" + p.extension().string())).string();
}

movieWriter::~movieWriter() {
    if (writer_.isOpened()) {
        writer_.release();
        std::error_code ec;
        std::filesystem::remove(partialName(path_), ec);
    }
}

bool movieWriter::open(const std::string& path) {
    std::filesystem::path p(path);
    std::error_code ec;
    // Errors while creating the folder are ignored; only whether the writer opens decides success.
    if (!p.parent_path().empty()) std::filesystem::create_directories(p.parent_path(), ec);
    path_ = path;
    const std::string partial = partialName(path);
    // A partial file left by an interrupted run is removed before writing anew.
    std::filesystem::remove(partial, ec);
    writer_.open(partial, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('p', 'n', 'g', ' '), framesPerSecond,
                 cv::Size(frameWidth, frameHeight), true);
    if (!writer_.isOpened()) {
        error = "cannot write the movie " + path;
        return false;
    }
    return true;
}

bool movieWriter::add(const cv::Mat& grey) {
    if (!writer_.isOpened()) {
        error = "movie not open";
        return false;
    }
    if (grey.type() != CV_8UC1 || grey.cols != frameWidth || grey.rows != frameHeight) {
        error = "a movie frame must be 640 x 480 8-bit grey";
        return false;
    }
    // The writer was opened for colour frames, so each grey frame is expanded into the reused bgr_
    // buffer.
    cv::cvtColor(grey, bgr_, cv::COLOR_GRAY2BGR);
    writer_.write(bgr_);
    return true;
}

bool movieWriter::close() {
    if (!writer_.isOpened()) return true;
    writer_.release();
    std::error_code ec;
    // The writer is released first so the file is finished before it takes its final name.
    std::filesystem::rename(partialName(path_), path_, ec);
    if (ec) {
        error = "cannot finish the movie " + path_ + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace scenes
