#pragma once

#include <array>

// One RGBA colour, each component 0 to 1.
class simpleColor {
public:
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    // Components 0 to 255; values outside are clamped.
    void setColor(int red, int green, int blue, int alpha);
    // The four components together, in the form the renderer's colour call takes.
    std::array<float, 4> getColorF() const;
};
