#include "ofxKinect.h"

#include <dlfcn.h>
#include <libfreenect.h>

#include <Poco/Exception.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/time.h>

#include "ofLog.h"
#include "ofxKinectRecording.h"

namespace {
const int pixelCount = ofxKinect::depthWidth * ofxKinect::depthHeight;
const float maxTiltAngle = 30.0f;
// libusb's code for a wait cut short by a signal: not an end of the stream.
const int usbInterrupted = -10;
// How long one wait for driver events may last, so a stop request is seen promptly.
const long eventWaitMicroseconds = 100000;

// The one driver context of the program. Never freed itself, so objects destroyed
// during static destruction still find it.
struct SharedContext {
    Poco::FastMutex mutex;
    freenect_context* context = nullptr;
    int users = 0;
    bool exitGuarded = false;
};

SharedContext& shared() {
    static SharedContext* instance = new SharedContext;
    return *instance;
}

// Set on the capture thread, where the replay library calls exit() when it meets a file it
// cannot read.
thread_local bool onCaptureThread = false;

// Registered when the first capture thread starts, so it runs before the exit handlers of
// what existed by then. An exit from the capture thread would run them, and the libraries'
// own teardown, while the main thread goes on using what they free: the process ends at
// once instead, with the library's message and status and every output flushed.
void endAtOnceOnCaptureThreadExit(int status, void*) {
    if (!onCaptureThread) return;
    std::fflush(nullptr);
    std::_Exit(status);
}

void guardCaptureThreadExit() {
    SharedContext& s = shared();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    if (s.exitGuarded) return;
    on_exit(endAtOnceOnCaptureThreadExit, nullptr);
    s.exitGuarded = true;
}

// The folder the replay library plays back in place of a device, or null when the real
// driver is loaded; only the replay library exports sleep_highres.
const char* replayFolder() {
    if (!dlsym(RTLD_DEFAULT, "sleep_highres")) return nullptr;
    return std::getenv("FAKENECT_PATH");
}

// False, with one error line, when the recording holds a depth file shorter than a frame.
bool replayableRecording(const char* folder) {
    ofxKinectRecording recording;
    if (recording.check(folder)) return true;
    ofLog(OF_LOG_ERROR,
          "ofxKinect: cannot replay %s: %d of its %d depth files are shorter than a frame (the first, %s, "
          "holds %lld of %lld bytes after its header line)",
          folder, recording.shortFiles, recording.depthFiles, recording.firstShortFile.c_str(),
          recording.firstShortBytes, ofxKinectRecording::frameBytes);
    return false;
}
}  // namespace

ofxKinect::ofxKinect() = default;

ofxKinect::~ofxKinect() {
    close();
    if (!bInited) return;
    SharedContext& s = shared();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    if (--s.users == 0 && s.context) {
        freenect_shutdown(s.context);
        s.context = nullptr;
    }
}

bool ofxKinect::init(bool infrared, bool video, bool texture) {
    bInfrared = infrared;
    bVideo = video;
    bUseTexture = texture;
    if (bInited) return true;
    {
        SharedContext& s = shared();
        Poco::FastMutex::ScopedLock lock(s.mutex);
        if (!s.context) {
            freenect_context* made = nullptr;
            if (freenect_init(&made, nullptr) < 0 || !made) {
                ofLog(OF_LOG_ERROR, "ofxKinect: could not start the Kinect driver (no USB access?)");
                return false;
            }
            freenect_select_subdevices(made, freenect_device_flags(FREENECT_DEVICE_MOTOR | FREENECT_DEVICE_CAMERA));
            s.context = made;
        }
        ++s.users;
        context = s.context;
    }
    backRaw.assign(pixelCount, 0);
    frontRaw.assign(pixelCount, 0);
    depthPixels.assign(pixelCount, 0);
    greyTable.assign(ofxKinectCalibration::rawDepthRange, 0);
    bInited = true;
    return true;
}

void ofxKinect::setVerbose(bool verbose) { bVerbose = verbose; }

int ofxKinect::numTotalDevices() {
    SharedContext& s = shared();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    if (!s.context) return 0;
    return std::max(0, freenect_num_devices(s.context));
}

