#pragma once

#include <array>

#include "simpleColor.h"

// A normal, a selected and a disabled colour, picked by the colour mode.
class guiColor {
public:
    simpleColor color;
    simpleColor selected;
    simpleColor disabled;
    int colorMode = 0;  // 0 normal, 1 selected, 2 disabled
    bool disabledSet = false;
    bool selectedSet = false;

    void setColor(int r, int g, int b, int a);
    void setSelectedColor(int r, int g, int b, int a);
    void setGuiColorMode(int mode);

    // The colour to draw with in the current mode; a variant that was never set falls back to the normal colour.
    std::array<float, 4> getColorF() const;
    std::array<float, 4> getSelectedColorF() const;
};

// The colours every element starts with; the first element built gives them their values.
extern guiColor gFgColor;
extern guiColor gBgColor;
extern guiColor gOutlineColor;
extern guiColor gTextColor;
extern bool initialColorsLoaded;
