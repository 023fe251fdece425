#pragma once

#include <array>

namespace scenes {

// Distances in centimetres to the Kinect's raw 11-bit disparity and on to the 8-bit grey
// that the program's Kinect layer makes of it at the program's default clipping.
class depthConversion {
public:
    static constexpr unsigned short noReading = 2047;
    static constexpr float nearClipCm = 80.0f;
    static constexpr float farClipCm = 180.0f;

    // The raw disparity whose distance (by the Kinect layer's fit) is nearest `cm`;
    // noReading for distances the fit cannot express (0 or less, or beyond its pole).
    static unsigned short rawFromCentimetres(float cm);

    // Grey for every raw value 0..2047, as the Kinect layer converts at 80..180 cm.
    // Built once from the layer's own conversion; the layer's clipping is left as it was.
    static const std::array<unsigned char, 2048>& greyTable();

    static unsigned char greyFromRaw(unsigned short raw) { return greyTable()[raw & 2047]; }
};

}  // namespace scenes
