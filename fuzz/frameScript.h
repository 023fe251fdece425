#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

class ofControlPanel;

// One thing drawn into a frame. Coordinates are quarter pixels of a 640 by 480 canvas,
// which is scaled to the frame size once everything is drawn; greys are 0..255.
struct frameShape {
    enum kindType : std::uint8_t {
        rectangle,  // p0, p1 corner; p2, p3 size
        ellipse,    // p0, p1 centre; p2, p3 half axes; p4 angle in degrees
        line,       // p0, p1 to p2, p3; p4 thickness; the grey runs to the low byte of p5 at the far end
        quad,       // four corners p0..p7, grown by p8 (round corners)
        patch,      // p0, p1 corner; p2, p3 size; an 8 by 6 grid of greys stretched over it (p4 odd: smoothly)
        speckle,    // p0, p1 corner; p2, p3 size; each pixel becomes the grey with chance p4 / 65536 (pattern p5)
        person,     // a scene person: p0, p1 torso centre; p2, p3, p4 upper arm, forearm and hand directions in
                    // tenths of a degree (0 left, 90 up); p5 thumb opening in tenths of a degree; p6 nearer by
                    // tenths of a centimetre; p7 arm lengths longer by thousandths; p8 sensor noise (low byte,
                    // raw units, modulo 41) and edge dropout (high byte, 255ths); the grey picks the noise
                    // pattern
        kindCount
    };
    static constexpr int gridWidth = 8;
    static constexpr int gridHeight = 6;

    kindType kind = rectangle;
    std::uint8_t grey = 0;
    std::array<std::int16_t, 9> p{};
    std::vector<std::uint8_t> grid;  // patch only: gridWidth * gridHeight greys, row by row
};

// A frame shown `repeat` times, the clock `step` seconds further on each time.
struct scriptedFrame {
    int repeat = 1;
    float step = 1.0f / 30;
    std::vector<frameShape> shapes;  // drawn in order over a black canvas
};

// A short depth recording described in a few bytes, for feeding fuzzed input to the trackers:
// the frame size, tuning values for the panel and the frames.
//
// Layout (every byte string decodes; what is missing at the end reads as absent):
//   size choice (1 byte, into frameSizes), number of panel values n (1 byte),
//   n times: control (1 byte, by registry position, wrapping) and level (1 byte: 0 is the
//            control's minimum, 255 its maximum),
//   frames until the end: repeat (1 byte: 1 + value % 8), step (1 byte: (value + 1) / 30 s),
//            number of shapes (1 byte, at most 16), then each shape: kind (1 byte, wrapping),
//            grey (1 byte), nine little-endian 16-bit values p0..p8, and for a patch its grid.
class frameScript {
public:
    static constexpr int canvasWidth = 640;
    static constexpr int canvasHeight = 480;
    static constexpr int maxFrames = 12;  // frames shown in all, repeats counted
    static const std::vector<cv::Size>& frameSizes();

    static frameScript decode(const std::uint8_t* data, size_t size);
    std::vector<std::uint8_t> encode() const;

    // The frame's depth image at the script's frame size (CV_8UC1).
    cv::Mat draw(const scriptedFrame& frame) const;
    // Gives each listed control its level; the others keep what they hold.
    void applyPanelValues(ofControlPanel& panel) const;

    int sizeChoice = 0;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> panelValues;  // control, level
    std::vector<scriptedFrame> frames;
};
