/*
 * Drives the tracking program through openFrameworks' setup, update and draw calls. Setup finds
 * the OSC destination, opens the capture source (a Kinect when one is counted, otherwise a movie),
 * then builds the control panel and loads its settings once the controls exist. Each update
 * refreshes the timing values the panel charts, lets the panel act, sets up the sender once
 * sendOSC is on, passes the clipping range to the Kinect calibration and, on a new frame, runs
 * updateCapture: arm tracking, then, when due, hand tracking, thumb rules and sending, then one
 * tilt step. Every tuning value is read from the panel by name.
 */
#include "testApp.h"

#include <iostream>

#include "armMessage.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofMath.h"
#include "ofUtils.h"
#include "ofxKinect.h"
#include "ofxKinectCalibration.h"
#include "ofxOscMessage.h"
#include "ofxXmlSettings.h"
#include "oscDestination.h"
#include "thumbRules.h"
#include "tiltControl.h"
#include "trackingStep.h"
#include "tuningControls.h"

// Filled in during setup (the panel early, the tracker manager last); null before.
ofControlPanel* guiPtr = nullptr;
trackerManager* trackManPtr = nullptr;
bool hide = false;
bool bDebug = false;
// Set once by setupOsc; keeps update from setting the sender up again.
bool oscSetup = false;
bool bRecordFrames = false;
// The tracking area given to the tracker manager.
float screenW = 1300;
float screenH = 800;

namespace {
const char* const settingsFile = "controlPanelSettings.xml";
const char* const movieFile = "kinectTest.mov";
const char* const fontFile = "MONACO.TTF";
}  // namespace

void testApp::setup() {
    ofBackground(0, 0, 0, 255);
    ofSetCircleResolution(180);
    ofSetWindowTitle("OSC Strivex - by Korvane");
    ofSeedRandom();
    ofSetFrameRate(30);
    ofSetVerticalSync(false);
    ofSetLogLevel(OF_LOG_ERROR);

    // First, so the host and port are known when setupOsc may run at the end of setup.
    findOscDestination();

    elapsedTime = ofGetElapsedTimef();
    frameNum = ofGetFrameNum();
    // Set before the chart below is given a pointer to appFrameRate.
    appFrameRate = ofGetFrameRate();

    guiPtr = &gui;
    guiAlias = &gui;
    numKinects = 0;

    setupCapture();

    trackMan.setup(screenW, screenH);

    gui.loadFont(fontFile, 7);
    gui.setup("kinect", 0, 0, float(ofGetWidth()), float(ofGetHeight()), true, false);

    // The chart stores no value, so this first load only reads the file.
    guiStatVarPointer frameRateVar("app fps", &appFrameRate, 2, true, 2);
    frameRateVar.updateOnce = false;
    gui.addChartPlotter("some chart", frameRateVar, 200, 50, 200, 5, 80);
    gui.loadSettings(settingsFile);

    gui.setWhichPanel(0);
    gui.setWhichColumn(0);
    addTuningControls();
    // Loaded again now that the tuning controls exist, so the file's values can reach them.
    gui.loadSettings(settingsFile);

    // A saved sendOSC starts the sender here; update handles turning it on later.
    if (gui.getValueB("sendOSC", 0)) setupOsc();

    trackManPtr = &trackMan;
}

void testApp::findOscDestination() {
    oscDestination::discover(oscHost, oscPort);
    ofxXmlSettings overrides;
    // Without a loadable override file the discovered broadcast host and port 9555 stay.
    if (overrides.loadFile(oscDestination::overrideFile)) oscDestination::applyOverride(overrides, oscHost, oscPort);
}

void testApp::setupCapture() {
    // A Kinect object that is never opened, only to count the devices.
    ofxKinect counter;
    counter.init(true, false, false);
    // The count comes from the static device total, not from the unopened object.
    numKinects = ofxKinect::numTotalDevices();
    std::cout << " this many devices " << numKinects << std::endl;

    if (numKinects > 0) {
        // A starting range until update passes clipMin and clipMax on the first frame.
        ofxKinectCalibration::setClippingInCentimeters(80, 180);
        input.setupKinect(0, LIVE_INPUT_BOUNDS);
    } else {
        // With no device the movie in the data folder is the input, within the same bounds.
        input.setupVideo(movieFile, LIVE_INPUT_BOUNDS);
    }
}

// Columns are filled in the order 0, 1, 3, 2: each control goes to the column set just before it.
void testApp::addTuningControls() {
    tuningControls::add(gui, tuningControls::capture);
    gui.addDrawableRect("preview", &input.depthImage, 200, 150);
    gui.addDrawableRect("body thresh", &input.boundsImage, 200, 150);
    tuningControls::add(gui, tuningControls::bodyStage);

    gui.setWhichColumn(1);
    gui.addDrawableRect("arm track", &tracker.bodyMask, 200, 150);
    gui.addDrawableRect("hand", &handTrack.handMask, 200, 150);
    gui.addDrawableRect("skel", &handTrack, 200, 150);
    tuningControls::add(gui, tuningControls::handImage);

    gui.setWhichColumn(3);
    gui.addDrawableRect("arm track", &tracker, 640, 480);

    gui.setWhichColumn(2);
    tuningControls::add(gui, tuningControls::armAndTilt);
}

