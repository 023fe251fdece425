#pragma once

#include <string>

#include "ofControlPanel.h"

// The program's tuning controls on a panel of their own, for running the trackers outside the
// program (tests, fuzz targets and the benchmark): every stored value the program's panel holds,
// from the same table (tuningControls), without its image views and chart.
class trackingPanel {
public:
    // Sets the panel up with one tab and adds every control to it with its default.
    static void addDefaults(ofControlPanel& panel);
    // Gives the control of that XML name a new value; false when the panel has no such control.
    static bool set(ofControlPanel& panel, const std::string& xmlName, float value);
};
