#include "ofxKinect.h"

#include <dlfcn.h>
#include <libfreenect.h>

#include <Poco/Exception.h>
#include <Poco/Mutex.h>
#include <Poco/Runnable.h>
#include <Poco/Thread.h>

#include <algorithm>
#include <atomic>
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
// How long close() waits for the capture thread to stop before it leaves it behind.
const long stopWaitMilliseconds = 1000;

// The one driver context of the program. Never freed itself, so objects destroyed
// during static destruction still find it.
struct SharedContext {
    Poco::FastMutex mutex;
    freenect_context* context = nullptr;
    int users = 0;
    bool exitGuarded = false;
    // Captures whose thread close() could not join: kept, never freed, as the thread may
    // still use them; each also keeps the context.
    std::vector<Poco::Runnable*> leftBehind;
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

void leaveBehind(Poco::Runnable* capture) {
    SharedContext& s = shared();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    s.leftBehind.push_back(capture);
    ++s.users;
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

// What the capture thread of an open device uses. Owned by the ofxKinect that opened the
// device, until close() either joins the thread and frees it or leaves it behind.
struct ofxKinect::Capture : public Poco::Runnable {
    Capture(freenect_context* driver, freenect_device* opened)
        : context(driver), device(opened), thread("ofxKinect"), backRaw(pixelCount, 0) {}
    void run() override;
    static void depthCallback(freenect_device* device, void* depth, uint32_t timestamp);

    freenect_context* context;
    freenect_device* device;
    Poco::Thread thread;
    std::atomic<bool> bStop{false};
    std::atomic<bool> bStreaming{true};
    std::atomic<int> endCode{0};
    std::atomic<float> tiltAngle{0.0f};
    std::atomic<bool> bTiltPending{false};

    // Written by the capture thread under frameMutex; swapped with frontRaw by update().
    Poco::FastMutex frameMutex;
    std::vector<uint16_t> backRaw;
    bool bBackFrameNew = false;
};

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
    if (capture) {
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
    auto* started = new Capture(context, opened);
    started->tiltAngle = targetTiltAngle;
    freenect_set_user(opened, started);
    freenect_set_depth_callback(opened, &Capture::depthCallback);
    freenect_frame_mode mode = freenect_find_depth_mode(FREENECT_RESOLUTION_MEDIUM, FREENECT_DEPTH_11BIT);
    if (!mode.is_valid || freenect_set_depth_mode(opened, mode) < 0 || freenect_start_depth(opened) < 0) {
        ofLog(OF_LOG_ERROR, "ofxKinect: could not start the depth stream of Kinect %d", id);
        freenect_close_device(opened);
        delete started;
        return false;
    }
    guardCaptureThreadExit();
    try {
        started->thread.start(*started);
    } catch (const Poco::Exception& e) {
        ofLog(OF_LOG_ERROR, "ofxKinect: could not start the capture thread: %s", e.displayText().c_str());
        freenect_stop_depth(opened);
        freenect_close_device(opened);
        delete started;
        return false;
    }
    capture = started;
    deviceId = id;
    bIsFrameNew = false;
    bStreamEndReported = false;
    if (bVerbose) ofLog(OF_LOG_NOTICE, "ofxKinect: opened Kinect %d", id);
    return true;
}

void ofxKinect::close() {
    if (!capture) return;
    capture->bStop = true;
    if (capture->thread.tryJoin(stopWaitMilliseconds)) {
        freenect_close_device(capture->device);
        delete capture;
    } else {
        leaveBehind(capture);
        ofLog(OF_LOG_WARNING, "ofxKinect: the capture thread of Kinect %d is still inside the driver; left to end on its own",
              deviceId);
    }
    capture = nullptr;
    if (bVerbose) ofLog(OF_LOG_NOTICE, "ofxKinect: closed Kinect %d", deviceId);
}

bool ofxKinect::isConnected() const { return capture && capture->bStreaming; }

void ofxKinect::Capture::run() {
    onCaptureThread = true;
    while (!bStop) {
        if (bTiltPending.exchange(false)) freenect_set_tilt_degs(device, tiltAngle.load());
        timeval timeout{0, eventWaitMicroseconds};
        int result = freenect_process_events_timeout(context, &timeout);
        // A replayed recording answers -1 at its end, at once and forever after; a
        // device that went away answers an error too. Either way the stream is over:
        // leave rather than spin.
        if (result < 0 && result != usbInterrupted) {
            endCode = result;
            break;
        }
    }
    freenect_stop_depth(device);
    bStreaming = false;
}

void ofxKinect::Capture::depthCallback(freenect_device* dev, void* depth, uint32_t) {
    auto* capture = static_cast<Capture*>(freenect_get_user(dev));
    if (!capture || !depth) return;
    Poco::FastMutex::ScopedLock lock(capture->frameMutex);
    std::memcpy(capture->backRaw.data(), depth, capture->backRaw.size() * sizeof(uint16_t));
    capture->bBackFrameNew = true;
}

void ofxKinect::update() {
    bIsFrameNew = false;
    if (!bInited || !capture) return;
    reportStreamEnd();
    bool taken = false;
    {
        Poco::FastMutex::ScopedLock lock(capture->frameMutex);
        if (capture->bBackFrameNew) {
            capture->backRaw.swap(frontRaw);
            capture->bBackFrameNew = false;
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
    int code = capture->endCode;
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
    if (!capture) return;
    capture->tiltAngle = targetTiltAngle;
    capture->bTiltPending = true;
}

float ofxKinect::getTargetCameraTiltAngle() const { return targetTiltAngle; }