bool ofxKinect::open(int id) {
    if (!bInited) {
        ofLog(OF_LOG_ERROR, "ofxKinect: cannot open device %d: init() was not called or failed", id);
        return false;
    }
    if (device) {
        ofLog(OF_LOG_WARNING, "ofxKinect: device %d is already open", deviceId);
        return true;
    }
    int count = numTotalDevices();
    if (count == 0) {
        ofLog(OF_LOG_ERROR, "ofxKinect: cannot open device %d: no Kinect found", id);
        return false;
    }
    if (id < 0 || id >= count) {
        ofLog(OF_LOG_ERROR, "ofxKinect: cannot open device %d: only %d Kinect(s) found", id, count);
        return false;
    }
    const char* recordingFolder = replayFolder();
    if (recordingFolder && !replayableRecording(recordingFolder)) return false;
    freenect_device* opened = nullptr;
    if (freenect_open_device(context, &opened, id) < 0 || !opened) {
        ofLog(OF_LOG_ERROR, "ofxKinect: could not open Kinect %d (in use, or no permission?)", id);
        return false;
    }
    freenect_set_user(opened, this);
    freenect_set_depth_callback(opened, &ofxKinect::depthCallback);
    freenect_frame_mode mode = freenect_find_depth_mode(FREENECT_RESOLUTION_MEDIUM, FREENECT_DEPTH_11BIT);
    if (!mode.is_valid || freenect_set_depth_mode(opened, mode) < 0 || freenect_start_depth(opened) < 0) {
        ofLog(OF_LOG_ERROR, "ofxKinect: could not start the depth stream of Kinect %d", id);
        freenect_close_device(opened);
        return false;
    }

    device = opened;
    deviceId = id;
    {
        Poco::FastMutex::ScopedLock lock(frameMutex);
        bBackFrameNew = false;
    }
    bIsFrameNew = false;
    streamEndCode = 0;
    bStreamEndReported = false;
    bStopThread = false;
    bStreaming = true;
    guardCaptureThreadExit();
    try {
        captureThread = std::make_unique<Poco::Thread>("ofxKinect");
        captureThread->start(*this);
    } catch (const Poco::Exception& e) {
        ofLog(OF_LOG_ERROR, "ofxKinect: could not start the capture thread: %s", e.displayText().c_str());
        captureThread.reset();
        bStreaming = false;
        freenect_stop_depth(device);
        freenect_close_device(device);
        device = nullptr;
        return false;
    }
    if (bVerbose) ofLog(OF_LOG_NOTICE, "ofxKinect: opened Kinect %d", id);
    return true;
}

void ofxKinect::close() {
    if (!device) return;
    bStopThread = true;
    if (captureThread) {
        captureThread->join();
        captureThread.reset();
    }
    freenect_close_device(device);
    device = nullptr;
    bStreaming = false;
    if (bVerbose) ofLog(OF_LOG_NOTICE, "ofxKinect: closed Kinect %d", deviceId);
}

bool ofxKinect::isConnected() const { return device != nullptr && bStreaming; }

void ofxKinect::run() {
    onCaptureThread = true;
    while (!bStopThread) {
        if (bTiltPending.exchange(false)) freenect_set_tilt_degs(device, targetTiltAngle.load());
        timeval timeout{0, eventWaitMicroseconds};
        int result = freenect_process_events_timeout(context, &timeout);
        // A replayed recording answers -1 at its end, at once and forever after; a
        // device that went away answers an error too. Either way the stream is over:
        // leave rather than spin.
        if (result < 0 && result != usbInterrupted) {
            streamEndCode = result;
            break;
        }
    }
    freenect_stop_depth(device);
    bStreaming = false;
}

void ofxKinect::depthCallback(_freenect_device* dev, void* depth, uint32_t) {
    auto* kinect = static_cast<ofxKinect*>(freenect_get_user(dev));
    if (kinect && depth) kinect->storeDepthFrame(static_cast<const uint16_t*>(depth));
}

void ofxKinect::storeDepthFrame(const uint16_t* depth) {
    Poco::FastMutex::ScopedLock lock(frameMutex);
    std::memcpy(backRaw.data(), depth, backRaw.size() * sizeof(uint16_t));
    bBackFrameNew = true;
}

void ofxKinect::update() {
    bIsFrameNew = false;
    if (!bInited) return;
    reportStreamEnd();
    bool taken = false;
    {
        Poco::FastMutex::ScopedLock lock(frameMutex);
        if (bBackFrameNew) {
            backRaw.swap(frontRaw);
            bBackFrameNew = false;
            taken = true;
        }
    }
    if (!taken) return;
    refreshGreyTable();
    for (int i = 0; i < pixelCount; ++i) {
        uint16_t raw = frontRaw[i];
        depthPixels[i] = raw < greyTable.size() ? greyTable[raw] : 0;
    }
    bIsFrameNew = true;
}

void ofxKinect::refreshGreyTable() {
    float nearClip = ofxKinectCalibration::getNearClipping();
    float farClip = ofxKinectCalibration::getFarClipping();
    if (bTableValid && nearClip == tableNear && farClip == tableFar) return;
    for (size_t raw = 0; raw < greyTable.size(); ++raw) {
        greyTable[raw] = ofxKinectCalibration::rawDepthToGrey(static_cast<unsigned short>(raw));
    }
    tableNear = nearClip;
    tableFar = farClip;
    bTableValid = true;
}

void ofxKinect::reportStreamEnd() {
    int code = streamEndCode;
    if (code == 0 || bStreamEndReported) return;
    bStreamEndReported = true;
    ofLog(OF_LOG_ERROR, "ofxKinect: the depth stream of Kinect %d ended (driver result %d)", deviceId, code);
}

bool ofxKinect::isFrameNew() {
    bool isNew = bIsFrameNew;
    bIsFrameNew = false;
    return isNew;
}

unsigned char* ofxKinect::getDepthPixels() { return depthPixels.empty() ? nullptr : depthPixels.data(); }

float ofxKinect::getWidth() const { return depthWidth; }
float ofxKinect::getHeight() const { return depthHeight; }

void ofxKinect::setCameraTiltAngle(float angleInDegrees) {
    if (!bInited || !std::isfinite(angleInDegrees)) return;
    targetTiltAngle = std::clamp(angleInDegrees, -maxTiltAngle, maxTiltAngle);
    if (device) bTiltPending = true;
}

float ofxKinect::getTargetCameraTiltAngle() const { return targetTiltAngle; }
