#pragma once

#include <vector>

#include "guiBaseObject.h"
#include "guiStatVarPointer.h"

// Plots the history of a watched variable between a bottom and a top value.
class guiTypeChartPlotter : public guiBaseObject {
public:
    float min = 0;
    float max = 1;
    std::vector<float> history;  // oldest first
    int historyLength = 100;
    guiStatVarPointer var;

    guiTypeChartPlotter();

    void update() override;
    void render() override;

private:
    float sample() const;
};
