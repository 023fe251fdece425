/*
 * Turns fuzz bytes into a short scripted depth recording and back, and draws its frames. decode
 * reads through a byteReader that gives zeros past the end, so any byte string yields a script.
 * encode writes the same layout back, with values kept to what decode can produce. draw paints
 * each frame's shapes in order on a 640 by 480 canvas in quarter pixels, then scales the canvas to
 * the chosen size. Person shapes go through the scene renderer and are cached across calls.
 */
#include "frameScript.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include <opencv2/imgproc.hpp>

#include "ofControlPanel.h"
#include "sceneRenderer.h"

namespace {

constexpr int maxShapesPerFrame = 16;
// With a shift of 2, every coordinate passed to the drawing calls is in quarter pixels, so 4
// stands for one pixel.
constexpr int quarter = 2;  // OpenCV's fractional-bit shift for quarter pixels
// This is 5120 quarter pixels, which is 1280 pixels, twice the canvas width.
constexpr int maxExtent = 4 * 2 * frameScript::canvasWidth;  // sizes beyond twice the canvas add nothing

// Reads bytes in order; past the end every read gives 0 and `ended` is set.
struct byteReader {
    const std::uint8_t* data;
    size_t size;
    size_t at = 0;
    bool ended = false;

    std::uint8_t byte() {
        if (at >= size) {
            ended = true;
            return 0;
        }
        return data[at++];
    }
    // Reads two bytes, low first: 0x34 then 0x12 give 0x1234, and 0xff, 0xff give -1. A byte
    // missing past the end reads as 0.
    std::int16_t word() {
        std::uint16_t low = byte();
        std::uint16_t high = byte();
        return std::int16_t(std::uint16_t(low | (high << 8)));
    }
};

void putWord(std::vector<std::uint8_t>& out, std::int16_t value) {
    std::uint16_t bits = std::uint16_t(value);
    out.push_back(std::uint8_t(bits & 0xff));
    out.push_back(std::uint8_t(bits >> 8));
}

// Sizes use the magnitude, so a negative value draws the same as a positive one. For example,
// -32768 becomes 32768 and is capped at 5120.
int extent(std::int16_t v) { return std::min(std::abs(int(v)), maxExtent); }

cv::Point corner(std::int16_t x, std::int16_t y) { return {x, y}; }

void drawRectangle(cv::Mat& canvas, const frameShape& s) {
    cv::Point a = corner(s.p[0], s.p[1]);
    cv::Point b = a + cv::Point(extent(s.p[2]), extent(s.p[3]));
    cv::rectangle(canvas, a, b, s.grey, cv::FILLED, cv::LINE_8, quarter);
}

void drawEllipse(cv::Mat& canvas, const frameShape& s) {
    cv::Size axes(extent(s.p[2]), extent(s.p[3]));
    // p4 % 360 keeps its sign, so the angle lies in -359..359 degrees.
    cv::ellipse(canvas, corner(s.p[0], s.p[1]), axes, s.p[4] % 360, 0, 360, s.grey, cv::FILLED, cv::LINE_8, quarter);
}

void drawLine(cv::Mat& canvas, const frameShape& s) {
    // Thickness is in whole pixels: p4 / 4 of the quarter-pixel extent, kept to 1..200.
    const int thickness = std::clamp(extent(s.p[4]) / 4, 1, 200);
    const cv::Point2f a(s.p[0], s.p[1]), b(s.p[2], s.p[3]);
    const float nearGrey = s.grey, farGrey = float(std::uint16_t(s.p[5]) & 0xff);
    // A depth that changes along the line, as along an arm: eight pieces of even grey.
    const int pieces = 8;
    for (int i = 0; i < pieces; i++) {
        cv::Point2f from = a + (b - a) * (float(i) / pieces);
        cv::Point2f to = a + (b - a) * (float(i + 1) / pieces);
        // Each piece takes the grey at its middle. From 0 near to 255 far, the first piece gets
        // 255 * 0.5 / 8, which rounds to 16.
        float grey = nearGrey + (farGrey - nearGrey) * (i + 0.5f) / pieces;
        cv::line(canvas, cv::Point(cvRound(from.x), cvRound(from.y)), cv::Point(cvRound(to.x), cvRound(to.y)),
                 std::round(grey), thickness, cv::LINE_8, quarter);
    }
}

void drawQuad(cv::Mat& canvas, const frameShape& s) {
    std::vector<cv::Point> corners;
    for (int i = 0; i < 4; i++) corners.push_back(corner(s.p[size_t(2 * i)], s.p[size_t(2 * i + 1)]));
    cv::fillPoly(canvas, std::vector<std::vector<cv::Point>>{corners}, s.grey, cv::LINE_8, quarter);
    // A closed polyline of width 2 * rounding along the edges widens the filled shape by about
    // rounding pixels on each side, at most 100.
    const int rounding = std::min(extent(s.p[8]) / 4, 100);
    if (rounding > 0) cv::polylines(canvas, corners, true, s.grey, 2 * rounding, cv::LINE_8, quarter);
}

// The part of a rectangle (in whole pixels) that lies on the canvas.
cv::Rect onCanvas(const frameShape& s, const cv::Mat& canvas) {
    // Corner and size go from quarter pixels to whole pixels, with the size at least 1, so a zero
    // size still covers one pixel.
    cv::Rect r(s.p[0] / 4, s.p[1] / 4, std::max(1, extent(s.p[2]) / 4), std::max(1, extent(s.p[3]) / 4));
    return r & cv::Rect(0, 0, canvas.cols, canvas.rows);
}

void drawPatch(cv::Mat& canvas, const frameShape& s) {
    cv::Rect whole(s.p[0] / 4, s.p[1] / 4, std::max(1, extent(s.p[2]) / 4), std::max(1, extent(s.p[3]) / 4));
    cv::Rect visible = onCanvas(s, canvas);
    if (visible.empty() || s.grid.size() != size_t(frameShape::gridWidth * frameShape::gridHeight)) return;
    cv::Mat grid(frameShape::gridHeight, frameShape::gridWidth, CV_8UC1, const_cast<std::uint8_t*>(s.grid.data()));
    cv::Mat stretched;
    cv::resize(grid, stretched, whole.size(), 0, 0, (s.p[4] & 1) ? cv::INTER_LINEAR : cv::INTER_NEAREST);
    // The grid is stretched over the whole rectangle. Only the part on the canvas is then copied,
    // with the visible rectangle moved into the stretched image's coordinates.
    stretched(visible - whole.tl()).copyTo(canvas(visible));
}

void drawSpeckle(cv::Mat& canvas, const frameShape& s) {
    cv::Rect visible = onCanvas(s, canvas);
    if (visible.empty()) return;
    // The chance is p4 read as 0..65535 and compared with the generator's low 16 bits, so p4 =
    // 16384 sets about a quarter of the pixels.
    const unsigned chance = std::uint16_t(s.p[4]);
    // The seed is p5 read unsigned plus one, which is 1..65536. The same shape always gives the
    // same pattern.
    cv::RNG random(std::uint64_t(std::uint16_t(s.p[5])) + 1);
    for (int y = visible.y; y < visible.br().y; y++) {
        std::uint8_t* row = canvas.ptr<std::uint8_t>(y);
        for (int x = visible.x; x < visible.br().x; x++) {
            if ((unsigned(random) & 0xffff) < chance) row[x] = s.grey;
        }
    }
}

cv::Mat renderPerson(const frameShape& s) {
    scenes::depthScene scene;
    scene.frame = s.grey;
    scene.torsoCentre = {s.p[0] / 4.0f, s.p[1] / 4.0f};
    scene.shoulder = scenes::shoulderFor(scene.torsoCentre);
    scenes::armDirections directions;
    directions.upperArm = s.p[2] / 10.0f;
    directions.forearm = s.p[3] / 10.0f;
    directions.hand = s.p[4] / 10.0f;
    // p7 = 500 makes the arm 1.5 times longer. p7 = -1000 would give 0 and is raised to 0.25.
    const float stretch = std::clamp(1.0f + s.p[7] / 1000.0f, 0.25f, 3.0f);
    scenes::armLengths lengths;
    lengths.upperArm *= stretch;
    lengths.forearm *= stretch;
    lengths.hand *= stretch;
    scenes::placeArm(scene, directions, lengths);
    scene.thumbOpening = std::clamp(s.p[5] / 10.0f, 0.0f, 90.0f);
    // The shift is up to 100 cm either way and is taken off every body part's depth, so a positive
    // p6 moves the person nearer.
    const float nearer = std::clamp(s.p[6] / 10.0f, -100.0f, 100.0f);
    for (float* cm : {&scene.depthCm.head, &scene.depthCm.torso, &scene.depthCm.legs, &scene.depthCm.otherArm,
                      &scene.depthCm.shoulder, &scene.depthCm.elbow, &scene.depthCm.wrist, &scene.depthCm.hand}) {
        *cm -= nearer;
    }
    const std::uint16_t faults = std::uint16_t(s.p[8]);
    // The low byte modulo 41 gives 0..40 raw units of noise. The high byte over 255 gives an edge
    // dropout of 0..1.
    scene.faults.noiseRaw = (faults & 0xff) % 41;
    scene.faults.edgeDropout = float(faults >> 8) / 255.0f;
    scene.faults.seed = s.grey + 1u;

    return scenes::sceneRenderer::renderDepth(scene);
}

// A person takes longer to render than to track, and the fuzzer changes everything else far
// more often than the person: the last few renders are kept.
void drawPerson(cv::Mat& canvas, const frameShape& s) {
    struct render {
        std::uint8_t grey;
        std::array<std::int16_t, 9> p;
        cv::Mat depth;
    };
    // Holds up to 64 renders, newest first; when a new one is needed at 64, the oldest is dropped.
    // The cache lasts across calls and across scripts.
    static std::deque<render> recent;
    auto found = std::find_if(recent.begin(), recent.end(), [&](const render& r) { return r.grey == s.grey && r.p == s.p; });
    if (found == recent.end()) {
        if (recent.size() == 64) recent.pop_back();
        recent.push_front({s.grey, s.p, renderPerson(s)});
        found = recent.begin();
    }
    const cv::Mat& person = found->depth;
    // Only the person's non-zero pixels overwrite the canvas, so shapes drawn earlier stay visible
    // around the person.
    person.copyTo(canvas, person > 0);
}

void drawShape(cv::Mat& canvas, const frameShape& s) {
    switch (s.kind) {
        case frameShape::rectangle: drawRectangle(canvas, s); break;
        case frameShape::ellipse: drawEllipse(canvas, s); break;
        case frameShape::line: drawLine(canvas, s); break;
        case frameShape::quad: drawQuad(canvas, s); break;
        case frameShape::patch: drawPatch(canvas, s); break;
        case frameShape::speckle: drawSpeckle(canvas, s); break;
        case frameShape::person: drawPerson(canvas, s); break;
        case frameShape::kindCount: break;
    }
}

}  // namespace

