#pragma once

#include "ofControlPanel.h"

// The program's tuning controls: label, XML name, default, range and kind of every stored value
// of the panel, in the order the panel lays them out. The program places its image views between
// the four groups; the tests and the benchmark add all of them in one go. One table for all, so
// that a changed default or range reaches every user at once.
class tuningControls {
public:
    enum group {
        capture,     // OSC toggle, flips, depth clipping, white-pixel filter (column 0, above the input views)
        bodyStage,   // body mask, arm-length and bounds tests, blob sizes (column 0, below them)
        handImage,   // ridge thresholds and the hand image's blur, threshold and outline smoothing (column 1)
        armAndTilt,  // leg removal, arm path, hand cut and thumb search, model smoothing, tilt band (column 2)
    };

    // Adds the group's toggles and sliders, with their defaults, to the panel's current column.
    static void add(ofControlPanel& panel, group which);
    // Adds every group in order into the current column.
    static void addAll(ofControlPanel& panel);
};
