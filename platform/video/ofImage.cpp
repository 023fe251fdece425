/*
 * Stores an 8-bit grey or RGB image as one packed vector of width*height*channels values and
 * writes it to a file through OpenCV. allocate and setFromPixels set the size. clear empties the
 * image, after which isAllocated is false, and saveImage checks that first. Saving reorders RGB
 * into OpenCV's BGR order, encodes in memory by the file extension and writes the bytes itself, so
 * that any failed write is caught.
 */
#include "ofImage.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "ofLog.h"
#include "ofUtils.h"

namespace fs = std::filesystem;

namespace {
// Only OF_IMAGE_COLOR has three channels; any other type counts as one.
int channelsOf(ofImageType type) { return type == OF_IMAGE_COLOR ? 3 : 1; }

int jpegQuality(ofImageQualityType quality) {
    switch (quality) {
    case OF_IMAGE_QUALITY_BEST: return 100;
    case OF_IMAGE_QUALITY_HIGH: return 90;
    case OF_IMAGE_QUALITY_MEDIUM: return 75;
    case OF_IMAGE_QUALITY_LOW: return 50;
    case OF_IMAGE_QUALITY_WORST: return 25;
    }
    // Reached only for a value outside the enum, which gets the best quality.
    return 100;
}
}  // namespace

template <class PixelType>
void ofImage_<PixelType>::allocate(int w, int h, ofImageType imageType) {
    // A zero or negative side clears the image instead, so width and height are either both
    // positive or both zero.
    if (w <= 0 || h <= 0) {
        clear();
        return;
    }
    width = w;
    height = h;
    type = imageType;
    // The product is computed in size_t so it does not overflow int: 40000 by 40000 RGB is 4.8e9
    // values.
    pixels.assign(size_t(w) * size_t(h) * channelsOf(imageType), PixelType(0));
}

template <class PixelType>
void ofImage_<PixelType>::setFromPixels(const PixelType* source, int w, int h, ofImageType imageType) {
    allocate(w, h, imageType);
    // Reads exactly pixels.size() values, so the source must hold w*h*channels of them; a null
    // source leaves the pixels zeroed.
    if (source && !pixels.empty()) std::copy(source, source + pixels.size(), pixels.begin());
}

template <class PixelType>
void ofImage_<PixelType>::clear() {
    width = 0;
    height = 0;
    pixels.clear();
}

template <class PixelType>
PixelType* ofImage_<PixelType>::getPixels() {
    return pixels.empty() ? nullptr : pixels.data();
}

template <class PixelType>
bool ofImage_<PixelType>::saveImage(const std::string& fileName, ofImageQualityType quality) {
    std::string path = ofToDataPath(fileName);
    if (!isAllocated()) {
        ofLog(OF_LOG_ERROR, "ofImage: cannot save %s: the image is empty", path.c_str());
        return false;
    }
    std::string extension = fs::path(path).extension().string();
    // A header over pixels without copying; it is valid only while pixels is not resized.
    cv::Mat view(height, width, channelsOf(type) == 3 ? CV_8UC3 : CV_8UC1, pixels.data());
    cv::Mat ordered;
    if (type == OF_IMAGE_COLOR) {
        // OpenCV encoders take BGR, so colour is reordered into a new Mat, while grey passes
        // through unchanged.
        cv::cvtColor(view, ordered, cv::COLOR_RGB2BGR);
    } else {
        ordered = view;
    }

    // Encoded in memory and written here, so that a short or failed write (a full disk,
    // a missing folder) is seen and never reported as saved.
    std::vector<uchar> encoded;
    bool ok = false;
    try {
        ok = !extension.empty() &&
             cv::imencode(extension, ordered, encoded, {cv::IMWRITE_JPEG_QUALITY, jpegQuality(quality)});
    } catch (const cv::Exception&) {
        ok = false;
    }
    if (!ok) {
        ofLog(OF_LOG_ERROR, "ofImage: cannot save %s: unknown image format \"%s\"", path.c_str(), extension.c_str());
        return false;
    }

    std::error_code ec;
    // Checked before opening, because opening with trunc creates the file and would hide whether
    // it existed.
    bool existed = fs::exists(path, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(encoded.data()), std::streamsize(encoded.size()));
    if (out.is_open()) out.close();
    // The stream is in a failed state if opening failed, the write was short or close could not
    // flush, so a full disk shows up here.
    if (!out) {
        ofLog(OF_LOG_ERROR, "ofImage: could not write %s", path.c_str());
        // Leave no half-written file behind, but never remove one that was there before.
        if (!existed) fs::remove(path, ec);
        return false;
    }
    return true;
}

// The members are defined only in this file, so other files can use only this 8-bit instantiation.
template class ofImage_<unsigned char>;
