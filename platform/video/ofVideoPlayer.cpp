/*
 * Plays a movie through an OpenCV capture, keeping a fractional position in frames.
 * advancePosition moves that position by elapsed clock time times speed times frame rate and wraps
 * it into 0..totalFrames. update turns the position into the frame due, and decodeFrame fetches
 * that frame, either by grabbing a few frames forward or by seeking, then converts it to packed
 * RGB. nextDecoded tracks the decoder's place so that playing straight through never seeks.
 * currentFrame and bFramePending let a frame decoded outside update be reported once as new.
 */
#include "ofVideoPlayer.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "ofFileUtils.h"
#include "ofLog.h"
#include "ofUtils.h"

namespace {
// Used when the container reports no frame rate, or one outside 0 to 1000.
const double defaultFramesPerSecond = 30.0;
// Skipping a few frames by decoding them is cheaper than a seek.
const int maxFramesSkippedByDecoding = 8;
}  // namespace

bool ofVideoPlayer::loadMovie(const std::string& name) {
    close();
    std::string path = ofToDataPath(name);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        ofLog(OF_LOG_ERROR, "ofVideoPlayer: cannot load movie %s: no such file", path.c_str());
        return false;
    }
    // The decoder would wait forever on a FIFO in the movie's place.
    if (!ofIsRegularFileOrReport(path)) return false;
    bool opened = false;
    try {
        // Forces the FFmpeg backend; a cv::Exception thrown by open counts as not opened.
        opened = capture.open(path, cv::CAP_FFMPEG) && capture.isOpened();
    } catch (const cv::Exception&) {
        opened = false;
    }
    if (!opened) {
        capture.release();
        ofLog(OF_LOG_ERROR, "ofVideoPlayer: cannot load movie %s: not a readable video", path.c_str());
        return false;
    }

    double fps = capture.get(cv::CAP_PROP_FPS);
    framesPerSecond = (fps > 0.0 && fps < 1000.0) ? fps : defaultFramesPerSecond;
    double count = capture.get(cv::CAP_PROP_FRAME_COUNT);
    // An unknown count is learnt when the decoder first runs out of frames.
    totalFrames = (count >= 1.0 && count < double(INT_MAX)) ? int(count) : INT_MAX;
    nextDecoded = 0;
    // Decoding frame 0 here proves that at least one frame is readable, and it fills pixels, width
    // and height before the movie counts as loaded.
    if (!decodeFrame(0)) {
        capture.release();
        totalFrames = 0;
        ofLog(OF_LOG_ERROR, "ofVideoPlayer: cannot load movie %s: no frame could be decoded", path.c_str());
        return false;
    }
    bLoaded = true;
    speed = 1.0f;
    position = 0.0;
    // Set so that the first update() reports frame 0 as new even though it was decoded here.
    bFramePending = true;
    lastTime = ofGetElapsedTimef();
    return true;
}

void ofVideoPlayer::close() {
    capture.release();
    decoded.release();
    pixels.clear();
    bLoaded = false;
    bPlaying = false;
    bFrameNew = false;
    bFramePending = false;
    width = 0;
    height = 0;
    totalFrames = 0;
    speed = 1.0f;
    position = 0.0;
    currentFrame = 0;
    nextDecoded = 0;
}

void ofVideoPlayer::play() {
    if (!bLoaded || bPlaying) return;
    bPlaying = true;
    // Restarting the clock keeps the time spent stopped out of the position.
    lastTime = ofGetElapsedTimef();
}

void ofVideoPlayer::stop() {
    if (!bPlaying) return;
    // The time played up to now is added before stopping, because advancePosition ignores elapsed
    // time once bPlaying is false.
    advancePosition();
    bPlaying = false;
}

float ofVideoPlayer::getSpeed() const { return bLoaded ? speed : 0.0f; }

void ofVideoPlayer::setSpeed(float newSpeed) {
    // A non-finite speed would make the position NaN, so it is ignored; a negative speed plays
    // backward and wraps from frame 0 to the end.
    if (!bLoaded || !std::isfinite(newSpeed)) return;
    // Time played so far counts at the old speed.
    advancePosition();
    speed = newSpeed;
}