void testApp::setupOsc() {
    std::cout << "setting up osc on: " << oscHost << " port " << oscPort << std::endl;
    // A set-up that fails is reported by the sender, which then sends nothing.
    oscSender.setup(oscHost, oscPort);
    // Set even after a failed set-up, so the sender is set up at most once per run.
    oscSetup = true;
}

void testApp::update() {
    // Refreshed first so the chart plots this frame's rate.
    elapsedTime = ofGetElapsedTimef();
    frameNum = ofGetFrameNum();
    appFrameRate = ofGetFrameRate();

    gui.update();

    // Turning sendOSC off later leaves the sender set up; only the sending in updateCapture stops.
    if (gui.getValueB("sendOSC") && !oscSetup) setupOsc();

    // Read every frame, so moving either slider changes the clipping at once, in centimetres.
    const float farClip = float(guiAlias->getValueI("clipMax"));
    const float nearClip = float(guiAlias->getValueI("clipMin"));
    ofxKinectCalibration::setClippingInCentimeters(nearClip, farClip);

    // With one Kinect the picture comes mirrored; the toggle then un-mirrors it.
    bool flipHorizontal = guiAlias->getValueB("flipVideoH");
    if (numKinects == 1) flipHorizontal = !flipHorizontal;
    const bool flipVertical = guiAlias->getValueB("flipVideoV");

    // True only when the source delivered a new frame; tracking runs on nothing else.
    bNewFrame = input.update(flipHorizontal, flipVertical, bRecordFrames);
    // Never mirrored from here: the flips above already orient the picture.
    if (bNewFrame) updateCapture(input, tracker, handTrack, false);
}

void testApp::updateCapture(liveInput& input, strivex& tracker, handTracker& handTrack, bool bMirror) {
    ofxCvGrayscaleImage* depth = &input.depthImage;
    ofxCvGrayscaleImage* bounds = &input.boundsImage;
    if (bMirror) {
        // The mirrored copies are allocated at the source size the first time they are empty; the
        // originals stay as captured.
        if (input.mirroredBoundsImage.getWidth() == 0) {
            input.mirroredBoundsImage.allocate(int(input.boundsImage.getWidth()), int(input.boundsImage.getHeight()));
        }
        input.mirroredBoundsImage = input.boundsImage;
        input.mirroredBoundsImage.mirror(false, true);
        if (input.mirroredDepthImage.getWidth() == 0) {
            input.mirroredDepthImage.allocate(int(input.depthImage.getWidth()), int(input.depthImage.getHeight()));
        }
        input.mirroredDepthImage = input.depthImage;
        input.mirroredDepthImage.mirror(false, true);
        depth = &input.mirroredDepthImage;
        bounds = &input.mirroredBoundsImage;
    }

    trackingStep::trackArm(gui, tracker, *depth, *bounds);

    // Hand tracking waits until the arm has been found longer than the reacquire delay: found at
    // 10.0 s with a delay of 0.5, it starts after 10.5 s.
    if (trackingStep::handIsDue(tracker, ofGetElapsedTimef())) {
        if (bMirror) {
            // The tracking may have changed the mirrored copy; the hand gets a fresh one.
            input.mirroredDepthImage = input.depthImage;
            input.mirroredDepthImage.mirror(false, true);
        }
        trackingStep::trackHand(gui, tracker, handTrack, *depth);
        // After hand tracking, so the rules use this frame's hand result.
        thumbRules::apply(tracker.model, handTrack);

        // Only on frames with hand tracking, so every message carries a freshly ruled thumb angle.
        if (gui.getValueB("sendOSC")) sendArmMessage(tracker.model);
    }

    // Meaningful only when step returns true.
    float angle = 0;
    if (tiltControl::step(ofGetElapsedTimef(), tracker, input.kinect.getTargetCameraTiltAngle(), input.nextTiltTime,
                          gui, angle)) {
        // At most one tilt command per frame, paced by input.nextTiltTime.
        input.kinect.setCameraTiltAngle(angle);
    }
}

void testApp::sendArmMessage(const armModel& model) {
    // Built fresh each call; build clears it anyway.
    ofxOscMessage message;
    armMessage::build(model, message);
    oscSender.sendMessage(message);
}

void testApp::draw() {
    ofSetColor(255, 255, 255);
    // 'h' toggles the whole panel off and on.
    if (!hide) gui.draw();
}

void testApp::keyPressed(int key) {
    switch (key) {
        case 'f': ofToggleFullscreen(); break;
        case 'd': bDebug = !bDebug; break;
        case 'h': hide = !hide; break;
        case OF_KEY_LEFT: {
            // Left and right step through the panels, stopping at the first and last without
            // wrapping.
            const int t = gui.getSelectedPanel() - 1;
            if (t >= 0) gui.setSelectedPanel(t);
            break;
        }
        case OF_KEY_RIGHT: {
            const int t = gui.getSelectedPanel() + 1;
            if (t < int(gui.panels.size())) gui.setSelectedPanel(t);
            break;
        }
        default: break;
    }
}

void testApp::keyReleased(int) {}
void testApp::mouseMoved(int, int) {}
void testApp::mouseDragged(int, int, int) {}
void testApp::mousePressed(int, int, int) {}
void testApp::mouseReleased(int, int, int) {}
void testApp::windowResized(int, int) {}
void testApp::dragEvent(ofDragInfo) {}
