/*
 * Defines the shared default colours and the mode switch. Setting a selected colour marks it as
 * set. getColorF falls back to the normal colour when the current mode's variant was never set.
 */
#include "guiColor.h"

guiColor gFgColor;
guiColor gBgColor;
guiColor gOutlineColor;
guiColor gTextColor;
bool initialColorsLoaded = false;

void guiColor::setColor(int r, int g, int b, int a) { color.setColor(r, g, b, a); }

void guiColor::setSelectedColor(int r, int g, int b, int a) {
    selected.setColor(r, g, b, a);
    selectedSet = true;
}

void guiColor::setGuiColorMode(int mode) { colorMode = mode; }

std::array<float, 4> guiColor::getColorF() const {
    if (colorMode == 1 && selectedSet) return selected.getColorF();
    if (colorMode == 2 && disabledSet) return disabled.getColorF();
    return color.getColorF();
}

std::array<float, 4> guiColor::getSelectedColorF() const { return selected.getColorF(); }