void ofVideoPlayer::advancePosition() {
    float now = ofGetElapsedTimef();
    if (bPlaying && now > lastTime) {
        // At 30 fps and speed 1, half a second adds 15 frames; at speed -2 it takes away 30. Time
        // is counted only while the clock moves forward.
        position += double(now - lastTime) * speed * framesPerSecond;
        // fmod keeps the sign of position, so in a 100-frame movie -2.5 stays -2.5 here and the
        // next line turns it into 97.5.
        position = std::fmod(position, double(totalFrames));
        if (position < 0.0) position += totalFrames;
    }
    lastTime = now;
}

void ofVideoPlayer::update() {
    bFrameNew = false;
    if (!bLoaded) return;
    advancePosition();
    // The clamp keeps the frame inside 0..totalFrames-1 even when position lands exactly on
    // totalFrames.
    int due = std::clamp(int(std::floor(position)), 0, totalFrames - 1);
    // The frame already decoded (at load or by setFrame) is reported without decoding it again,
    // which a one-frame movie could not do.
    if (due == currentFrame) {
        if (!bFramePending) return;
    } else if (!decodeFrame(due)) {
        // If frame 0 is unreadable there is no shorter length to fall back to, so nothing is
        // reported.
        if (due == 0) return;
        // The container promised more frames than it holds: it ends here.
        totalFrames = due;
        position = std::fmod(position, double(totalFrames));
        due = std::clamp(int(std::floor(position)), 0, totalFrames - 1);
        if (!decodeFrame(due)) return;
    }
    bFramePending = false;
    bFrameNew = true;
}

bool ofVideoPlayer::isFrameNew() {
    bool isNew = bFrameNew;
    // Reading clears the flag, so each decoded frame is reported new only once.
    bFrameNew = false;
    return isNew;
}

unsigned char* ofVideoPlayer::getPixels() { return pixels.empty() ? nullptr : pixels.data(); }

void ofVideoPlayer::setFrame(int frame) {
    if (!bLoaded) return;
    advancePosition();
    // A loaded movie always has totalFrames of at least 1, so the clamp range is never empty.
    int target = std::clamp(frame, 0, totalFrames - 1);
    position = target;
    // A frame is decoded only when it differs from the one held, but bFramePending makes the next
    // update report it either way.
    if (target != currentFrame) decodeFrame(target);
    bFramePending = true;
}

bool ofVideoPlayer::decodeFrame(int frame) {
    if (frame != nextDecoded) {
        int skip = frame - nextDecoded;
        // A forward jump of 1 to 8 frames grabs and discards the frames in between; a backward
        // jump, a longer jump or an unknown place (-1) seeks instead. With nextDecoded 1, frame 3
        // grabs frames 1 and 2, then reads 3.
        if (nextDecoded >= 0 && skip > 0 && skip <= maxFramesSkippedByDecoding) {
            while (nextDecoded < frame) {
                if (!capture.grab()) return false;
                ++nextDecoded;
            }
        } else {
            capture.set(cv::CAP_PROP_POS_FRAMES, frame);
            nextDecoded = frame;
        }
    }
    if (!capture.read(decoded) || decoded.empty()) {
        // The decoder's place is unknown now; seek next time.
        nextDecoded = -1;
        return false;
    }
    nextDecoded = frame + 1;
    // Any format other than 8-bit three-channel reports failure and keeps the previous pixels.
    if (decoded.type() != CV_8UC3) return false;
    width = decoded.cols;
    height = decoded.rows;
    pixels.resize(size_t(width) * size_t(height) * 3);
    // Wraps pixels so that cvtColor writes RGB straight into the buffer; the resize must come
    // first because this Mat does not own the memory.
    cv::Mat rgb(height, width, CV_8UC3, pixels.data());
    cv::cvtColor(decoded, rgb, cv::COLOR_BGR2RGB);
    currentFrame = frame;
    return true;
}
