#pragma once

#include <string>

#include "ofControlPanel.h"

// The tuning controls with the program's default values and ranges, for running the
// trackers outside the program (tests and the benchmark). Holds every stored value the
// program's panel holds, without its image views and chart.
class trackingPanel {
public:
    // Sets the panel up with one tab and adds the controls to it.
    static void addDefaults(ofControlPanel& panel);
    // Gives the control of that XML name a new value; false when the panel has no such control.
    static bool set(ofControlPanel& panel, const std::string& xmlName, float value);
};
