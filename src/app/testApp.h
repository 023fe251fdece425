#pragma once

#include <string>

#include "handTracker.h"
#include "liveInput.h"
#include "ofBaseApp.h"
#include "ofControlPanel.h"
#include "ofxCvContourFinder.h"
#include "ofxOscSender.h"
#include "strivex.h"
#include "trackerManager.h"

// The application: opens its sources and its panel at start-up, then on every new frame
// tracks the arm and the hand, sends the OSC message and steers the Kinect's tilt.
class testApp : public ofBaseApp {
public:
    void setup() override;
    void update() override;
    void draw() override;

    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    void mouseReleased(int x, int y, int button) override;
    void windowResized(int w, int h) override;
    void dragEvent(ofDragInfo dragInfo) override;

    // The tracking, the message and the tilt step for the frame the input just took;
    // with bMirror the tracking sees the frame mirrored left-right.
    void updateCapture(liveInput& input, strivex& tracker, handTracker& handTrack, bool bMirror);

    float elapsedTime = 0;
    int frameNum = 0;
    float appFrameRate = 0;
    ofxOscSender oscSender;
    ofxCvContourFinder contourFinder;
    trackerManager trackMan;
    strivex tracker;
    handTracker handTrack;
    strivex trackerB;
    handTracker handTrackB;
    std::string oscHost;
    int oscPort = 0;
    int numKinects = 0;
    bool bNewFrame = false;
    liveInput input;
    ofControlPanel* guiAlias = nullptr;
    ofControlPanel gui;

private:
    void findOscDestination();
    void setupCapture();
    void addTuningControls();
    void setupOsc();
    void sendArmMessage(const armModel& model);
};

extern trackerManager* trackManPtr;
extern bool hide;
extern bool bDebug;
extern bool oscSetup;
extern bool bRecordFrames;
extern float screenW;
extern float screenH;