const std::vector<cv::Size>& frameScript::frameSizes() {
    // The Kinect's size first; then movies of other sizes, down to ones too small for the body mask.
    static const std::vector<cv::Size> sizes = {{640, 480}, {320, 240}, {800, 600}, {160, 120}, {639, 479},
                                                {641, 481}, {480, 640}, {64, 48},   {16, 12},   {8, 8},
                                                {7, 5},     {1, 1}};
    return sizes;
}

frameScript frameScript::decode(const std::uint8_t* data, size_t size) {
    byteReader in{data, size};
    frameScript script;
    // Wraps into the twelve listed sizes, so byte 13 picks the second one, 320 by 240.
    script.sizeChoice = in.byte() % int(frameSizes().size());
    const int panelCount = in.byte();
    for (int i = 0; i < panelCount && !in.ended; i++) {
        std::uint8_t control = in.byte();
        std::uint8_t level = in.byte();
        // A pair cut off by the end of the data is dropped.
        if (!in.ended) script.panelValues.emplace_back(control, level);
    }
    int shown = 0;
    while (shown < maxFrames) {
        scriptedFrame frame;
        frame.repeat = 1 + in.byte() % 8;
        // Byte 0 gives 1/30 s, and byte 255 gives 256/30, about 8.5 s.
        frame.step = (in.byte() + 1) / 30.0f;
        const int shapeCount = std::min<int>(in.byte(), maxShapesPerFrame);
        if (in.ended) break;
        for (int i = 0; i < shapeCount && !in.ended; i++) {
            frameShape s;
            s.kind = frameShape::kindType(in.byte() % frameShape::kindCount);
            s.grey = in.byte();
            for (std::int16_t& v : s.p) v = in.word();
            if (s.kind == frameShape::patch) {
                for (int k = 0; k < frameShape::gridWidth * frameShape::gridHeight; k++) s.grid.push_back(in.byte());
            }
            // A shape cut off by the end is still kept, with its missing values read as zero.
            frame.shapes.push_back(s);
        }
        // Repeats are trimmed so that at most maxFrames frames are shown in all: with 10 already
        // shown, a repeat of 8 becomes 2.
        frame.repeat = std::min(frame.repeat, maxFrames - shown);
        shown += frame.repeat;
        script.frames.push_back(frame);
        if (in.ended) break;
    }
    return script;
}

