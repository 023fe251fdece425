// Bytes as a short depth recording (the layout is frameScript's) through the program's
// tracking step: the arm tracker, the hand tracker, the thumb rules, the message and the
// tilt step, with tuning values from the input.
#include <cstddef>
#include <cstdint>

#include <opencv2/core/utility.hpp>

#include "depthFrameRun.h"
#include "frameScript.h"
#include "ofControlPanel.h"
#include "ofLog.h"
#include "trackingPanel.h"

ofControlPanel* guiPtr = nullptr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One thread, as the benchmark runs: OpenCV's worker threads only add waiting to such small images.
    cv::setNumThreads(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // The trackers' messages about images too small to work on would drown the fuzzer's own.
    ofSetLogLevel(OF_LOG_SILENT);
    // A fresh panel each time, so every input starts from the program's defaults.
    ofControlPanel panel;
    trackingPanel::addDefaults(panel);
    guiPtr = &panel;
    depthFrameRun run;
    run.run(frameScript::decode(data, size), panel);
    guiPtr = nullptr;
    return 0;
}
