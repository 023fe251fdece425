// Times the arm and hand tracking per frame on the synthetic scene sequence, against the floor of
// the full-size work any tracker of these frames must do (one copy, one threshold and one
// outer-contour search of the full-size image), in the same run on the same frames; and counts
// the arm tracker's allocations (calls of operator new, OpenCV's own included) per frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include <opencv2/core.hpp>

#include "ofLog.h"
#include "ofUtils.h"
#include "handTracker.h"
#include "ofxCvContourFinder.h"
#include "sceneFrame.h"
#include "sceneRenderer.h"
#include "sceneSequence.h"
#include "strivex.h"
#include "trackingPanel.h"

ofControlPanel* guiPtr = nullptr;

namespace {

// Counted while on; the benchmark runs on one thread.
bool countingAllocations = false;
long allocations = 0;

void* allocate(std::size_t size) {
    if (countingAllocations) allocations++;
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using clockType = std::chrono::steady_clock;

double millisecondsSince(clockType::time_point start) {
    return std::chrono::duration<double, std::milli>(clockType::now() - start).count();
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    size_t index = size_t(p / 100.0 * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

}  // namespace

int main() {
    cv::setNumThreads(1);
    ofSetLogLevel(OF_LOG_ERROR);

    ofControlPanel panel;
    trackingPanel::addDefaults(panel);
    guiPtr = &panel;

    // Every frame of the scripted sequence in which some of the person is in view.
    scenes::sceneSequence sequence;
    std::vector<cv::Mat> frames;
    std::vector<double> times;
    for (int i = 0; i < sequence.frameCount(); i++) {
        if (!sequence.truth(i).present) continue;
        frames.push_back(scenes::sceneRenderer::renderDepth(sequence.scene(i)));
        times.push_back(10.0 + scenes::sceneSequence::timeOf(i));
    }
    if (frames.empty()) {
        std::printf("bench: no frames\n");
        return 1;
    }

    strivex tracker;
    handTracker hand;
    sceneFrame frame;
    ofxCvGrayscaleImage floorImage;
    ofxCvContourFinder floorFinder;
    const int smoothThresh = panel.getValueI("smoothThresh");
    const float h = float(frames[0].rows);
    const int maxArea = int((0.7f * h) * (0.7f * h));
    const int minArea = int((0.2f * h) * (0.2f * h));

    // One untimed pass sets everything up (first-frame allocations, the model's set-up).
    ofSetElapsedTimeOverride(float(times[0]));
    frame.load(frames[0]);
    frame.track(tracker, panel);

    std::vector<double> tracking, handTimes, floorTimes, armAllocations;
    int accepted = 0, thumbs = 0;
    for (size_t i = 0; i < frames.size(); i++) {
        ofSetElapsedTimeOverride(float(times[i]));
        // The capture input's share (the frame's copy and its small mask), the arm tracker,
        // then the hand tracker once the arm has been held long enough.
        clockType::time_point start = clockType::now();
        frame.load(frames[i]);
        allocations = 0;
        countingAllocations = true;
        frame.track(tracker, panel);
        countingAllocations = false;
        armAllocations.push_back(double(allocations));
        clockType::time_point handStart = clockType::now();
        bool handTracked = frame.trackHand(tracker, hand, panel);
        tracking.push_back(millisecondsSince(start));
        if (handTracked) handTimes.push_back(millisecondsSince(handStart));
        accepted += tracker.bFound ? 1 : 0;
        thumbs += handTracked && hand.bThumbFound ? 1 : 0;

        start = clockType::now();
        floorImage = frame.depth;
        floorImage.threshold(smoothThresh);
        floorFinder.findContours(floorImage, minArea, maxArea, 3, false, true);
        floorTimes.push_back(millisecondsSince(start));
    }

    const double trackingMedian = percentile(tracking, 50);
    const double floorMedian = percentile(floorTimes, 50);
    const double handMedian = handTimes.empty() ? 0 : percentile(handTimes, 50);
    std::printf("frames with a person: %zu, accepted: %d, hands tracked: %zu, thumbs found: %d\n", frames.size(),
                accepted, handTimes.size(), thumbs);
    std::printf(
        "bench: tracking_ms=%.3f p99_ms=%.3f floor_ms=%.3f ratio=%.2f frames=%zu hand_ms=%.3f hands=%zu allocs=%.0f\n",
        trackingMedian, percentile(tracking, 99), floorMedian, trackingMedian / floorMedian, frames.size(), handMedian,
        handTimes.size(), percentile(armAllocations, 50));
    return 0;
}