std::vector<std::uint8_t> frameScript::encode() const {
    std::vector<std::uint8_t> out;
    out.push_back(std::uint8_t(sizeChoice));
    out.push_back(std::uint8_t(panelValues.size()));
    for (const auto& value : panelValues) {
        out.push_back(value.first);
        out.push_back(value.second);
    }
    for (const scriptedFrame& frame : frames) {
        // Values are written so that decode reads them back. A repeat r is stored as r - 1, and a
        // step s as s * 30 - 1 rounded, within 0..255.
        out.push_back(std::uint8_t(std::clamp(frame.repeat, 1, 8) - 1));
        out.push_back(std::uint8_t(std::clamp(int(std::lround(frame.step * 30)) - 1, 0, 255)));
        out.push_back(std::uint8_t(std::min<size_t>(frame.shapes.size(), maxShapesPerFrame)));
        for (size_t i = 0; i < frame.shapes.size() && i < size_t(maxShapesPerFrame); i++) {
            const frameShape& s = frame.shapes[i];
            out.push_back(s.kind);
            out.push_back(s.grey);
            for (std::int16_t v : s.p) putWord(out, v);
            if (s.kind == frameShape::patch) {
                for (int k = 0; k < frameShape::gridWidth * frameShape::gridHeight; k++) {
                    // A patch grid shorter than 48 greys is padded with zeros.
                    out.push_back(size_t(k) < s.grid.size() ? s.grid[size_t(k)] : 0);
                }
            }
        }
    }
    return out;
}

