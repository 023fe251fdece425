#pragma once

#include <opencv2/videoio.hpp>

#include <string>
#include <vector>

// Plays a movie file frame by frame on the program's clock (ofGetElapsedTimef): each
// update() moves the position by the elapsed time times the speed, wraps it at the end
// (the movie loops) and decodes the frame then due. Frames come as 8-bit RGB.
class ofVideoPlayer {
public:
    ofVideoPlayer() = default;
    ofVideoPlayer(const ofVideoPlayer&) = delete;
    ofVideoPlayer& operator=(const ofVideoPlayer&) = delete;

    // The name resolves in the data folder. False, with one error line, when the file is
    // missing or holds no readable video. The first frame is decoded at once.
    bool loadMovie(const std::string& name);
    void close();
    bool isLoaded() const { return bLoaded; }

    void play();
    // Holds the position where it is; play() goes on from there.
    void stop();
    bool isPlaying() const { return bPlaying; }

    void update();
    // True once after an update() that decoded a frame not yet handed out; reading it
    // clears it.
    bool isFrameNew();

    // width * height * 3 bytes, RGB, rows packed; null when nothing is loaded.
    unsigned char* getPixels();
    float getWidth() const { return float(width); }
    float getHeight() const { return float(height); }

    // Playback speed factor, 1 normal; an unloaded movie reads 0.
    float getSpeed() const;
    void setSpeed(float speed);

    int getTotalNumFrames() const { return totalFrames; }
    int getCurrentFrame() const { return currentFrame; }
    // Jumps to a frame (clamped to the movie), reported new at the next update().
    void setFrame(int frame);

private:
    bool decodeFrame(int frame);
    void advancePosition();

    cv::VideoCapture capture;
    cv::Mat decoded;
    std::vector<unsigned char> pixels;
    bool bLoaded = false;
    bool bPlaying = false;
    bool bFrameNew = false;
    bool bFramePending = false;
    int width = 0;
    int height = 0;
    int totalFrames = 0;
    double framesPerSecond = 30.0;
    float speed = 1.0f;
    double position = 0.0;  // in frames, within 0..totalFrames
    float lastTime = 0.0f;  // clock reading at the last position change
    int currentFrame = 0;   // the frame in pixels
    int nextDecoded = 0;    // the frame the decoder reads next
};
