#pragma once

// A camera source. Nothing in the program opens a camera, so a grabber reports no frame
// and no pixels; it keeps the interface of a frame source.
class ofVideoGrabber {
public:
    void update() {}
    bool isFrameNew() { return false; }
    // RGB, rows packed, width * height * 3 bytes; null while no camera is open.
    unsigned char* getPixels() { return nullptr; }
    float getWidth() const { return 0.0f; }
    float getHeight() const { return 0.0f; }
    void close() {}
};