cv::Mat frameScript::draw(const scriptedFrame& frame) const {
    cv::Mat canvas = cv::Mat::zeros(canvasHeight, canvasWidth, CV_8UC1);
    for (const frameShape& s : frame.shapes) drawShape(canvas, s);
    const cv::Size size = frameSizes()[size_t(sizeChoice)];
    if (size == canvas.size()) return canvas;
    cv::Mat scaled;
    // Nearest-neighbour scaling keeps the drawn greys and adds no in-between depths. At 1 by 1, a
    // single canvas pixel remains.
    cv::resize(canvas, scaled, size, 0, 0, cv::INTER_NEAREST);
    return scaled;
}

void frameScript::applyPanelValues(ofControlPanel& panel) const {
    std::vector<guiBaseObject*> controls;
    for (const xmlAssociation& entry : panel.xmlAssociations) {
        // Only controls that have an element and at least one value can be set.
        if (entry.element != nullptr && entry.numValues > 0) controls.push_back(entry.element);
    }
    if (controls.empty()) return;
    for (const auto& value : panelValues) {
        guiBaseObject* control = controls[value.first % controls.size()];
        const float min = control->value.getMin(0), max = control->value.getMax(0);
        // Control bytes wrap over the settable controls in registry order. Level 0 gives the
        // minimum and 255 the maximum: for a range of 0..100, level 51 gives 20.
        control->setValue(min + (max - min) * float(value.second) / 255.0f, 0);
    }
}
