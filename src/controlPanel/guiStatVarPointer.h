#pragma once

#include <string>
#include <utility>

// A watched variable of the application, as a chart samples it.
class guiStatVarPointer {
public:
    std::string valueText;
    std::string displayName = "No name";
    void* valuePtr = nullptr;  // not owned; the variable must outlive the chart
    int varType = 0;           // 1 int, 2 float; anything else reads as 0 without text
    float precision = 7;       // decimals of the float text, truncated when used
    bool autoUpdate = false;
    bool updateOnce = false;

    guiStatVarPointer() = default;
    guiStatVarPointer(std::string name, void* ptr, int type, bool autoUpdateOn, float decimals)
        : displayName(std::move(name)), valuePtr(ptr), varType(type), precision(decimals), autoUpdate(autoUpdateOn) {}
};
