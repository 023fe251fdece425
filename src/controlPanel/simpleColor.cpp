/*
 * Turns 0 to 255 integer components into 0 to 1 floats for the four channels, and hands them back
 * together.
 */
#include "simpleColor.h"

namespace {
// Divides by 255, then clamps: 300 gives 1, -5 gives 0, 128 gives about 0.502.
float component(int value) {
    float f = float(value) / 255.0f;
    if (f < 0) return 0;
    if (f >= 1) return 1;
    return f;
}
}  // namespace

void simpleColor::setColor(int red, int green, int blue, int alpha) {
    r = component(red);
    g = component(green);
    b = component(blue);
    a = component(alpha);
}

std::array<float, 4> simpleColor::getColorF() const { return {r, g, b, a}; }
