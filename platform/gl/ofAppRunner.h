#pragma once

#include <string>

#include "ofAppGlutWindow.h"
#include "ofBaseApp.h"
#include "ofWindowConstants.h"

// Opens the window: w by h pixels, screenMode OF_WINDOW or OF_FULLSCREEN. The window
// object must outlive the loop.
void ofSetupOpenGL(ofAppGlutWindow* window, int w, int h, int screenMode);
// Runs the frame loop of the window given to ofSetupOpenGL and owns app from here on
// (see ofAppGlutWindow::runAppViaInfiniteLoop). Esc ends the program with status 0.
int ofRunApp(ofBaseApp* app);
// Ends the loop with the given status after the current frame; with no loop running,
// ends the process at once.
void ofExit(int status = 0);

// Target frames per second of the loop (60 at start); 0 runs it unpaced.
void ofSetFrameRate(int targetRate);
float ofGetTargetFrameRate();
void ofSetVerticalSync(bool sync);
void ofSetWindowTitle(const std::string& title);
void ofToggleFullscreen();
void ofSetFullscreen(bool fullscreen);
// The window's size in pixels (the size asked for until the window system says otherwise).
int ofGetWidth();
int ofGetHeight();
// Whether the key (a code as keyPressed reports it) is held; -1: whether any key is held.
bool ofGetKeyPressed(int key = -1);
