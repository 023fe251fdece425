#pragma once

#include <string>

#include "ofControlPanel.h"

// The trackers' tuning values, looked up by XML name in the application's panel. Without a
// panel every value reads as a missing name does: 0 or false.
inline float panelF(const std::string& name) { return guiPtr ? guiPtr->getValueF(name) : 0.0f; }
inline int panelI(const std::string& name) { return guiPtr ? guiPtr->getValueI(name) : 0; }
inline bool panelB(const std::string& name) { return guiPtr ? guiPtr->getValueB(name) : false; }
