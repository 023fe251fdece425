#pragma once

#include "frameScript.h"

class ofControlPanel;

// Runs a frame script through the program's tracking step with fresh trackers: for every
// frame shown, the capture input's mask, the arm tracker, then (once the arm is held past
// its re-acquisition delay) the hand tracker, the thumb rules and the OSC message, and the
// tilt step. Each step's outputs must be finite and within their ranges; a step that breaks
// this reports it and aborts.
class depthFrameRun {
public:
    // The panel is the one the trackers read through guiPtr; the script's values are applied
    // to it first. The clock is driven from 10 s on and released afterwards.
    void run(const frameScript& script, ofControlPanel& panel);

    int framesShown = 0;
    int armsAccepted = 0;
    int handsTracked = 0;
    int thumbsFound = 0;
    int confidentThumbs = 0;  // hand steps after which the thumb's confidence is above 0.4
};
