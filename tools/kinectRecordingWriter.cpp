/*
 * Builds a Kinect replay folder one frame at a time. open() makes the folder and truncates
 * INDEX.txt; each add() converts one raw frame to mirrored little-endian bytes, writes it as its
 * own PGM file and appends that file's name to the index; close() finishes the index. add() fails
 * until open() has succeeded, and every failure leaves its reason in error.
 */
#include "kinectRecordingWriter.h"

#include "depthConversion.h"
#include "depthScene.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace scenes {

bool kinectRecordingWriter::open(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder + ": " + ec.message();
        return false;
    }
    folder_ = folder;
    // Closing and clearing first lets one writer be reopened on a new folder after an earlier
    // failure has set the stream's error flags.
    index_.close();
    index_.clear();
    index_.open(std::filesystem::path(folder) / "INDEX.txt", std::ios::binary | std::ios::trunc);
    if (!index_) {
        error = "cannot write " + folder + "/INDEX.txt";
        return false;
    }
    return true;
}

std::string kinectRecordingWriter::depthFileName(int frame) {
    char name[96];
    // The product is formed in 64 bits and then cut to 32. Example: frame 0 gives
    // "d-1.000000-0.pgm", and frame 3 gets a timestamp of 6000000.
    unsigned timestamp = static_cast<unsigned>(static_cast<std::uint64_t>(frame) * 2000000u);
    std::snprintf(name, sizeof name, "d-%f-%u.pgm", 1.0 + frame / framesPerSecond, timestamp);
    return name;
}

bool kinectRecordingWriter::add(const cv::Mat& raw, int frame) {
    if (!index_.is_open()) {
        error = "recording not open";
        return false;
    }
    if (raw.type() != CV_16UC1 || raw.cols != frameWidth || raw.rows != frameHeight) {
        error = "a recorded frame must be 640 x 480 16-bit raw disparity";
        return false;
    }
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<size_t>(frameWidth) * frameHeight * 2);
    for (int y = 0; y < frameHeight; ++y) {
        const unsigned short* row = raw.ptr<unsigned short>(y);
        for (int x = frameWidth - 1; x >= 0; --x) {
            // Low byte first, then high byte; because the inner loop runs right to left, the
            // stored frame is mirrored.
            bytes.push_back(static_cast<unsigned char>(row[x] & 0xff));
            bytes.push_back(static_cast<unsigned char>(row[x] >> 8));
        }
    }
    // The replay library scans each file as a C string; without a zero byte in it the scan
    // runs past the end of its buffer. Raw 1024 (0x0400) lies far beyond every clip range, so
    // one empty pixel written as 1024 gives the scan its end and the same grey 0.
    if (std::find(bytes.begin(), bytes.end(), 0) == bytes.end()) {
        // Looks for the first empty-reading pixel on a 2-byte boundary and rewrites it as the
        // bytes 00 04. A frame with neither a zero byte nor an empty pixel is written unchanged.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            if ((bytes[i] | (bytes[i + 1] << 8)) == depthConversion::noReading) {
                bytes[i] = 0x00;
                bytes[i + 1] = 0x04;
                break;
            }
        }
    }
    const std::string name = depthFileName(frame);
    std::ofstream file(std::filesystem::path(folder_) / name, std::ios::binary | std::ios::trunc);
    file << "P5 640 480 65535\n";
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        error = "cannot write " + folder_ + "/" + name;
        return false;
    }
    // A name is added only after its file was written, and the index is flushed every frame, so a
    // run stopped midway leaves an index that lists only complete files.
    index_ << name << '\n';
    index_.flush();
    if (!index_) {
        error = "cannot write " + folder_ + "/INDEX.txt";
        return false;
    }
    return true;
}

bool kinectRecordingWriter::close() {
    // A writer that was never opened, or is already closed, counts as success, so callers may
    // close it unconditionally.
    if (!index_.is_open()) return true;
    index_.close();
    if (!index_) {
        error = "cannot finish " + folder_ + "/INDEX.txt";
        return false;
    }
    return true;
}

}  // namespace scenes
