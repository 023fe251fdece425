#pragma once

#include <cstdint>
#include <vector>

#include "ofxKinectCalibration.h"

struct _freenect_context;
struct _freenect_device;

// One Kinect's depth stream over libfreenect. A capture thread pumps the driver's events
// and keeps the newest raw frame; update() on the main thread takes it over under the lock
// and converts it to 8-bit grey with the shared clipping of ofxKinectCalibration.
// All devices share one driver context, made by the first init() and released with the
// last initialised object.
class ofxKinect {
public:
    ofxKinect();
    ~ofxKinect();
    ofxKinect(const ofxKinect&) = delete;
    ofxKinect& operator=(const ofxKinect&) = delete;

    // Prepares the object and joins the shared driver context (made on first use).
    // Only depth is streamed; the flags are kept for callers that ask. False when the
    // driver context cannot be made.
    bool init(bool infrared = false, bool video = true, bool texture = true);
    void setVerbose(bool verbose);
    // Kinects on the bus; 0 while no driver context exists.
    static int numTotalDevices();

    // Opens a device and starts its 640 x 480 11-bit depth stream and capture thread.
    // False, with an error line, when there is no such device or it cannot be started.
    bool open(int deviceId = 0);
    // Stops and joins the capture thread and closes the device. A thread that does not stop
    // within a second is inside the driver (the replay library waits out the gaps of its
    // recording there): it is left to end on its own, and what it uses is kept for it.
    void close();
    // True while the device is open and its stream runs (a replayed recording ends it).
    bool isConnected() const;

    // Main thread: takes over the newest frame, if a new one came, and converts it.
    void update();
    // True once after an update() that took a new frame; reading it clears it.
    bool isFrameNew();
    // 640 x 480 grey, rows packed, brighter when nearer; null before init().
    unsigned char* getDepthPixels();
    float getWidth() const;
    float getHeight() const;

    // Target motor angle in degrees, clamped to -30..30, sent by the capture thread.
    // Ignored on an object that was never initialised.
    void setCameraTiltAngle(float angleInDegrees);
    // The last requested angle (after clamping), 0 before any request; not a measurement.
    float getTargetCameraTiltAngle() const;

    static const int depthWidth = 640;
    static const int depthHeight = 480;

private:
    struct Capture;

    void refreshGreyTable();
    void reportStreamEnd();

    bool bInited = false;
    bool bVerbose = false;
    bool bInfrared = false;
    bool bVideo = false;
    bool bUseTexture = false;
    int deviceId = -1;
    _freenect_context* context = nullptr;
    // The open device and everything its capture thread uses; null while none is open.
    Capture* capture = nullptr;
    bool bStreamEndReported = false;

    float targetTiltAngle = 0.0f;

    // Swapped by update() with the capture's newest frame.
    std::vector<uint16_t> frontRaw;
    std::vector<unsigned char> depthPixels;
    bool bIsFrameNew = false;

    std::vector<unsigned char> greyTable;
    float tableNear = 0.0f;
    float tableFar = 0.0f;
    bool bTableValid = false;
};
