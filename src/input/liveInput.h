#pragma once

#include <string>

#include "ofImage.h"
#include "ofVideoGrabber.h"
#include "ofVideoPlayer.h"
#include "ofxCvColorImage.h"
#include "ofxCvFloatImage.h"
#include "ofxCvGrayscaleImage.h"
#include "ofxKinect.h"
#include "videoWarper.h"

// Processing of each taken frame, used by number (the application uses 4).
enum liveInputMode {
    LIVE_INPUT_BAND_CHANGE = 0,     // Kinect: band mask and its change since the last frame
    LIVE_INPUT_BACKGROUND_DIFF = 1,  // difference against a background
    LIVE_INPUT_PLAIN = 2,            // the frame only
    LIVE_INPUT_BARE = 3,             // the frame only, fewer working images
    LIVE_INPUT_BOUNDS = 4,           // the frame and the 1/8-size body mask for the tracking
};

// The frame source: a Kinect's depth, a movie or a camera. Each update takes the newest
// frame, mirrors it as asked and leaves depthImage (full size) and, in mode 4,
// boundsImage (the blurred body mask at one eighth of the size) for the tracking.
class liveInput {
public:
    liveInput();

    // Depth only from Kinect `device`, 640 x 480.
    void setupKinect(int device, liveInputMode mode);
    // A movie in the data folder, at its own size; played in a loop.
    void setupVideo(std::string path, liveInputMode mode);
    // Allocates the working images for the mode and the source.
    void setupMode();
    // True when a frame was taken in this call; depthImage and boundsImage then hold it.
    // With record, the frame is also written as a JPEG into this run's recording folder.
    bool update(bool flipHorizontal, bool flipVertical, bool record);

    int width;
    int height;
    ofxCvGrayscaleImage diffImage;
    ofxCvGrayscaleImage depthImage;
    ofxCvGrayscaleImage newDepthImage;
    ofxCvFloatImage depthAverageImage;
    float nextTiltTime;  // paces the application's tilt commands
    ofxCvColorImage colorImage;
    int sourceType;  // 0 camera, 1 movie, 2 Kinect
    liveInputMode mode;
    float bandHigh;
    float bandLow;
    float diffThreshold;
    int rowMin;
    int rowMax;
    int bgDiffMode;  // mode 1 without a Kinect: 0 |bg - cur|, 1 cur - bg, 2 bg - cur
    ofxCvGrayscaleImage boundsImage;
    ofxCvGrayscaleImage mirroredDepthImage;
    ofxCvGrayscaleImage mirroredBoundsImage;
    std::string recordFolder;
    ofImage_<unsigned char> recordImage;
    ofVideoGrabber grabber;
    ofxKinect kinect;
    ofVideoPlayer player;
    bool bUseWarper;
    videoWarper warper;
    ofxCvGrayscaleImage backgroundImage;
    ofxCvGrayscaleImage currentImage;
    bool bSmoothDepth;

private:
    bool takeKinectFrame(bool flipHorizontal, bool flipVertical);
    bool takeMovieFrame(bool flipHorizontal, bool flipVertical);
    bool takeCameraFrame(bool flipHorizontal, bool flipVertical);
    void applySpeedKeys();
    // False, logged once per run, for a frame that does not fit the working images.
    bool frameFits(float frameWidth, float frameHeight);
    void takeColourFrame(const unsigned char* pixels, bool flipHorizontal, bool flipVertical);
    void recordFrame();
    void bandChange();
    void backgroundDiffKinect();
    void backgroundDiffColour();
    bool isBandPixel(int value, int row) const;

    bool bFrameMismatchLogged;
};
